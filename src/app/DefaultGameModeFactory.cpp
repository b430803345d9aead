/*
 * Builds each mode and loading screen the mode switcher asks for, each as a new shared object made
 * from the given context. Loading screens take a data loader from the context's game state, a
 * folder, a background image and four numbers, all passed straight to their constructors. The
 * splash screen uses the gameshell loader instead of the data loader.
 */
#include "app/DefaultGameModeFactory.h"

#include "menus/MenuMode.h"
#include "menus/MenuMultiMode.h"
#include "net/MultiPlayerMode.h"
#include "race/SinglePlayerMode.h"
#include "state/GameState.h"
#include "ui/UIBackground.h"
#include "ui/UIBackgroundLoaderProgressTracks.h"
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"

std::shared_ptr<MenuMode> DefaultGameModeFactory::createMenuMode(const ModeContext& context, GameMode mode,
                                                                 SinglePlayerMenuStates screen)
{
    // The menu is built for the given mode and opens on the given screen.
    return std::make_shared<MenuMode>(context, mode, screen);
}

std::shared_ptr<MenuMultiMode> DefaultGameModeFactory::createMenuMultiMode(const ModeContext& context)
{
    return std::make_shared<MenuMultiMode>(context);
}

std::shared_ptr<MenuMultiMode> DefaultGameModeFactory::createMenuMultiMode(
    const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
    const MultiplayerSessionStartInfo& info)
{
    // This overload builds the lobby with an existing controller and session start information;
    // the overload above gets neither.
    return std::make_shared<MenuMultiMode>(context, controller, info);
}

std::shared_ptr<BaseRaceMode> DefaultGameModeFactory::createSinglePlayerMode(const ModeContext& context)
{
    // The single-player mode is handed back as its base race mode type, so callers see only
    // BaseRaceMode.
    return std::make_shared<SinglePlayerMode>(context);
}

std::shared_ptr<MultiPlayerMode> DefaultGameModeFactory::createMultiPlayerMode(
    const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller)
{
    return std::make_shared<MultiPlayerMode>(context, controller);
}

std::shared_ptr<UIBackground> DefaultGameModeFactory::createSplashScreen(const ModeContext& context)
{
    return std::make_shared<UIBackground>(context, context.getGameState().getPFLoaderGameshell(), "data/gameshell",
                                          "em.bmp");
}

std::shared_ptr<UIBackgroundLoaderProgressTracks> DefaultGameModeFactory::createTrackLoadingScreen(const ModeContext& context)
{
    // The track and championship loading screens use the same loader, folder, image and numbers;
    // only their class differs.
    return std::make_shared<UIBackgroundLoaderProgressTracks>(context, context.getGameState().getPFLoaderData(),
                                                              "data/misc/loading", "background.tga", 381.0f, 399.0f,
                                                              85.0f, 555.0f);
}

std::shared_ptr<UIBackgroundLoaderProgressTracksChampionship> DefaultGameModeFactory::createChampionshipLoadingScreen(
    const ModeContext& context)
{
    return std::make_shared<UIBackgroundLoaderProgressTracksChampionship>(
        context, context.getGameState().getPFLoaderData(), "data/misc/loading", "background.tga", 381.0f, 399.0f,
        85.0f, 555.0f);
}

std::shared_ptr<UIBackgroundLoaderProgress> DefaultGameModeFactory::createMenuLoadingScreen(const ModeContext& context)
{
    // The menu loading screen reads from the interface subfolder and has its own four numbers.
    return std::make_shared<UIBackgroundLoaderProgress>(context, context.getGameState().getPFLoaderData(),
                                                        "data/misc/loading/interface", "background.tga", 414.0f,
                                                        430.0f, 65.0f, 570.0f);
}
