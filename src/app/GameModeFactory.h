// Makes the modes and loading screens the mode switcher owns. The shell names no
// concrete mode: the game's own factory (DefaultGameModeFactory) is put
// together with main, and tests of the switching table hand in fakes.
#pragma once

#include "app/GameMode.h"
#include "app/MultiplayerSessionStartInfo.h"
#include "app/SinglePlayerMenuStates.h"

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
    virtual ~GameModeFactory() = default;

    virtual std::shared_ptr<MenuMode> createMenuMode(const ModeContext& context, GameMode mode,
                                                     SinglePlayerMenuStates screen) = 0;
    virtual std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& context) = 0;
    virtual std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& context,
                                                               const std::shared_ptr<MultiplayerController>& controller,
                                                               const MultiplayerSessionStartInfo& info) = 0;
    virtual std::shared_ptr<BaseRaceMode> createSinglePlayerMode(const ModeContext& context) = 0;
    virtual std::shared_ptr<MultiPlayerMode> createMultiPlayerMode(
        const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller) = 0;

    // The splash ("em.bmp" of the gameshell archive) and the three loading screens.
    virtual std::shared_ptr<UIBackground> createSplashScreen(const ModeContext& context) = 0;
    virtual std::shared_ptr<UIBackgroundLoaderProgressTracks> createTrackLoadingScreen(
        const ModeContext& context) = 0;
    virtual std::shared_ptr<UIBackgroundLoaderProgressTracksChampionship> createChampionshipLoadingScreen(
        const ModeContext& context) = 0;
    virtual std::shared_ptr<UIBackgroundLoaderProgress> createMenuLoadingScreen(const ModeContext& context) = 0;
};
