// Building the dashboard: the bar across the bottom of the screen, the
// tachometer in the bottom right corner with its rev lamps and speed digits, and
// the glyph readouts of gear, lap, position and race time. The tachometer, its
// lamps and digits stand where the player character's dash parameters put them;
// the rest by fixed proportions of the viewport.
#include "race/UIRace.h"

#include "state/GameState.h"
#include "state/STRRacecrud.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreManualObject.h>
#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreTextureUnitState.h>

#include <algorithm>

namespace
{
    // The height of a glyph cell of the dash font (GlyphU its width).
    constexpr float GlyphV = 0.238f;

    void setUV(Ogre::OverlayElement* element, const Ogre::Vector4& uv)
    {
        static_cast<Ogre::PanelOverlayElement*>(element)->setUV(uv.x, uv.y, uv.z, uv.w);
    }

    Ogre::OverlayContainer* asContainer(Ogre::OverlayElement* element)
    {
        return static_cast<Ogre::OverlayContainer*>(element);
    }

    // The proportions of the cluster in a W x H viewport.
    struct Layout
    {
        Layout(float W, float H)
            : tachoWidth(W / 5.73f), tachoHeight(H / 4.73f), dashHeight(tachoHeight / 1.7f), dashTop(H - dashHeight),
              tachoLeft(W - tachoWidth), glyphWidth(tachoWidth * 0.14f), glyphHeight(tachoHeight * 0.25f)
        {
        }
        float tachoWidth, tachoHeight, dashHeight, dashTop, tachoLeft, glyphWidth, glyphHeight;
    };
}

void UIRace::loadDashboard(Ogre::OverlayContainer* freeTray, const GameState& state, float width, float height)
{
    const float W = width, H = height;
    const Layout l(W, H);
    makeMaterial("Test/DashboardWarthog", "Test/DiffuseTransparent", "OriginalDash");
    Ogre::OverlayElement* dashboard = createPanel("Dashboard", W, l.dashHeight, 0.0f, l.dashTop, "Test/DashboardWarthog");
    setUV(dashboard, {0.0f, 0.0f, 1.0f, 1.0f});
    attach(freeTray, dashboard);

    const std::string section = state.getPlayerCar().getCharacterName() + " dash parameters";
    loadTacho(asContainer(dashboard), state.getSTRRacecrud(), section, W, H);
    loadDashDigits(asContainer(dashboard), W, H);
}

void UIRace::loadTacho(Ogre::OverlayContainer* dashboard, const STRRacecrud& settings, const std::string& section,
                       float width, float height)
{
    const float W = width, H = height;
    const Layout l(W, H);
    const Ogre::Matrix4 design = screenMatrix(W, H);
    // Rectangles of the settings are of the whole screen; the lamps and digits
    // stand inside the tachometer.
    const Ogre::Vector4 tachoCorner(l.tachoLeft, H - l.tachoHeight, l.tachoLeft, H - l.tachoHeight);
    const auto inTacho = [&](const std::string& key) {
        return toPixels(design, settings.getArray4Value(section, key)) - tachoCorner;
    };

    const Ogre::MaterialPtr tachoMaterial = makeMaterial("Test/TachoFrantic", "Test/DiffuseTransparent", "OriginalTacho");
    firstUnit(tachoMaterial)->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    if(mTachoNeedle)
        mTachoNeedle->setMaterialName(0, "Test/TachoFrantic", "tempRes");
    // The pointer was made before its material existed.
    for(Ogre::ManualObject* pointer : {mPointer, mPointerArrow})
    {
        if(pointer)
            pointer->setMaterialName(0, "Test/CustomColor", "tempRes");
    }
    Ogre::OverlayElement* tacho = createPanel("TachoFrantic", l.tachoWidth, l.tachoHeight, l.tachoLeft,
                                              H - l.tachoHeight - l.dashTop, "Test/TachoFrantic");
    setUV(tacho, settings.getArray4Value(section, "tacho texture region 1") * ByteScale);
    attach(dashboard, tacho);

    // With the pickup hack there is one lamp more than thresholds: only the
    // first threshold is read, and each lamp lights the next one along. A count
    // outside what a tachometer can carry is bounded.
    mPickupHack = settings.getIntValue(section, "pickup hack") != 0;
    const int lights = std::clamp(settings.getIntValue(section, "num tacho lights"), 0,
                                  static_cast<int>(MaxTachoLights));
    mTachoRevRanges.assign(static_cast<size_t>(lights), 0u);
    mTachoLamps.assign(static_cast<size_t>(lights) + (mPickupHack ? 1 : 0), nullptr);
    for(size_t i = 0; i < mTachoLamps.size(); ++i)
    {
        const std::string index = std::to_string(i);
        if((!mPickupHack || i == 0) && i < mTachoRevRanges.size())
            mTachoRevRanges[i] = static_cast<uint32_t>(std::max(0, settings.getIntValue(section, "tacho rev range " + index)));
        Ogre::OverlayElement* lamp = createPanel("TachoLamps" + index, inTacho("tacho 1 lights screen " + index),
                                                 "Test/TachoFrantic");
        setUV(lamp, settings.getArray4Value(section, "tacho 1 lights " + index) * ByteScale);
        attach(asContainer(tacho), lamp);
        lamp->hide();
        mTachoLamps[i] = lamp;
    }

    // The speed glyphs lie turned on the tachometer's picture.
    mSpeedDigitTextureRegion = settings.getArray4Value(section, "speed digit texture 1") * ByteScale;
    const Ogre::MaterialPtr digitMaterial =
        makeMaterial("Test/TachoFranticDigits", "Test/DiffuseTransparent", "OriginalTacho");
    firstUnit(digitMaterial)->setTextureRotate(Ogre::Degree(90.0f));
    const struct
    {
        Ogre::OverlayElement* UIRace::*member;
        const char* name;
        const char* key;
    } digits[] = {{&UIRace::mTachoDigit1, "TachoDigit1", "speed digit units 1"},
                  {&UIRace::mTachoDigit2, "TachoDigit2", "speed digit tens 1"},
                  {&UIRace::mTachoDigit3, "TachoDigit3", "speed digit hundreds 1"}};
    for(const auto& d : digits)
    {
        Ogre::OverlayElement* digit = createPanel(d.name, inTacho(d.key), "Test/TachoFranticDigits");
        showSpeedDigit(digit, 0);
        attach(asContainer(tacho), digit);
        this->*d.member = digit;
    }
    mTachoDigit2->hide();
    mTachoDigit3->hide();
}

