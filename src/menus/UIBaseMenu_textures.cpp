// The pictures and materials every menu screen shares.
#include "menus/UIBaseMenu.h"

#include "formats/TextureLoader.h"
#include "state/GameLog.h"

#include <OgreFontManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

namespace
{
    // Both the green-keyed and the black-keyed loads in loadTexture use this same tolerance.
    constexpr float KeyTolerance = 0.2f;
    // Every Generated entry becomes a 64 x 64 texture in PF_A8R8G8B8, so its alpha is kept.
    constexpr unsigned int GeneratedSide = 64;

    // colorMaterials uses Opaque only for the two colours with alpha 1. Every other material here
    // is built on Transparent, including all the keyed pictures.
    const char* const Transparent = "Test/DiffuseTransparent";
    const char* const Opaque = "Test/Diffuse";

    using Kind = UIBaseMenu::TextureKind;

    // Only Generated entries read the colour, so the black given here is never used for a
    // file-based picture.
    UIBaseMenu::TextureEntry picture(const std::string& name, const std::string& file, Kind kind)
    {
        return {name, file, kind, Ogre::ColourValue::Black};
    }

    // Black or red, at an alpha.
    UIBaseMenu::TextureEntry colour(const std::string& name, float red, float alpha)
    {
        // Green and blue are always zero, so red 0 gives black and red 1 gives red. The file stays
        // empty because loadTexture never reads the store for Kind::Generated.
        return {name, "", Kind::Generated, Ogre::ColourValue(red, 0.0f, 0.0f, alpha)};
    }
}

// The array is built on the first call and shared after that. Its order fixes the index i in both
// the texture name and the material name, so index 3 is always mount.bmp in both lists.
const std::array<const char*, 12>& UIBaseMenu::controlTracksFiles()
{
    static const std::array<const char*, 12> files = {"desert.bmp", "speedway.bmp", "track.bmp", "mount.bmp",
                                                      "mines.bmp",  "alpine.bmp",   "city.bmp",  "underg.bmp",
                                                      "stunt.bmp",  "luge.bmp",     "fox2.bmp",  "fox1.bmp"};
    return files;
}

// The cars follow the same rule as the tracks: index 0 is wart.bmp and index 6 is truck.bmp, in
// both controlTextures and controlMaterials.
const std::array<const char*, 7>& UIBaseMenu::controlCarsFiles()
{
    static const std::array<const char*, 7> files = {"wart.bmp", "heave.bmp", "pickup.bmp", "sabre.bmp",
                                                     "orc.bmp",  "skeeto.bmp", "truck.bmp"};
    return files;
}

// The list holds 7 + 12 + 12 + 3 = 34 entries. Table rows are named from 0 but their files are
// numbered from 1, so OriginalLTable0 comes from line1.bmp and OriginalLTable11 from line12.bmp.
std::vector<UIBaseMenu::TextureEntry> UIBaseMenu::uiTextures()
{
    std::vector<TextureEntry> list = {
        picture("OriginalCursor", "cursor.bmp", Kind::KeyedOnGreen),
        picture("OriginalEditBox", "session.bmp", Kind::Plain),
        picture("OriginalButtonUp", "up.bmp", Kind::Plain),
        picture("OriginalButtonDown", "down.bmp", Kind::Plain),
        picture("OriginalButtonSBUp", "sb_up.bmp", Kind::Plain),
        picture("OriginalButtonSBDown", "sb_down.bmp", Kind::Plain),
        picture("OriginalButtonTick", "stickbox.bmp", Kind::Plain),
    };
    // Row i of a table shows the file numbered i + 1.
    for(unsigned int i = 0; i < 12; ++i)
        list.push_back(picture(numbered("OriginalLTable", i), numbered("line", i + 1) + ".bmp", Kind::Plain));
    // The right column follows the same offset, so OriginalRTable5 comes from r_line6.bmp.
    for(unsigned int i = 0; i < 12; ++i)
        list.push_back(picture(numbered("OriginalRTable", i), numbered("r_line", i + 1) + ".bmp", Kind::Plain));
    list.push_back(picture("OriginalButtonUpMulti", "up_m.bmp", Kind::Plain));
    list.push_back(picture("OriginalButtonDownMulti", "down_m.bmp", Kind::Plain));
    list.push_back(picture("OriginalButtonTickMulti", "mtickbox.bmp", Kind::Plain));
    return list;
}

