// The main menu's background pictures and the materials that show them.
#include "menus/UIMainMenuBackground.h"

#include "app/LoaderListener.h"
#include "app/MaterialTools.h"
#include "formats/TextureLoader.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "ui/UICharacterIcons.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <cstdlib>

namespace
{
    // Texture generated by createBackgroundTextures and looked up by name in Group when the video
    // material is bound.
    const char* const VideoTexture = "VideoTexture";
    // Name of the texture unit inside VideoMaterial that receives VideoTexture.
    const char* const VideoUnit = "video";
    // Upper clamp for icon numbers in parseIcon, which keeps the cast to unsigned in range.
    constexpr long MaxIconNumber = 1000000;

    // A background picture: the texture name, the file in the store's folder and the gamma passed
    // to the loader.
    struct Picture
    {
        const char* texture;
        const char* file;
        float gamma;
    };
    // Loaded first by createBackgroundTextures; two of them get gamma 0.5 and the rest 1.
    const Picture Backgrounds[] = {
        {"OriginalMainBackgroundPB", "pb.bmp", 0.5f},
        {"OriginalMainBackgroundInitGamma", "em.bmp", 0.5f},
        {"OriginalMainBackground", "bg.bmp", 1.0f},
        {"OriginalBackgroundA", "tmga.bmp", 1.0f},
        {"OriginalBackgroundB", "tmgb.bmp", 1.0f},
        {"OriginalBackgroundEndChampionship", "endchamp.bmp", 1.0f},
        {"OriginalBackgroundTrophies", "fruit.bmp", 1.0f},
    };
    // Pairs of material and source texture, in that order, because createBackgroundMaterials
    // unpacks them as material, texture; each texture is one loaded from Backgrounds.
    const char* const BackgroundMaterials[][2] = {
        {"Test/MainBackgroundPB", "OriginalMainBackgroundPB"},
        {"Test/MainBackgroundInitGamma", "OriginalMainBackgroundInitGamma"},
        {"Test/MainBackground", "OriginalMainBackground"},
        {"Test/BackgroundA", "OriginalBackgroundA"},
        {"Test/BackgroundB", "OriginalBackgroundB"},
        {"Test/EndChampionshipBackground", "OriginalBackgroundEndChampionship"},
        {"Test/TrophiesBackground", "OriginalBackgroundTrophies"},
    };

    // The trophies with a picture each: texture suffix, file, enlarged file.
    struct Fruit
    {
        const char* name;
        const char* file;
        const char* enlarged;
    };
    // Texture names are OriginalFruit plus name, with + for the enlarged one;
    // createTrophyMaterials turns the same names into the materials trophyName refers to.
    const Fruit SingleFruits[] = {
        {"Apple", "apple.bmp", "apple+.bmp"},       {"Banana", "banana.bmp", "banana+.bmp"},
        {"Orange", "orange.bmp", "orange+.bmp"},    {"Sberry", "sberry.bmp", "sberry+.bmp"},
        {"Tangelo", "tangelo.bmp", "tangelo+.bmp"}, {"Peach", "peach.bmp", "peach+.bmp"},
        {"Passion", "passion.bmp", "passion+.bmp"}, {"Cherries", "cherries.bmp", "cherry+.bmp"},
    };
    // The per-car and per-track trophies: one picture per car or track, one enlarged.
    struct FruitGroup
    {
        const char* name;
        const char* file;   // file i is name + i + ".bmp"
        unsigned int count;
    };
    // The counts 7, 7 and 8 match the bit ranges 8 to 14, 15 to 21 and 22 to 29 that trophyName
    // numbers from 0 within each group.
    const FruitGroup FruitGroups[] = {{"Papaya", "papaya", 7}, {"Mango", "mango", 7}, {"Rberry", "rberry", 8}};

    // Every picture goes through the loader with the menu's folder and resource group; gamma
    // defaults to 1.
    void load(const PFLoader& store, const std::string& file, const std::string& texture, float gamma = 1.0f)
    {
        TextureLoader().load(store, UIBaseMenu::Folder, file, texture, UIBaseMenu::Group, gamma);
    }

    // The listener is optional; progress is dropped when it is null.
    void report(LoaderListener* listener, float fraction, const std::string& text)
    {
        if(listener)
            listener->loadState(fraction, text);
    }

    // E.g. 7 and 2 give 7_2, the part shared by the character texture names and file names.
    std::string characterNumbers(unsigned int x, unsigned int y)
    {
        return std::to_string(x) + "_" + std::to_string(y);
    }