void UIRace::loadDashDigits(Ogre::OverlayContainer* dashboard, float width, float height)
{
    const Layout l(width, height);
    const Ogre::MaterialPtr font = makeMaterial("Test/DashFont", "Test/Diffuse", "OriginalFont");
    firstUnit(font)->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    // Black is see-through: the glyphs lie on the dashboard.
    firstPass(font)->setSceneBlending(Ogre::SBT_TRANSPARENT_COLOUR);

    const Ogre::Vector4 firstCell(0.0f, 0.0f, GlyphU, GlyphV);
    const Ogre::Vector4 divider(4.0f * GlyphU, 0.239f, 5.0f * GlyphU, 0.476f);
    const bool timeTrial = isTimeTrial();
    // Read from the left: position / cars, lap / laps, the race time in three
    // pairs half a glyph apart, the gear; each k glyph widths left of the tachometer.
    const struct
    {
        Ogre::OverlayElement* UIRace::*member;
        const char* name;
        bool large;
        float k;
        bool divider;
    } readouts[] = {
        {&UIRace::mDashDigitGear, "DashDigitGear", true, 1.0f, false},
        {&UIRace::mDashDigitLap1, "DashDigitLap1", true, 20.5f, false},
        {&UIRace::mDashDigitLap2, "DashDigitLap2", true, 21.5f, false},
        {&UIRace::mDashDigitLapDiv, "DashDigitLapDiv", false, 19.5f, true},
        {&UIRace::mDashDigitTotalLap1, "DashDigitTotalLap1", false, 17.5f, false},
        {&UIRace::mDashDigitTotalLap2, "DashDigitTotalLap2", false, 18.5f, false},
        {&UIRace::mDashDigitTotalCars1, "DashDigitTotalCars1", false, 26.5f, false},
        {&UIRace::mDashDigitTotalCars2, "DashDigitTotalCars2", false, 27.5f, false},
        {&UIRace::mDashDigitTotalCarsDiv, "DashDigitTotalCarsDiv", false, 28.5f, true},
        {&UIRace::mDashDigitPos1, "DashDigitPos1", true, 29.5f, false},
        {&UIRace::mDashDigitPos2, "DashDigitPos2", true, 30.5f, false},
    };
    const auto make = [&](const std::string& name, bool large, float k, bool isDivider) {
        const float scale = large ? 1.0f : 0.8f;
        const float top = large ? l.glyphHeight * 1.1f : l.glyphHeight * 0.8f * 1.45f;
        Ogre::OverlayElement* glyph = createPanel(name, l.glyphWidth * scale, l.glyphHeight * scale,
                                                  l.tachoLeft - k * l.glyphWidth, top, "Test/DashFont");
        setUV(glyph, isDivider ? divider : firstCell);
        attach(dashboard, glyph);
        if(isDivider && timeTrial)
            glyph->hide();
        return glyph;
    };
    for(const auto& r : readouts)
        this->*r.member = make(r.name, r.large, r.k, r.divider);
    mDashDigitTotalLapLeft = mDashDigitTotalLap1->getLeft();
    mDashDigitTotalCarsLeft = mDashDigitTotalCars1->getLeft();
    for(Ogre::OverlayElement* tens : {mDashDigitLap2, mDashDigitTotalLap2, mDashDigitTotalCars2, mDashDigitPos2})
        tens->hide();

    const float timeK[TimeDigits] = {6.8f, 7.8f, 9.3f, 10.3f, 11.8f, 12.8f};
    for(unsigned int i = 0; i < TimeDigits; ++i)
        mDashDigitTime[i] = make("DashDigitTime" + std::to_string(i + 1), true, timeK[i], false);
}
