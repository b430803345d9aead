// The game's own modes and loading screens: the one place that names every
// concrete mode (menus, races, the networked race) and screen. Built into the
// program next to main, not into the shell's library, so that the shell links
// none of the subsystems above it.
#pragma once

#include "app/GameModeFactory.h"

class DefaultGameModeFactory : public GameModeFactory
{
public:
    std::shared_ptr<MenuMode> createMenuMode(const ModeContext& context, GameMode mode,
                                             SinglePlayerMenuStates screen) override;
    std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& context) override;
    std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& context,
                                                       const std::shared_ptr<MultiplayerController>& controller,
                                                       const MultiplayerSessionStartInfo& info) override;
    std::shared_ptr<BaseRaceMode> createSinglePlayerMode(const ModeContext& context) override;
    std::shared_ptr<MultiPlayerMode> createMultiPlayerMode(
        const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller) override;

    std::shared_ptr<UIBackground> createSplashScreen(const ModeContext& context) override;
    std::shared_ptr<UIBackgroundLoaderProgressTracks> createTrackLoadingScreen(const ModeContext& context) override;
    std::shared_ptr<UIBackgroundLoaderProgressTracksChampionship> createChampionshipLoadingScreen(
        const ModeContext& context) override;
    std::shared_ptr<UIBackgroundLoaderProgress> createMenuLoadingScreen(const ModeContext& context) override;
};