    // The unit "video" of the game's own video material (group "General").
    Ogre::TextureUnitState* videoUnit()
    {
        // Looks the material up in any resource group; a missing material gives null, and
        // otherwise the unit is taken from its first technique's first pass.
        const Ogre::MaterialPtr video = Ogre::MaterialManager::getSingleton().getByName(
            UIMainMenuBackground::VideoMaterial, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        return video ? video->getTechnique(0)->getPass(0)->getTextureUnitState(VideoUnit) : nullptr;
    }
}

// Index i names texture OriginalTrack i and material Test/Background_Track_ i; the file numbers
// follow a different order, e.g. index 0 reads track1.bmp.
const std::array<const char*, 12>& UIMainMenuBackground::trackFiles()
{
    static const std::array<const char*, 12> files = {"track1.bmp", "track0.bmp", "track4.bmp",  "track7.bmp",
                                                      "track5.bmp", "track3.bmp", "track2.bmp",  "track6.bmp",
                                                      "track9.bmp", "track8.bmp", "track11.bmp", "track10.bmp"};
    return files;
}

// Car index i reads entry i here for the large picture and entry i of carSmallFiles for the small
// one, so both lists keep the same order.
const std::array<const char*, 7>& UIMainMenuBackground::carFiles()
{
    static const std::array<const char*, 7> files = {"car0_1.bmp", "car1_0.bmp", "car5_0.bmp", "car3_0.bmp",
                                                     "car2_0.bmp", "car4_0.bmp", "car6_0.bmp"};
    return files;
}

const std::array<const char*, 7>& UIMainMenuBackground::carSmallFiles()
{
    static const std::array<const char*, 7> files = {"carst0.bmp", "carst1.bmp", "carst5.bmp", "carst3.bmp",
                                                     "carst2.bmp", "carst4.bmp", "carst6.bmp"};
    return files;
}

void UIMainMenuBackground::parseIcon(const std::string& icon, unsigned int& x, unsigned int& y)
{
    // As "car%d_%ds.bmp" reads it, without trusting the numbers' size: a number
    // that is not there, or is negative, reads 0.
    x = y = 0;
    // Any icon that does not start with car leaves both numbers 0.
    if(icon.compare(0, 3, "car") != 0)
        return;
    const char* at = icon.c_str() + 3;
    char* end = nullptr;
    // strtol skips leading spaces and stops at the first non-digit; with no digits end stays at
    // the start and both numbers stay 0.
    const long first = std::strtol(at, &end, 10);
    if(end == at)
        return;
    // Clamped to 0 to MaxIconNumber before the cast, so a negative reads 0: car-3_4s.bmp gives x 0
    // and y 4.
    x = unsigned(std::clamp(first, 0L, MaxIconNumber));
    // Without an underscore y stays 0, e.g. car12.bmp gives x 12 and y 0, while car7_2s.bmp gives
    // 7 and 2.
    if(*end != '_')
        return;
    at = end + 1;
    const long second = std::strtol(at, &end, 10);
    if(end != at)
        y = unsigned(std::clamp(second, 0L, MaxIconNumber));
}

std::string UIMainMenuBackground::largeCharacterFile(unsigned int x, unsigned int y)
{
    // x 6 and y 1 give car6_1.bmp; x 5 and y 1 give char5_1.bmp.
    return (x > 5 ? "car" : "char") + characterNumbers(x, y) + ".bmp";
}

std::string UIMainMenuBackground::smallCharacterFile(unsigned int x, unsigned int y)
{
    return "char" + characterNumbers(x, y) + "s.bmp";
}

// One key per available character, in the catalogue's order, so index p matches characterIndex and
// the material numbers of createCharacterMaterials.
std::vector<UIMainMenuBackground::CharacterKey> UIMainMenuBackground::characterKeys(const STRKartwell& catalogue)
{
    std::vector<CharacterKey> keys;
    for(const std::string& character : catalogue.getArrayValue("", "available characters"))
    {
        CharacterKey key;
        key.character = character;
        key.icon = UICharacterIcons::iconOf(catalogue, character);
        parseIcon(key.icon, key.x, key.y);
        keys.push_back(key);
    }
    return keys;
}

// Progress goes to the listener as follows: backgrounds report 0.2, tracks 0.4, then character
// loading reports from 0.4 toward 1; cars, trophies, icons and the rest report nothing.
void UIMainMenuBackground::createBackgroundTextures(const PFLoader& store, LoaderListener* listener)
{
    for(const Picture& picture : Backgrounds)
        load(store, picture.file, picture.texture, picture.gamma);
    // The video texture is 640 by 480 when non-power-of-two textures are supported and 512 by 512
    // otherwise, filled black, in Group.
    const bool nonPowerOf2 = TextureLoader::nonPowerOf2Supported();
    TextureLoader().generate(VideoTexture, nonPowerOf2 ? 640 : 512, nonPowerOf2 ? 480 : 512,
                             Ogre::ColourValue::Black, Group, Ogre::PF_R8G8B8);
    load(store, "name_bge.bmp", "OriginalBackgroundName");
    report(listener, 0.2f, "backgrounds loaded");

    for(unsigned int i = 0; i < trackFiles().size(); ++i)
        load(store, trackFiles()[i], numbered("OriginalTrack", i));
    report(listener, 0.4f, "track textures loaded");

    for(unsigned int i = 0; i < carFiles().size(); ++i)
    {
        load(store, carFiles()[i], numbered("OriginalCar", i));
        load(store, carSmallFiles()[i], numbered("OriginalCarS", i));
    }
    loadCharacterPictures(store, listener);
    loadTrophyPictures(store);
    UICharacterIcons::loadTextures(mModeContext.getGameState());

    for(unsigned int i = 0; i < GridCount; ++i)
        load(store, numbered("grid", i) + ".bmp", numbered("OriginalGrid", i));
    load(store, "exitsign.bmp", "OriginalExitSign");
    load(store, "1st.bmp", "Original1st");
    load(store, "2nd.bmp", "Original2nd");
    load(store, "3rd.bmp", "Original3rd");
}

void UIMainMenuBackground::loadCharacterPictures(const PFLoader& store, LoaderListener* listener)
{
    const std::vector<CharacterKey> keys = characterKeys(mModeContext.getGameState().getSTRKartwell());
    for(size_t p = 0; p < keys.size(); ++p)
    {
        const CharacterKey& key = keys[p];
        // The large texture name stands for both pictures: when it already exists, neither the
        // large nor the small picture is loaded again.
        const std::string large = "OriginalChar" + characterNumbers(key.x, key.y);
        // Characters that share an icon share its pictures: the engine takes a name once.
        if(!textureExists(large))
        {
            load(store, largeCharacterFile(key.x, key.y), large);
            load(store, smallCharacterFile(key.x, key.y), "OriginalCharS" + characterNumbers(key.x, key.y));
        }
        // Reports after every second character, scaled into 0.4 to 1.0: with 8 characters, p 1
        // reports 0.55 and p 7 reports 1.0.
        if(p % 2 == 1)
            report(listener, float(p + 1) / float(keys.size()) * 0.6f + 0.4f, key.character + " loaded");
    }
}

void UIMainMenuBackground::loadTrophyPictures(const PFLoader& store)
{
    // Each single trophy loads a normal texture and an enlarged texture with +.
    for(const Fruit& fruit : SingleFruits)
    {
        const std::string texture = std::string("OriginalFruit") + fruit.name;
        load(store, fruit.file, texture);
        load(store, fruit.enlarged, texture + "+");
    }
    // A group loads one texture per member and one shared enlarged texture, which mouseMoved shows
    // for any member.
    for(const FruitGroup& group : FruitGroups)
    {
        const std::string texture = std::string("OriginalFruit") + group.name;
        for(unsigned int i = 0; i < group.count; ++i)
            load(store, numbered(group.file, i) + ".bmp", numbered(texture, i));
        load(store, std::string(group.file) + "+.bmp", texture + "+");
    }
    load(store, "brussel.bmp", "OriginalFruitBrussel");
    load(store, "brussel+.bmp", "OriginalFruitBrussel+");
}

void UIMainMenuBackground::clone2DMaterial(const std::string& texture, const std::string& material) const
{
    // Delegates to createMenuMaterial with the material name, the template Test/Diffuse and the
    // texture.
    createMenuMaterial({material, "Test/Diffuse", texture});
}

void UIMainMenuBackground::createBackgroundMaterials()
{
    for(const auto& [material, texture] : BackgroundMaterials)
        clone2DMaterial(texture, material);

    // The video screens draw with the game's own video material: it gets this
    // menu's texture on its unit "video" (by the texture itself, since the
    // material lives in another group).
    Ogre::TextureUnitState* unit = videoUnit();
    // Needs createBackgroundTextures to have generated VideoTexture first; when the unit or the
    // texture is missing, the failure is logged and the remaining materials are still built.
    const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(VideoTexture, Group);
    if(unit && texture)
        unit->setTexture(texture);
    else
        logCritical("UIMainMenuBackground::createBackgroundMaterials", std::string("no material ") + VideoMaterial +
                                                                           " with a unit \"video\", or no texture " +
                                                                           VideoTexture);

    clone2DMaterial("OriginalBackgroundName", "Test/NameBackground");
    for(unsigned int i = 0; i < trackFiles().size(); ++i)
        clone2DMaterial(numbered("OriginalTrack", i), numbered("Test/Background_Track_", i));
    for(unsigned int i = 0; i < carFiles().size(); ++i)
    {
        clone2DMaterial(numbered("OriginalCar", i), numbered("Test/Background_Car_", i));
        clone2DMaterial(numbered("OriginalCarS", i), numbered("Test/Background_CarS_", i));
    }
    createCharacterMaterials();
    for(unsigned int i = 0; i < GridCount; ++i)
        clone2DMaterial(numbered("OriginalGrid", i), numbered("Test/Background_Grid_", i));
    createTrophyMaterials();
    clone2DMaterial("OriginalExitSign", "Test/Background_ExitSign");
    clone2DMaterial("Original1st", "Test/Background_1st");
    clone2DMaterial("Original2nd", "Test/Background_2nd");
    clone2DMaterial("Original3rd", "Test/Background_3rd");
}

void UIMainMenuBackground::createCharacterMaterials()
{
    // Material number p follows the available characters while the textures follow icon numbers,
    // so characters sharing an icon get distinct materials on the same textures.
    const std::vector<CharacterKey> keys = characterKeys(mModeContext.getGameState().getSTRKartwell());
    for(unsigned int p = 0; p < keys.size(); ++p)
    {
        const CharacterKey& key = keys[p];
        clone2DMaterial("OriginalChar" + characterNumbers(key.x, key.y), numbered("Test/Background_Character_", p));
        clone2DMaterial("OriginalCharS" + characterNumbers(key.x, key.y),
                        numbered("Test/Background_Character_Small_", p));

        // Also builds the icon material of each character's icon.
        UICharacterIcons::createMaterial(key.icon);
    }
}

void UIMainMenuBackground::createTrophyMaterials()
{
    // Material names are Test/ plus trophyName for each bit, plus + for the enlarged ones that
    // mouseMoved asks for.
    for(const Fruit& fruit : SingleFruits)
    {
        const std::string name = fruit.name;
        clone2DMaterial("OriginalFruit" + name, "Test/Background_Fruit" + name);
        clone2DMaterial("OriginalFruit" + name + "+", "Test/Background_Fruit" + name + "+");
    }
    for(const FruitGroup& group : FruitGroups)
    {
        const std::string name = group.name;
        for(unsigned int i = 0; i < group.count; ++i)
            clone2DMaterial(numbered("OriginalFruit" + name, i), numbered("Test/Background_Fruit" + name, i));
        clone2DMaterial("OriginalFruit" + name + "+", "Test/Background_Fruit" + name + "+");
    }
    clone2DMaterial("OriginalFruitBrussel", "Test/Background_FruitBrussel");
    clone2DMaterial("OriginalFruitBrussel+", "Test/Background_FruitBrussel+");
}

void UIMainMenuBackground::destroy(CustomTrayManager* trayManager)
{
    // Base teardown runs first; the pointers are then nulled so the null checks in the other
    // methods treat the panels as gone.
    UIBaseMenu::destroy(trayManager);
    for(Ogre::PanelOverlayElement** panel : {&mMainBackground, &mBackgroundA, &mBackgroundB, &mBackgroundTrack,
                                             &mBackgroundCar, &mBackgroundCarS, &mBackgroundCharacter,
                                             &mBackgroundExitSign, &mBackgroundTrophyEnlarge})
        *panel = nullptr;
    mBackgroundCharacterSmall.fill(nullptr);
    mBackgroundPodium.fill(nullptr);
    mBackgroundCharacterPodium.fill(nullptr);
    mBackgroundTrophies.fill(nullptr);
    // The video material outlives the menu; its texture goes with "tempRes".
    if(Ogre::TextureUnitState* unit = videoUnit())
        unit->setBlank();
}
