// The race display's pictures from the older game's data, and the position
// strip with the cars' icons.
#include "race/UIRace.h"

#include "formats/TEXLoader.h"
#include "formats/TextureLoader.h"
#include "state/GameState.h"
#include "ui/UICharacterIcons.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace
{
    // A texture name and where its file lies in the data pack.
    struct HudPicture
    {
        const char* texture;
        const char* folder;
        const char* file;
    };

    // These are loaded before the character's dash pictures, FixedAfter after them.
    const HudPicture FixedBefore[] = {
        {"OriginalCheatSticky", "data/misc/cheats", "sticky_m_4.tex"},
        {"OriginalCheatSpider", "data/misc/cheats", "spider_m_4.tex"},
        {"OriginalCheatICBM", "data/misc/cheats", "icbm_m_4.tex"},
        {"OriginalCheatApollo", "data/misc/cheats", "apollo_m_4.tex"},
        {"OriginalCheatLunar", "data/misc/cheats", "lunar_m_4.tex"},
        {"OriginalCheatJump", "data/misc/cheats", "jump_m_4.tex"},
        {"OriginalCheatHover", "data/misc/cheats", "hover_m_4.tex"},
        {"OriginalCheatGlider", "data/misc/cheats", "glider_m_4.tex"},
        {"OriginalStartReadyL", "data/misc/startlights", "ready_left_m_2.tex"},
        {"OriginalStartReadyC", "data/misc/startlights", "ready_centre_m_2.tex"},
        {"OriginalStartReadyR", "data/misc/startlights", "ready_right_m_2.tex"},
        {"OriginalStartSetL", "data/misc/startlights", "set_left_m_2.tex"},
        // The set stage shows the ready stage's centre light.
        {"OriginalStartSetC", "data/misc/startlights", "ready_centre_m_2.tex"},
        {"OriginalStartSetR", "data/misc/startlights", "set_right_m_2.tex"},
        {"OriginalStartGoL", "data/misc/startlights", "go_left_m_2.tex"},
        {"OriginalStartGoC", "data/misc/startlights", "go_centre_m_2.tex"},
        {"OriginalStartGoR", "data/misc/startlights", "go_right_m_2.tex"},
    };

    const HudPicture FixedAfter[] = {
        {"OriginalFont", "data/misc", "font_set_1_m_1.tex"},
        {"OriginalPaused", "data/misc", "paused_bg.tga"},
        {"OriginalFinished1", "data/misc", "1_m_1.tex"},
        {"OriginalFinished2", "data/misc", "2_m_1.tex"},
        {"OriginalFinished3", "data/misc", "3_m_1.tex"},
        {"OriginalFinished4", "data/misc", "4_m_1.tex"},
    };

    bool isTex(const std::string& file)
    {
        // Matched by suffix and case: "a.TEX" does not count as one.
        return file.size() >= 4 && file.compare(file.size() - 4, 4, ".tex") == 0;
    }

    // A missing or damaged file makes no texture; its reader says why.
    Ogre::TexturePtr loadPicture(const PFLoader& pack, const std::string& texture, const std::string& folder,
                                 const std::string& file)
    {
        // ".tex" files go to TEXLoader, any other name to TextureLoader; both load into the
        // "tempRes" group.
        return isTex(file) ? TEXLoader().load(pack, folder, file, texture, "tempRes", 1.0f)
                           : TextureLoader().load(pack, folder, file, texture, "tempRes", 1.0f);
    }

    std::string lowerCase(std::string text)
    {
        // Lowers only ASCII capitals; other bytes stay as they are.
        for(char& c : text)
        {
            if(c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }
}

std::string UIRace::hudFileName(const std::string& value, const std::string& suffix)
{
    // Lowercases, drops the last four characters, then appends the suffix: "Max.tex" becomes
    // "max_m_3.tex"; a name under four characters is kept whole, so "ab" becomes "ab_m_3.tex".
    std::string name = lowerCase(value);
    if(name.size() >= 4)
        name.erase(name.size() - 4);
    return name + suffix;
}

void UIRace::loadMisc(const GameState& state, const PFLoader& dataPack)
{
    for(const HudPicture& p : FixedBefore)
        loadPicture(dataPack, p.texture, p.folder, p.file);

    const std::string character = state.getPlayerCar().getCharacterName();
    const STRRacecrud& racecrud = state.getSTRRacecrud();
    const std::string dashSection = character + " dash parameters";
    loadPicture(dataPack, "OriginalDash", "data/misc/dashes",
                lowerCase(racecrud.getValue(dashSection, "dash file", "max_dash.tga")));
    // The default names the picture "max_m_3.tex" through the same rule as a
    // value from the file (a default of "max_m_3.tex" itself would become
    // "max_m_3_m_3.tex").
    loadPicture(dataPack, "OriginalDashPosition", "data/misc/dashes",
                hudFileName(state.getSTRKartwell().getValue(character + " parameters", "dash texture", "max.tex"),
                            "_m_3.tex"));
    // "frantic_1024x768.tex" becomes "frantic_1024x768_m_1.tex".
    loadPicture(dataPack, "OriginalTacho", "data/misc/tachos",
                hudFileName(racecrud.getValue(dashSection, "tacho file 1", "frantic_1024x768.tex"), "_m_1.tex"));

    for(const HudPicture& p : FixedAfter)
    {
        const Ogre::TexturePtr texture = loadPicture(dataPack, p.texture, p.folder, p.file);
        // Only the paused picture is put into "Test/Paused" here, and only when that material
        // already exists with a texture unit.
        if(texture && std::string(p.texture) == "OriginalPaused")
        {
            const Ogre::MaterialPtr paused = Ogre::MaterialManager::getSingleton().getByName(
                "Test/Paused", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
            if(paused && paused->getTechnique(0)->getPass(0)->getNumTextureUnitStates())
                paused->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTexture(texture);
        }
    }
}

void UIRace::loadDashboardCars(const GameState& state)
{
    UICharacterIcons::loadTextures(state);
}

std::string UIRace::iconMaterial(const std::string& icon)
{
    const std::string material = UICharacterIcons::materialOf(icon);
    // A missing material falls back to "BaseWhite", so an icon is never left without one.
    return Ogre::MaterialManager::getSingleton().resourceExists(
               material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)
               ? material
               : "BaseWhite";
}

bool UIRace::stripLeft(float viewportWidth, unsigned int playerLap, float playerLapPosition, unsigned int carLap,
                       float carLapPosition, float& left)
{
    // g is W/3 + W/18, the player's own spot; f is how far the car is from the player plus one, in
    // laps.
    const float g = viewportWidth / 18.0f + viewportWidth / 3.0f;
    float f = 1.0f - playerLapPosition + carLapPosition;
    unsigned int lap = carLap;
    // A car level with the player gives f = 1, wraps to 0 with lap one up, and lands at g; player
    // 0.2, car 0.7 on the same lap gives f = 1.5, wrapped to 0.5, so left = 1.5g; player 0.7, car
    // 0.2 gives left = 0.5g.
    if(f >= 1.0f)
    {
        ++lap;
        f -= 1.0f;
    }
    if(lap == playerLap)
        left = f * g;
    else if(lap == playerLap + 1)
        left = g + f * g;
    else
        return false;
    return true;
}

void UIRace::hideAIDashboardCars()
{
    if(!mIsLoaded)
        return;
    // Icon 0, the player's, stays shown.
    for(unsigned int i = 1; i < DashboardCars; ++i)
        mDashboardCars[i]->hide();
}

namespace
{
    // One string compare per frame while the icon stays; an icon without a
    // material is looked up again each frame, as it has to fall back.
    void setIcon(Ogre::OverlayElement* panel, const std::string& icon)
    {
        // The common case, an icon already on its own material, costs one string compare.
        if(panel->getMaterialName() != UICharacterIcons::materialOf(icon))
        {
            const std::string material = UIRace::iconMaterial(icon);
            if(panel->getMaterialName() != material)
                panel->setMaterialName(material);
        }
    }
}

void UIRace::setPlayerDashBoardSkin(const GameState& state)
{
    if(mIsLoaded)
        setIcon(mDashboardCars[0],
                UICharacterIcons::iconOf(state.getSTRKartwell(), state.getPlayerCar().getCharacterName()));
}

void UIRace::setAIDashBoardSkin(const GameState& state, unsigned int index, const std::string& character)
{
    // AI car index i uses icon i + 1; an index that would run past the last icon is ignored.
    if(mIsLoaded && index + 1 < DashboardCars)
        setIcon(mDashboardCars[index + 1], UICharacterIcons::iconOf(state.getSTRKartwell(), character));
}

void UIRace::setDashCarPos(unsigned int index, unsigned int playerLap, float playerLapPosition, unsigned int carLap,
                           float carLapPosition)
{
    float left = 0.0f;
    if(!mIsLoaded || index + 1 >= DashboardCars ||
       !stripLeft(mViewportWidth, playerLap, playerLapPosition, carLap, carLapPosition, left))
        return;
    mDashboardCars[index + 1]->setLeft(left);
    mDashboardCars[index + 1]->show();
}
