// Modes and loading screens that record what happens to them, and a factory
// that makes them, for tests of the mode switcher and the input routing.
// Header only: the tests that use it link the application libraries.
#pragma once

#include "app/GameModeFactory.h"
#include "app/GameModeSwitcher.h"
#include "menus/MenuMode.h"
#include "menus/MenuMultiMode.h"
#include "net/MultiPlayerMode.h"
#include "net/MultiplayerController.h"
#include "race/SinglePlayerMode.h"
#include "ui/UIBackground.h"
#include "ui/UIBackgroundLoaderProgressTracks.h"
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RecordingModes
{
    using Log = std::vector<std::string>;

    // What happened, in order: "build menu 0/20", "init menu 0/20 ready=0", ...
    struct Journal
    {
        // Entries in call order across all fakes and screens sharing this journal, so tests can
        // check the sequence as well as presence.
        Log events;
        void add(const std::string& event) { events.push_back(event); }
        bool has(const std::string& event) const
        {
            return std::find(events.begin(), events.end(), event) != events.end();
        }
    };

    // Only the mode switcher can report readiness. Any other listener, or a null one, gives
    // "ready=0". The text thus shows whether the switcher already counted the mode ready when its
    // initData ran.
    inline std::string readiness(LoaderListener* listener)
    {
        auto* switcher = dynamic_cast<GameModeSwitcher*>(listener);
        return switcher && switcher->isModeReady() ? "ready=1" : "ready=0";
    }

    // Every fake reports one loading step, as a real mode reports many: the
    // journal then shows on which screen, if any, the progress appeared.
    inline void reportStep(LoaderListener* listener)
    {
        // A null listener gets no step, so no progress entry appears for that load.
        if(listener)
            listener->loadState(0.5f, "half");
    }

    // A menu that journals each call under a name built from its kind and screen: kind 0 with
    // screen 20 is "menu 0/20". It keeps its screen and any open question, so the switcher's
    // queries get answers the way a real menu would give them.
    class Menu : public MenuMode
    {
    public:
        Menu(const ModeContext& c, GameMode kind, SinglePlayerMenuStates screen, Journal& journal)
            : MenuMode(c, kind, screen), mJournal(journal),
              mName("menu " + std::to_string(kind) + "/" + std::to_string(screen)), mScreen(screen)
        {
        }
        void initData(LoaderListener* l) override
        {
            mJournal.add("init " + mName + " " + readiness(l));
            reportStep(l);
        }
        void initCamera() override { mJournal.add("camera " + mName); }
        void clearData() override { mJournal.add("clear " + mName); }
        void keyUp(MyGUI::KeyCode key, wchar_t text) override
        {
            // The key goes in as its number and the character is narrowed to one char: key 30 with
            // 'a' gives "key 30 text a".
            mJournal.add("key " + std::to_string(key.getValue()) + " text " + std::string(1, static_cast<char>(text)));
        }
        // True from setSubmenu until setTopmostSubmenu or setPodiumSubmenu clears the question.
        bool isExitSubmenu() const override { return !mQuestion.empty(); }
        void setSubmenu(const std::string& question) override
        {
            mJournal.add("question " + question);
            mQuestion = question;
        }
        void setTopmostSubmenu() override
        {
            mJournal.add("topmost");
            mQuestion.clear();
        }
        void setDefaultBackground(bool show) override { mJournal.add("default background " + std::to_string(show)); }
        void setPodiumSubmenu() override
        {
            mJournal.add("podium");
            mQuestion.clear();
        }
        SinglePlayerMenuStates getSubmenuState() const override { return mScreen; }
        void setMessage(const std::string& message) override { mJournal.add("message " + message); }
        // Changes the reported screen without a journal entry, so a test can move the menu before
        // the switcher asks for it.
        void showScreen(SinglePlayerMenuStates screen) { mScreen = screen; }

    private:
        Journal& mJournal;
        std::string mName;
        SinglePlayerMenuStates mScreen;
        std::string mQuestion;
    };

    // A lobby from the menus (first constructor) or the one returned to after a network race
    // (second). It journals under the single name "lobby".
    class Lobby : public MenuMultiMode
    {
    public:
        Lobby(const ModeContext& c, Journal& journal, bool entersRoom) : MenuMultiMode(c), mJournal(journal)
        {
            // With entersRoom false the lobby is not started and carries the error "no server", so
            // a test can make entering the room fail.
            mLobbyStarted = entersRoom;
            if(!entersRoom)
                mLobbyError = "no server";
        }
        Lobby(const ModeContext& c, const std::shared_ptr<MultiplayerController>& controller,
              const MultiplayerSessionStartInfo& info, Journal& journal)
            : MenuMultiMode(c, controller, info), mJournal(journal)
        {
            // Coming back from a race, the lobby always counts as started.
            mLobbyStarted = true;
        }
        void initData(LoaderListener* l) override
        {
            mJournal.add("init lobby " + readiness(l));
            reportStep(l);
        }
        void initCamera() override { mJournal.add("camera lobby"); }
        void clearData() override { mJournal.add("clear lobby"); }
        // Lets a test set the start info's track name as a session would.
        void setSession(const std::string& track) { mStartInfo.trackName = track; }
        // Sets the error text, as when the room is lost while the lobby runs.
        void loseRoom(const std::string& why) { mLobbyError = why; }

    private:
        Journal& mJournal;
    };

    class Race : public SinglePlayerMode
    {
    public:
        // duringInit: what a test does while the race loads (may be empty);
        // loadError: why the loading stops (empty: it does not).
        Race(const ModeContext& c, Journal& journal, std::function<void()> duringInit, std::string loadError)
            : SinglePlayerMode(c), mJournal(journal), mDuringInit(std::move(duringInit))
        {
            // Assigned here, not in the initialiser list, because it is a member of the base mode.
            mLoadError = std::move(loadError);
        }
        void initData(LoaderListener* l) override
        {
            mJournal.add("init race " + readiness(l));
            reportStep(l);
            // Runs after the init entry and the progress step are journaled, so whatever the test
            // does is recorded after them.
            if(mDuringInit)
                mDuringInit();
        }
        void initCamera() override { mJournal.add("camera race"); }
        void clearData() override { mJournal.add("clear race"); }
        void createBurnByPlayer() override { mJournal.add("burn"); }
        void createBombByPlayer() override { mJournal.add("bomb"); }
        void nitroByPlayer() override { mJournal.add("nitro sign"); }
        void cheatByPlayer(bool on, InputKeyMapping cheat) override
        {
            mJournal.add("cheat sign " + std::to_string(cheat) + (on ? " on" : " off"));
        }

    private:
        Journal& mJournal;
        std::function<void()> mDuringInit;
    };

    // Journals init without reporting a loading step, so no progress entry follows "init network
    // race".
    class NetworkRace : public MultiPlayerMode
    {
    public:
        NetworkRace(const ModeContext& c, const std::shared_ptr<MultiplayerController>& controller, Journal& journal)
            : MultiPlayerMode(c, controller), mJournal(journal)
        {
        }
        void initData(LoaderListener* l) override { mJournal.add("init network race " + readiness(l)); }
        void initCamera() override { mJournal.add("camera network race"); }
        void clearData() override { mJournal.add("clear network race"); }

    private:
        Journal& mJournal;
    };

    // Wraps any loading screen type: the name and journal come first and the rest is forwarded to
    // the screen's own constructor. show and hide are journaled as "show <name>" and "hide
    // <name>".
    template <typename Screen>
    class RecordedScreen : public Screen
    {
    public:
        template <typename... Args>
        RecordedScreen(Journal& journal, std::string name, Args&&... args)
            : Screen(std::forward<Args>(args)...), mJournal(journal), mName(std::move(name))
        {
        }
        void show() override { mJournal.add("show " + mName); }
        void hide() override { mJournal.add("hide " + mName); }
        // The fraction is dropped; only the text is journaled, as "progress <name> <text>".
        void setPercent(float, const std::string& text) { mJournal.add("progress " + mName + " " + text); }

    protected:
        Journal& mJournal;
        std::string mName;
    };

    class TrackScreen : public RecordedScreen<UIBackgroundLoaderProgressTracks>
    {
    public:
        using RecordedScreen::RecordedScreen;
        // The badge flag is journaled as 0 or 1, for example "show track screen badge=1".
        void show(const ModeContext&, bool badge) override { mJournal.add("show track screen badge=" + std::to_string(badge)); }
        void setPercent(float, const std::string& text) override { mJournal.add("progress track screen " + text); }
    };

    class ChampionshipScreen : public RecordedScreen<UIBackgroundLoaderProgressTracksChampionship>
    {
    public:
        using RecordedScreen::RecordedScreen;
        // Journals the championship index given to the screen, for example "show championship
        // screen 2".
        void show(unsigned int index, const ModeContext&, bool) override
        {
            mJournal.add("show championship screen " + std::to_string(index));
        }
        void setPercent(float, const std::string& text) override
        {
            mJournal.add("progress championship screen " + text);
        }
    };

    class MenuScreen : public RecordedScreen<UIBackgroundLoaderProgress>
    {
    public:
        using RecordedScreen::RecordedScreen;
        void setPercent(float, const std::string& text) override { mJournal.add("progress menu screen " + text); }
    };

    // Each create call journals "build ..." before making its fake. This puts construction in
    // order with the init, show and progress entries. The public members steer the next builds and
    // keep the last ones built, so tests can drive them.
    class Factory : public GameModeFactory
    {
    public:
        explicit Factory(Journal& journal) : mJournal(journal) {}

        std::shared_ptr<MenuMode> createMenuMode(const ModeContext& c, GameMode kind, SinglePlayerMenuStates s) override
        {
            mJournal.add("build menu " + std::to_string(kind) + "/" + std::to_string(s));
            // Kept so a test can call showScreen or read the question on the menu the switcher is
            // using.
            lastMenu = std::make_shared<Menu>(c, kind, s, mJournal);
            return lastMenu;
        }
        std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& c) override
        {
            mJournal.add("build lobby");
            // Read when the lobby is built, so it must be set before the switch to the lobby.
            return lastLobby = std::make_shared<Lobby>(c, mJournal, mLobbyEntersRoom);
        }
        std::shared_ptr<MenuMultiMode> createMenuMultiMode(const ModeContext& c,
                                                           const std::shared_ptr<MultiplayerController>& controller,
                                                           const MultiplayerSessionStartInfo& info) override
        {
            // The journal names the track from the start info the switcher passes on.
            mJournal.add("build lobby after race, track " + info.trackName);
            lastController = controller;
            return std::make_shared<Lobby>(c, controller, info, mJournal);
        }
        std::shared_ptr<BaseRaceMode> createSinglePlayerMode(const ModeContext& c) override
        {
            mJournal.add("build race");
            // Both settings are copied into each race when it is built; later changes affect only
            // races built afterwards.
            return std::make_shared<Race>(c, mJournal, duringRaceInit, raceLoadError);
        }
        std::shared_ptr<MultiPlayerMode> createMultiPlayerMode(
            const ModeContext& c, const std::shared_ptr<MultiplayerController>& controller) override
        {
            mJournal.add("build network race");
            lastController = controller;
            return std::make_shared<NetworkRace>(c, controller, mJournal);
        }
        std::shared_ptr<UIBackground> createSplashScreen(const ModeContext& c) override
        {
            // The splash reads the gameshell loader; the other screens read the data loader.
            return std::make_shared<RecordedScreen<UIBackground>>(mJournal, "splash", c,
                                                                  c.getGameState().getPFLoaderGameshell(), "f", "p");
        }
        std::shared_ptr<UIBackgroundLoaderProgressTracks> createTrackLoadingScreen(const ModeContext& c) override
        {
            return std::make_shared<TrackScreen>(mJournal, "track screen", c, c.getGameState().getPFLoaderData(), "f",
                                                 "p", 0.0f, 0.0f, 0.0f, 0.0f);
        }
        std::shared_ptr<UIBackgroundLoaderProgressTracksChampionship> createChampionshipLoadingScreen(
            const ModeContext& c) override
        {
            return std::make_shared<ChampionshipScreen>(mJournal, "championship screen", c,
                                                        c.getGameState().getPFLoaderData(), "f", "p", 0.0f, 0.0f,
                                                        0.0f, 0.0f);
        }
        std::shared_ptr<UIBackgroundLoaderProgress> createMenuLoadingScreen(const ModeContext& c) override
        {
            return std::make_shared<MenuScreen>(mJournal, "menu screen", c, c.getGameState().getPFLoaderData(), "f",
                                                "p", 0.0f, 0.0f, 0.0f, 0.0f);
        }

        bool mLobbyEntersRoom = true;
        // Run inside the next single-player races' initData, while the mode is not ready.
        std::function<void()> duringRaceInit;
        // Why the next single-player races stop loading; empty: they load.
        std::string raceLoadError;
        std::shared_ptr<Menu> lastMenu;
        // Set only for lobbies from the menus, not for the lobby returned to after a race.
        std::shared_ptr<MenuMultiMode> lastLobby;
        // Set by both the network race and the after-race lobby, so it holds the controller last
        // handed on.
        std::shared_ptr<MultiplayerController> lastController;

    private:
        Journal& mJournal;
    };
}
