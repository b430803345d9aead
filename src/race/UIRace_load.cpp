// Building the race display: its materials, the start lights, the position
// strip with the cars' icons, the paused panel, the finish sign, the text boxes
// and the cheat icon, all laid out once from the viewport's size.
#include "race/UIRace.h"

#include "app/CustomTrayManager.h"
#include "app/MaterialTools.h"
#include "state/GameState.h"
#include "ui/UICharacterIcons.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreMaterialManager.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureUnitState.h>

namespace
{
    // Callers pass only elements made by createPanel, so this unchecked cast is simply how they
    // reach the panel's setUV.
    Ogre::PanelOverlayElement* asPanel(Ogre::OverlayElement* element)
    {
        return static_cast<Ogre::PanelOverlayElement*>(element);
    }

    // Each name builds a material "Test/Cheat<name>" over the texture "OriginalCheat<name>", the
    // same texture names loadMisc loads from the cheats folder.
    const char* const CheatNames[] = {"Sticky", "Spider", "ICBM", "Apollo", "Lunar", "Jump", "Hover", "Glider"};
}

Ogre::Pass* UIRace::firstPass(const Ogre::MaterialPtr& material)
{
    // Assumes the material has a first technique with a first pass; nothing here checks for
    // either.
    return material->getTechnique(0)->getPass(0);
}

Ogre::TextureUnitState* UIRace::firstUnit(const Ogre::MaterialPtr& material)
{
    Ogre::Pass* pass = firstPass(material);
    // When the pass has no texture unit, one is created, so a second call on the same material
    // finds the unit the first call made.
    return pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : pass->createTextureUnitState();
}

Ogre::MaterialPtr UIRace::makeMaterial(const std::string& name, const std::string& base, const std::string& texture)
{
    // An empty texture name passes an empty list rather than a list holding one empty name; every
    // clone goes into the class's Group.
    return CloneMaterial(name, base, texture.empty() ? std::vector<std::string>{} : std::vector{texture}, 1.0f,
                         Group);
}

// The paused panel's and the finish signs' pictures: drawn over everything, clamped, smooth.
void UIRace::makeSignMaterial(const std::string& name, const std::string& base, const std::string& texture)
{
    const Ogre::MaterialPtr material = makeMaterial(name, base, texture);
    firstPass(material)->setDepthCheckEnabled(false);
    firstPass(material)->setLightingEnabled(false);
    firstUnit(material)->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    firstUnit(material)->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
}

void UIRace::attach(Ogre::OverlayContainer* parent, Ogre::OverlayElement* element)
{
    // A null parent leaves the element unattached, which is what happens when load runs without a
    // tray manager.
    if(parent)
        parent->addChild(element);
}

void UIRace::load(CustomTrayManager* trayManager, const GameState& state)
{
    // The free tray (TL_NONE) is used when a tray manager is given; without one, every element is
    // still built but attached to nothing.
    const Ogre::Vector2 size = overlayViewportSize(mModeContext.getRenderWindow());
    load(trayManager ? trayManager->getTrayContainer(OgreBites::TL_NONE) : nullptr, size.x, size.y, state);
}