// The five colours differ only in red and alpha: alpha 0 is fully clear, 0.5 is half see-through
// and 1 is solid.
std::vector<UIBaseMenu::TextureEntry> UIBaseMenu::colorTextures()
{
    return {
        colour("CustomBackgroundTransparent", 0.0f, 0.0f),
        colour("CustomBackgroundBlack", 0.0f, 1.0f),
        colour("CustomBackgroundBlackTransparent", 0.0f, 0.5f),
        colour("CustomBackgroundRed", 1.0f, 1.0f),
        colour("CustomBackgroundRedTransparent", 1.0f, 0.5f),
    };
}

// The list holds 3 + 12 + 7 + 3 = 25 entries, and all of them are keyed on black.
std::vector<UIBaseMenu::TextureEntry> UIBaseMenu::controlTextures()
{
    std::vector<TextureEntry> list = {
        picture("OriginalBackgroundSingle", "single.bmp", Kind::KeyedOnBlack),
        picture("OriginalBackgroundChamp", "champ.bmp", Kind::KeyedOnBlack),
        picture("OriginalBackgroundTimetrial", "time.bmp", Kind::KeyedOnBlack),
    };
    for(unsigned int i = 0; i < controlTracksFiles().size(); ++i)
        list.push_back(picture(numbered("OriginalBackground_Textures_Controls_Track_", i), controlTracksFiles()[i],
                               Kind::KeyedOnBlack));
    for(unsigned int i = 0; i < controlCarsFiles().size(); ++i)
        list.push_back(picture(numbered("OriginalBackground_Textures_Controls_Car_", i), controlCarsFiles()[i],
                               Kind::KeyedOnBlack));
    list.push_back(picture("OriginalBackgroundOption", "option.bmp", Kind::KeyedOnBlack));
    list.push_back(picture("OriginalBackgroundRace", "race.bmp", Kind::KeyedOnBlack));
    list.push_back(picture("OriginalBackgroundExit", "exit.bmp", Kind::KeyedOnBlack));
    return list;
}

// Each material names one texture from colorTextures. That texture must already exist, or
// createMenuMaterial passes an empty name.
std::vector<UIBaseMenu::MaterialEntry> UIBaseMenu::colorMaterials()
{
    return {
        {"Test/CustomBackgroundTransparent", Transparent, "CustomBackgroundTransparent"},
        {"Test/CustomBackgroundBlack", Opaque, "CustomBackgroundBlack"},
        {"Test/CustomBackgroundBlackTransparent", Transparent, "CustomBackgroundBlackTransparent"},
        {"Test/CustomBackgroundRed", Opaque, "CustomBackgroundRed"},
        {"Test/CustomBackgroundRedTransparent", Transparent, "CustomBackgroundRedTransparent"},
    };
}

// The loops here walk the same arrays as controlTextures, so Test/Background_Controls_Car_2 shows
// OriginalBackground_Textures_Controls_Car_2, which is pickup.bmp.
std::vector<UIBaseMenu::MaterialEntry> UIBaseMenu::controlMaterials()
{
    std::vector<MaterialEntry> list = {
        {"Test/BackgroundSingle", Transparent, "OriginalBackgroundSingle"},
        {"Test/BackgroundChampionship", Transparent, "OriginalBackgroundChamp"},
        {"Test/BackgroundTimetrial", Transparent, "OriginalBackgroundTimetrial"},
    };
    for(unsigned int i = 0; i < controlTracksFiles().size(); ++i)
        list.push_back({numbered("Test/Background_Controls_Track_", i), Transparent,
                        numbered("OriginalBackground_Textures_Controls_Track_", i)});
    for(unsigned int i = 0; i < controlCarsFiles().size(); ++i)
        list.push_back({numbered("Test/Background_Controls_Car_", i), Transparent,
                        numbered("OriginalBackground_Textures_Controls_Car_", i)});
    list.push_back({"Test/BackgroundOption", Transparent, "OriginalBackgroundOption"});
    list.push_back({"Test/BackgroundRace", Transparent, "OriginalBackgroundRace"});
    list.push_back({"Test/BackgroundExit", Transparent, "OriginalBackgroundExit"});
    return list;
}

