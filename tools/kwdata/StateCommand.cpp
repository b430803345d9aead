// kwdata state: what the game state reads at start-up from a data folder and,
// optionally, a player folder. Reads only; nothing is written.
#include "KwData.h"

#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreResourceGroupManager.h>

#include <cstdio>

namespace
{
    const char* yesNo(bool value)
    {
        return value ? "yes" : "no";
    }
}

namespace KwData
{
    int runState(const Args& args)
    {
        // Either the data folder alone, or the data folder followed by --user and a player folder.
        if(!(args.size() == 1 || (args.size() == 3 && args[1] == "--user")))
            return usage("state needs: DATA_DIR [--user PLAYER_FOLDER]");
        startEngine();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // The player folder is added first, not recursive and not read-only, then the data folder.
        if(args.size() == 3)
            groups.addResourceLocation(args[2], "FileSystem", "PF", false, false);
        groups.addResourceLocation(args[0], "FileSystem", "PF");

        GameState state{KWCarFactory()};
        state.initOriginalData();
        // An archive counts as present when its loader has at least one entry; the patch has its
        // own flag.
        std::printf("archives: data.pf %s, gameshell.pf %s, store.pf %s, patch.pf %s\n",
                    yesNo(state.getPFLoaderData().getEntryCount() > 0),
                    yesNo(state.getPFLoaderGameshell().getEntryCount() > 0),
                    yesNo(state.getPFLoaderStore().getEntryCount() > 0), yesNo(state.mPatchFound));
        std::printf("original data found: %s\n", yesNo(state.mOriginalDataFound));
        // Without the older game's data the rest is not printed and the exit status is 1.
        if(!state.mOriginalDataFound)
            return 1;

        std::printf("player: %s, level %d, trophies ", state.mPlayerName.c_str(), state.mPlayerData.mLevel);
        // One digit per trophy flag, 1 for won, in the order they are stored.
        for(bool trophy : state.mPlayerData.mFruit)
            std::printf("%c", trophy ? '1' : '0');
        std::printf("\n");
        std::printf("options: resolution \"%s\", vsync %s, fullscreen %s, shadows %s, mirror %s, ghost %s\n",
                    state.mResolution.c_str(), yesNo(state.mVSync), yesNo(state.mFullscreen), yesNo(state.mShadows),
                    yesNo(state.mMirror), yesNo(state.mGhost));
        std::printf("         gamma %.1f, fx volume %.2f, music volume %.2f, input %d, transmission %d, camera %d\n",
                    state.getGamma(), state.getFXVolume(), state.getMusicVolume(), state.mInputType,
                    state.mTransmission, state.mCameraSetting);
        // The track is shown by its name and by the title looked up for it.
        std::printf("race: track \"%s\" (%s), strength %d, laps %u, opponents %u of %u, character %s\n",
                    state.mTrackName.c_str(), state.getSTRKartwell().getTrackTitle(state.mTrackName).c_str(),
                    static_cast<int>(state.mAIStrength), state.mLapsCount, state.getAICountInRace(),
                    state.getAICount(), state.getPlayerCar().getCharacterName().c_str());
        return 0;
    }
}