void UIRace::load(Ogre::OverlayContainer* freeTray, float width, float height, const GameState& state)
{
    // Runs once: after a full load, later calls return at once, so no element or material is made
    // twice.
    if(mIsLoaded)
        return;
    const float W = width, H = height;
    // Kept for stripLeft, which places the other cars' icons on every setDashCarPos call.
    mViewportWidth = W;

    // loadMisc must come first: it loads the textures named "Original..." that the materials
    // cloned below take.
    loadMisc(state, state.getPFLoaderData());
    for(const char* cheat : CheatNames)
        makeMaterial(std::string("Test/Cheat") + cheat, "Test/Diffuse", std::string("OriginalCheat") + cheat);
    // Nine start-light materials, stage by side, for example "Test/BeforeStartSetC" over
    // "OriginalStartSetC"; loadStartLights names its panels' materials the same way.
    for(const char* stage : {"Ready", "Set", "Go"})
    {
        for(const char* side : {"L", "C", "R"})
            makeMaterial(std::string("Test/BeforeStart") + stage + side, "Test/Diffuse",
                         std::string("OriginalStart") + stage + side);
    }
    {
        // A material with no texture, drawn without a depth test or lighting.
        const Ogre::MaterialPtr colour = makeMaterial("Test/CustomColor", "Test/Color", "");
        firstPass(colour)->setDepthCheckEnabled(false);
        firstPass(colour)->setLightingEnabled(false);
    }

    loadStartLights(freeTray, state, W, H);
    // All nine lights start hidden.
    hideAllStart();
    loadPositionStrip(freeTray, state, W, H);
    loadDashboard(freeTray, state, W, H);

    makeSignMaterial("Test/Paused", "Test/DiffuseTransparent", "OriginalPaused");
    // c is the pause text's height, 36 pixels of a 1024-high design scaled to the real height: at
    // H = 768 it is 27.
    const float c = H * 36.0f / 1024.0f;
    // A square W/10 on each side, offset by half its size from the screen's centre: at 1024 by 768
    // it is 102.4 wide at left 460.8 and top 332.8.
    mPausedPanel = createPanel("PausedPanel", W / 10.0f, W / 10.0f, W / 2.0f - W / 20.0f, H / 2.0f - W / 20.0f,
                               "Test/Paused");
    asPanel(mPausedPanel)->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    attach(freeTray, mPausedPanel);
    // Built hidden, along with its text child.
    mPausedPanel->hide();
    // Centred on the panel's middle.
    static_cast<Ogre::OverlayContainer*>(mPausedPanel)
        ->addChild(makeText("PausedTextBox", 0.0f, c, W / 20.0f, W / 20.0f - c / 2.0f, "PAUSED", c,
                            Ogre::TextAreaOverlayElement::Center, Ogre::ColourValue::Black));

    // Four sign materials over the pictures "OriginalFinished1" to "OriginalFinished4", named
    // through finishSignMaterial.
    for(unsigned int i = 1; i <= 4; ++i)
        makeSignMaterial(finishSignMaterial(i), "Test/DiffuseTransparentAnimated",
                         "OriginalFinished" + std::to_string(i));
    // The same size as the paused panel but left at W/3; it starts on the first picture.
    mFinishSignPanel = createPanel("FinishSignPanel", W / 10.0f, W / 10.0f, W / 3.0f, H / 2.0f - W / 20.0f,
                                   finishSignMaterial(1));
    asPanel(mFinishSignPanel)->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    attach(freeTray, mFinishSignPanel);
    mFinishSignPanel->hide();

    // t is H/400, 1.92 at H = 768; it serves both as each box's height and as its top margin.
    const float t = H / 40.0f / 10.0f;
    const float small = charHeight(H, 16.0f);
    // A fifth of the width divided by 1.5, about 136.5 at W = 1024.
    const float boxWidth = W / 5.0f / 1.5f;
    mMiscTextBox = makeText("MiscTextBox", boxWidth, t, 0.0f, t, "MISC", small, Ogre::TextAreaOverlayElement::Left,
                            Ogre::ColourValue::White);
    mMiscTextBox->hide();
    // Its left is W itself; with Right alignment the text ends at the screen's right edge.
    mMiscTextBoxRight = makeText("MiscTextBoxRight", boxWidth, t, W, t, "MISC", small,
                                 Ogre::TextAreaOverlayElement::Right, Ogre::ColourValue::White);
    mMiscTextBoxRight->hide();
    attach(freeTray, mMiscTextBox);
    attach(freeTray, mMiscTextBoxRight);
    // Lines 16 pixels apart at every size; their text grows with the height.
    for(unsigned int i = 0; i < MessageLines; ++i)
    {
        mMiscPanelText[i] = makeText("MiscTextBox" + std::to_string(i), boxWidth, t, 0.0f,
                                     16.0f * static_cast<float>(i + 1) + t, "MISC", small,
                                     Ogre::TextAreaOverlayElement::Left, Ogre::ColourValue::White);
        mMiscPanelText[i]->hide();
        attach(freeTray, mMiscPanelText[i]);
    }

    // A square-ish icon a sixteenth of each side, flush with the top-right corner; it starts on
    // the Sticky material and hidden.
    mCheatPanel = createPanel("CheatSticky", W * 0.0625f, H * 0.0625f, W - W * 0.0625f, 0.0f, "Test/CheatSticky");
    asPanel(mCheatPanel)->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    attach(freeTray, mCheatPanel);
    mCheatPanel->hide();

    // Set only once everything above is built.
    mIsLoaded = true;
}

Ogre::TextAreaOverlayElement* UIRace::makeText(const std::string& name, float width, float height, float left,
                                              float top, const std::string& caption, float charHeight,
                                              Ogre::TextAreaOverlayElement::Alignment alignment,
                                              const Ogre::ColourValue& colour)
{
    // The text area is created unattached; each caller attaches it where it belongs.
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(name, width, height, left, top));
    text->setCaption(toCaption(caption));
    text->setCharHeight(charHeight);
    text->setSpaceWidth(SpaceWidth);
    text->setAlignment(alignment);
    text->setFontName(CaptionFont);
    text->setColour(colour);
    return text;
}