// No padding is added: numbered("line", 12) gives "line12", and index 10 sorts beside index 1.
std::string UIBaseMenu::numbered(const std::string& prefix, unsigned int index)
{
    return prefix + std::to_string(index);
}

void UIBaseMenu::loadTexture(const PFLoader& store, const TextureEntry& entry)
{
    const TextureLoader loader;
    // The switch has no default, so a new TextureKind loads nothing until it gets a case here.
    switch(entry.kind)
    {
    case Kind::Plain:
        loader.load(store, Folder, entry.file, entry.name, Group, 1.0f);
        break;
    case Kind::KeyedOnGreen:
        // Only the cursor is keyed on green. The green and black calls differ in their key colour
        // and in their final argument.
        loader.loadChroma(store, Folder, entry.file, entry.name, Group, Ogre::ColourValue(0.0f, 1.0f, 0.0f),
                          KeyTolerance, false, 0, true);
        break;
    case Kind::KeyedOnBlack:
        loader.loadChroma(store, Folder, entry.file, entry.name, Group, Ogre::ColourValue(0.0f, 0.0f, 0.0f),
                          KeyTolerance, false, 0, false);
        break;
    case Kind::Generated:
        generateTexture(entry);
        break;
    }
}

void UIBaseMenu::generateTexture(const TextureEntry& entry)
{
    // A fresh TextureLoader is built for each call, so no loader state is kept between entries.
    TextureLoader().generate(entry.name, GeneratedSide, GeneratedSide, entry.colour, Group, Ogre::PF_A8R8G8B8);
}

void UIBaseMenu::loadUITextures(const PFLoader& store)
{
    for(const TextureEntry& entry : uiTextures())
        loadTexture(store, entry);
}

// The colour entries are all Generated, so this calls generateTexture directly and needs no store.
void UIBaseMenu::loadColorTextures()
{
    for(const TextureEntry& entry : colorTextures())
        generateTexture(entry);
}

// The textures load in a fixed order: UI pictures, then colours, then the control backgrounds. All
// of them must be in Group before createCommonMaterials checks them with textureExists.
void UIBaseMenu::loadCommonTextures(const PFLoader& store)
{
    loadUITextures(store);
    loadColorTextures();
    for(const TextureEntry& entry : controlTextures())
        loadTexture(store, entry);
}

bool UIBaseMenu::textureExists(const std::string& texture)
{
    // Only Group is searched, so a texture loaded into another resource group counts as missing.
    return Ogre::TextureManager::getSingleton().resourceExists(texture, Group);
}

void UIBaseMenu::createMenuMaterial(const MaterialEntry& entry)
{
    // A picture the store lacked was logged by the loader; the material then
    // shows none rather than asking the engine for it at every frame.
    createScreenMaterial(entry.name, entry.base, textureExists(entry.texture) ? entry.texture : std::string());
}

void UIBaseMenu::createColorMaterials()
{
    for(const MaterialEntry& entry : colorMaterials())
        createMenuMaterial(entry);
}

// The cursor material needs OriginalCursor from uiTextures, so loadUITextures must have run first.
void UIBaseMenu::createCommonMaterials()
{
    createMenuMaterial({"Test/Cursor", Transparent, "OriginalCursor"});
    createColorMaterials();
    // The captions of the controls and the widgets' texts use the font at once.
    const Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName(
        CaptionFont, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // A missing font is logged, and the control materials are still created.
    if(font)
        font->load();
    else
        logCritical("UIBaseMenu::createCommonMaterials", std::string("no font ") + CaptionFont);
    for(const MaterialEntry& entry : controlMaterials())
        createMenuMaterial(entry);
}
