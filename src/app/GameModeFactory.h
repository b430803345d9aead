// Makes the modes and loading screens the mode switcher owns. The game uses it
// as it is; tests of the switching table hand the switcher a factory of fakes.
#pragma once

#include "app/GameMode.h"
#include "menus/SinglePlayerMenuStates.h"
#include "net/MultiplayerSessionStartInfo.h"

#include <memory>

class ModeContext;
class MenuMode;
class MenuMultiMode;
class BaseRaceMode;
class MultiPlayerMode;
class MultiplayerController;
class UIBackground;
class UIBackgroundLoaderProgress;
class UIBackgroundLoaderProgressTracks;
class UIBackgroundLoaderProgressTracksChampionship;

class GameModeFactory
{
public:
    virtual ~GameModeFactory();

    virtual std::shared_ptr<MenuMode> createMenuMode(const ModeContext& context, GameMode mode,
                                                     SinglePlayerMenuStates screen);
    virtual std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& context);
    virtual std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& context,
                                                               const std::shared_ptr<MultiplayerController>& controller,
                                                               const MultiplayerSessionStartInfo& info);
    virtual std::shared_ptr<BaseRaceMode> createSinglePlayerMode(const ModeContext& context);
    virtual std::shared_ptr<MultiPlayerMode> createMultiPlayerMode(
        const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller);

    // The splash ("em.bmp" of the gameshell archive) and the three loading screens.
    virtual std::shared_ptr<UIBackground> createSplashScreen(const ModeContext& context);
    virtual std::shared_ptr<UIBackgroundLoaderProgressTracks> createTrackLoadingScreen(const ModeContext& context);
    virtual std::shared_ptr<UIBackgroundLoaderProgressTracksChampionship> createChampionshipLoadingScreen(
        const ModeContext& context);
    virtual std::shared_ptr<UIBackgroundLoaderProgress> createMenuLoadingScreen(const ModeContext& context);
};