void UIRace::loadStartLights(Ogre::OverlayContainer* freeTray, const GameState& state, float width, float height)
{
    struct Light
    {
        // A pointer to member lets one loop store each created panel into its own field.
        Ogre::OverlayElement* UIRace::*member;
        const char* name;
        const char* keys;   // the set stage's centre light has none of its own
    };
    // Each keys string prefixes two keys of the "on-grid parameters" section, "<keys> texture
    // region" and "<keys> screen region".
    static const Light lights[StartLights] = {
        {&UIRace::mBeforeStartReadyL, "ReadyL", "ready left"},   {&UIRace::mBeforeStartReadyC, "ReadyC", "ready centre"},
        {&UIRace::mBeforeStartReadyR, "ReadyR", "ready right"},  {&UIRace::mBeforeStartSetL, "SetL", "set left"},
        {&UIRace::mBeforeStartSetC, "SetC", "ready centre"},     {&UIRace::mBeforeStartSetR, "SetR", "set right"},
        {&UIRace::mBeforeStartGoL, "GoL", "go left"},            {&UIRace::mBeforeStartGoC, "GoC", "go centre"},
        {&UIRace::mBeforeStartGoR, "GoR", "go right"},
    };
    const STRRacecrud& settings = state.getSTRRacecrud();
    // The screen regions are in half the design space, a quarter of the width from the left.
    const Ogre::Matrix4 halfScale = screenMatrix(width / 2.0f, height / 2.0f);
    const Ogre::Vector4 shift(width * 0.25f, 0.0f, width * 0.25f, 0.0f);
    for(const Light& light : lights)
    {
        const std::string keys = light.keys;
        // The texture region is given in 0 to 255 units and scaled to UV: 255 becomes 1, 128 about
        // 0.502.
        const Ogre::Vector4 uv = settings.getArray4Value("on-grid parameters", keys + " texture region") * (1.0f / 255.0f);
        const Ogre::Vector4 rect =
            toPixels(halfScale, settings.getArray4Value("on-grid parameters", keys + " screen region")) + shift;
        Ogre::OverlayElement* panel =
            createPanel(std::string("BeforeStart") + light.name, rect, std::string("Test/BeforeStart") + light.name);
        asPanel(panel)->setUV(uv.x, uv.y, uv.z, uv.w);
        attach(freeTray, panel);
        // Stores the panel into the field this entry names.
        this->*light.member = panel;
    }
}

void UIRace::loadPositionStrip(Ogre::OverlayContainer* freeTray, const GameState& state, float width, float height)
{
    const float W = width, H = height;
    // At H = 768: tacho 162.4 high, dash 95.5, dash top 672.5, strip 53.1.
    const float tachoHeight = H / 4.73f;
    const float dashHeight = tachoHeight / 1.7f;
    const float dashTop = H - dashHeight;
    const float stripHeight = dashHeight / 1.8f;

    const Ogre::MaterialPtr strip = makeMaterial("Test/DashboardWarthogPosition", "Test/Diffuse", "OriginalDashPosition");
    // Wrap addressing lets the u range of 10 set below repeat the picture instead of stretching
    // its edge.
    firstUnit(strip)->setTextureAddressingMode(Ogre::TextureUnitState::TAM_WRAP);
    Ogre::OverlayElement* position =
        createPanel("DashboardPosition", W, stripHeight, 0.0f, dashTop, "Test/DashboardWarthogPosition");
    // The strip's picture repeats ten times across the screen.
    asPanel(position)->setUV(0.0f, 0.0f, 10.0f, 1.0f);
    attach(freeTray, position);

    // The icon textures are loaded before the materials built on them below.
    loadDashboardCars(state);
    const STRKartwell& catalogue = state.getSTRKartwell();
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for(const std::string& character : catalogue.getArrayValue("", "available characters"))
    {
        // The materials are named after the icon, not the character.
        const std::string icon = UICharacterIcons::iconOf(catalogue, character);
        // Characters may share an icon: one material serves them all.
        if(materials.resourceExists(UICharacterIcons::materialOf(icon), Group))
            continue;
        const Ogre::MaterialPtr material =
            makeMaterial(UICharacterIcons::materialOf(icon), "Test/DiffuseTransparent", UICharacterIcons::textureOf(icon));
        Ogre::Pass* pass = firstPass(material);
        // Alpha blending lets the strip show through around each icon.
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setDepthCheckEnabled(false);
        pass->setLightingEnabled(false);
        Ogre::TextureUnitState* unit = firstUnit(material);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
        // The icons face the other way on the strip.
        unit->setTextureScale(-1.0f, 1.0f);
    }

    // An empty panel inside the strip holds only the player's icon; the other cars' icons are
    // children of the strip itself.
    Ogre::OverlayElement* holder = createEmptyPanel("DashboardCar0_e", W, stripHeight, 0.0f, 0.0f);
    attach(static_cast<Ogre::OverlayContainer*>(position), holder);
    const std::string playerIcon =
        iconMaterial(UICharacterIcons::iconOf(catalogue, state.getPlayerCar().getCharacterName()));
    for(unsigned int i = 0; i < DashboardCars; ++i)
    {
        // Every icon starts on the player's material at left W/3 + W/18, the spot stripLeft gives
        // a car level with the player; icon 0 is the player and the only one left shown.
        Ogre::OverlayElement* icon = createPanel("DashboardCar" + std::to_string(i), W / 18.0f, dashHeight * 0.25f,
                                                 W / 3.0f + W / 18.0f, stripHeight / 20.0f, playerIcon);
        asPanel(icon)->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        mDashboardCars[i] = icon;
        if(i == 0)
            attach(static_cast<Ogre::OverlayContainer*>(holder), icon);
        else
        {
            icon->hide();
            attach(static_cast<Ogre::OverlayContainer*>(position), icon);
        }
    }
}
