// The networked race on the sample desert track without a window: the grid of
// the session, received states moving the remote cars, weapons riding on the
// next state, the results (local and remote finishes, the host's computer
// cars, players leaving) and the chat line. The lobby messages go through the
// real kw-lobby on loopback, between a host "anna" and a guest "bob"; the race
// session itself (car states, quits) is fed to the race as the controller
// reports it.
#include "net/MultiPlayerMode.h"

#include "app/MovableText.h"
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"
#include "net/UIRaceMulti.h"
#include "race/UIRace.h"
#include "state/Tools.h"
#include "support/LobbyProcess.h"
#include "support/LogCapture.h"
#include "support/RaceWorld.h"
#include "support/RecordingEvents.h"
#include "support/StandInController.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreRenderTarget.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <limits>

namespace
{
    using namespace RaceWorld;
    using Clock = std::chrono::steady_clock;

    // Opens the protected parts of MultiPlayerMode to the tests and builds the chat line with
    // pixel metrics of its own, so the race runs without a window.
    class TestNetRace : public MultiPlayerMode
    {
    public:
        TestNetRace(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller)
            : MultiPlayerMode(context, controller)
        {
            // The chat line measured without a window.
            static const OverlayFixture::PixelMetrics metrics;
            // The metrics are static, so the address handed to UIRaceMulti stays valid for every
            // race built here.
            mUIRaceMulti = std::make_shared<UIRaceMulti>(context, this, &metrics);
        }

        const UIRace& display() const { return *mUIRace; }
        const UIRaceMulti& chat() const { return *mUIRaceMulti; }
        Physics& world() { return *mPhysics; }
        Cheats& weapons() { return *mCheats; }
        // The host's computer cars as this game shows them from received states, and the other
        // players' cars. These are both kept by the mode.
        std::vector<KWMultiplayerCar*> computers() const { return networkAICars(); }
        std::vector<KWMultiplayerCar*> humans() const { return remoteHumanCars(); }

        // Whether a message line shows the text, and the lines newest first.
        bool shows(const std::string& text) const
        {
            // Checks every message line of the display, so a text counts wherever it stands among
            // the lines.
            for(unsigned int line = 0; line < UIRace::MessageLines; ++line)
                if(display().getMessage(line) == text)
                    return true;
            return false;
        }
        // Empty lines are skipped, so an empty result means no message has been shown at all.
        std::vector<std::string> lines() const
        {
            std::vector<std::string> all;
            for(unsigned int line = 0; line < UIRace::MessageLines; ++line)
                if(!display().getMessage(line).empty())
                    all.push_back(display().getMessage(line));
            return all;
        }

    protected:
        // Without trays, the chat line goes on a screen of its own.
        void customInitUI() override
        {
            // The chat line is laid out for 640 by 480 on this race's own overlay screen, taking
            // the game state from the mode context.
            mUIRaceMulti->load(mScreen.parent(), 640.0f, 480.0f, mModeContext.getGameState());
        }

    private:
        // A member, so the screen the chat line is loaded onto lives exactly as long as the race.
        OverlayFixture::Screen mScreen;
    };

    // The sample world's character ids in the world's order. The tests pick by index: 1 for anna,
    // 2 for bob, 3 and 4 for the guest's view of computer cars.
    std::vector<std::string> characterIds()
    {
        std::vector<std::string> ids;
        for(const SampleWorld::Character& c : SampleWorld::characters())
            ids.push_back(c.id);
        return ids;
    }

    // A PlayerFinished lobby message with a total time, a best lap that defaults to 0, and a
    // character that defaults to "frantic".
    MultiplayerLobbyData finish(float total, float best = 0.0f, const std::string& character = "frantic")
    {
        MultiplayerLobbyData data;
        data.type = MultiplayerLobbyData::PlayerFinished;
        data.totalTime = total;
        data.bestTime = best;
        data.characterName = character;
        return data;
    }

    // A lobby message of the given type carrying only a number in totalTime. It is used for
    // AIFinished times and, as a code, for RemoteCheat marks.
    MultiplayerLobbyData lobbyMessage(unsigned type, float total)
    {
        MultiplayerLobbyData data;
        data.type = type;
        data.totalTime = total;
        return data;
    }

    // kw-lobby with the room of the host "anna", joined by the guest "bob", and
    // a loaded networked race that listens to one of the two controllers (or,
    // with None, to none). The players in the session: anna, bob and carl (who
    // is not in the room).
    enum class Role
    {
        Host,
        Guest,
        None
    };

    class NetRace
    {
    public:
        // Members are built in declaration order: catalogue, server, recorders, host, guest,
        // fixture. The controllers thus find the catalogue built, and the fixture's factory finds
        // both controllers. The factory captures role by value because mRole is set only after the
        // fixture.
        explicit NetRace(Role role, unsigned laps = 3)
            : host(std::make_shared<MultiplayerControllerMaster>(&hostEvents, 350, catalogue)),
              guest(std::make_shared<MultiplayerControllerSlave>(&guestEvents, 350, catalogue)),
              fixture(RaceMultiplayer, {}, "",
                      [this, role](const ModeContext& context) {
                          // The race gets the host's controller, the guest's, or none for
                          // Role::None. The 350 given to both controllers is the interval the
                          // received-state test divides by (3.5 units over 0.35 s).
                          return std::make_unique<TestNetRace>(context, role == Role::Host    ? controller(host)
                                                                        : role == Role::Guest ? controller(guest)
                                                                                              : nullptr);
                      }),
              mRole(role)
        {
            // The room is made with recording listeners; then the race listens to its controller.
            host->setEvents(&hostEvents);
            guest->setEvents(&guestEvents);
            // Both games reach the lobby over loopback on the port the started lobby process
            // reports. The host opens "race room" and the guest joins it by that name.
            EXPECT_TRUE(host->startLobbyMaster("127.0.0.1", server.port(), "anna", "race room", 12, 0, "test"));
            EXPECT_TRUE(guest->startLobbySlave("127.0.0.1", server.port(), "bob", "race room"));
            // The host must hear bob join while its recorder still listens. Once the race takes
            // over, "joined bob" would no longer reach hostEvents.
            EXPECT_TRUE(pollUntil([this] { return hostEvents.has("joined bob"); }, *host));
            // Only the race's own controller is handed to it. The other keeps its recorder, so the
            // tests can still poll it for what arrived from the race.
            if(role == Role::Host)
                host->setEvents(race());
            if(role == Role::Guest)
                guest->setEvents(race());

            GameState& state = fixture.state;
            // Role::None counts as host for the game state. Only a guest is not one.
            state.mIsHost = role != Role::Guest;
            state.mLapsCount = laps;
            // Loads the race with no argument, then reports a failed load with its error before
            // the camera is set up.
            race()->initData(nullptr);
            EXPECT_FALSE(race()->hasLoadFailed()) << race()->getLoadError();
            race()->initCamera();
        }

        TestNetRace* race() { return fixture.race.get(); }
        GameState& state() { return fixture.state; }

        // The session of anna (host), bob and carl, with computer cars of the given characters.
        MultiplayerSessionStartInfo session(const std::vector<std::string>& aiCharacters) const
        {
            // The session holds three humans. Carl has no character entry, so he gets the default
            // character, which the grid test expects to be "frantic".
            MultiplayerSessionStartInfo info;
            info.humanNames = {"anna", "bob", "carl"};
            // The guest is bob at grid index 1; the host, or a race with no controller, is anna at
            // 0.
            info.localGridIndex = mRole == Role::Guest ? 1 : 0;
            info.isHost = mRole != Role::Guest;
            info.aiCharacters = aiCharacters;
            info.playerCharacters = {{"anna", characterIds()[1]}, {"bob", characterIds()[2]}};
            return info;
        }

        // Polls the controller (the race's through physics steps) until done; false after 30 s.
        static bool pollUntil(const std::function<bool()>& done, MultiplayerController& controller)
        {
            const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
            while(!done())
            {
                if(Clock::now() > end)
                    return false;
                controller.receiveData();
            }
            return true;
        }
        // Advances the race's physics one step at a time. The race's own controller is polled
        // within those steps, so lobby traffic to the race arrives this way. It gives up after 30
        // s of wall time.
        bool stepUntil(const std::function<bool()>& done)
        {
            const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
            while(!done())
            {
                if(Clock::now() > end)
                    return false;
                race()->world().timeStepOnce(state());
            }
            return true;
        }

        // One track, "desert track", and every sample character. It is declared first because both
        // controllers take it while they are built.
        const MultiplayerCatalogue catalogue{{"desert track"}, characterIds()};
        // The lobby server is started as its own process; its port is read in the constructor
        // body.
        LobbyProcess server{KW_LOBBY_PROGRAM};
        RecordingEvents hostEvents, guestEvents;
        std::shared_ptr<MultiplayerControllerMaster> host;
        std::shared_ptr<MultiplayerControllerSlave> guest;
        RaceWorld::Fixture<TestNetRace> fixture;

    private:
        // Turns either concrete controller into the base pointer, so the three arms of the choice
        // at 259 share one type, nullptr included.
        static std::shared_ptr<MultiplayerController> controller(const std::shared_ptr<MultiplayerController>& c)
        {
            return c;
        }

        Role mRole;
    };

    // Finds the start setup whose slot number matches and returns its start position. If no setup
    // has that slot, the test fails and the origin is returned so the distance checks still run.
    Ogre::Vector3 slotPosition(const GameState& state, unsigned slot)
    {
        for(size_t i = 0; i < state.mInitialVehicleSlots.size(); ++i)
            if(state.mInitialVehicleSlots[i] == slot)
                return state.mInitialVehicleSetups[i].mStartTransform.getTrans();
        ADD_FAILURE() << "no start record " << slot;
        return Ogre::Vector3::ZERO;
    }
}

TEST(MultiPlayerModeTest, TheSessionsCarsStandOnTheirGridSlots)
{
    const struct
    {
        Role role;
        std::vector<std::string> ai;
        // Computer cars this game drives itself, computer cars shown from the host's states, then
        // the grid slot of the local player and of each human.
        unsigned localComputers, networkedComputers, playerSlot, annaSlot, bobSlot, carlSlot;
    } cases[] = {
        // The host drives its three computer cars itself; the humans follow them.
        {Role::Host, {"frantic", "frantic", "frantic"}, 3, 0, 3, 3, 4, 5},
        // A guest shows the host's two computer cars on slots 0 and 1.
        {Role::Guest, {characterIds()[3], characterIds()[4]}, 0, 2, 3, 2, 3, 4},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.role == Role::Host ? "host" : "guest");
        NetRace net(c.role);
        GameState& state = net.state();
        // The session alone decides the grid. Each case then checks every car against the start
        // setup of its slot.
        net.race()->prepareDataForSession(net.session(c.ai));

        // The host's computer cars count as local computer cars. A guest drives none of its own.
        EXPECT_EQ(c.localComputers, state.getAICountInRace());
        ASSERT_EQ(c.networkedComputers, net.race()->computers().size());
        for(unsigned i = 0; i < c.networkedComputers; ++i)
        {
            const KWMultiplayerCar& car = *net.race()->computers()[i];
            EXPECT_EQ(c.ai[i], car.getCharacterName());
            // The i-th networked computer car stands on grid slot i, within one unit of its start
            // position.
            EXPECT_LT(car.getCarNode()->getPosition().distance(slotPosition(state, i)), 1.0f) << i;
            EXPECT_EQ(nullptr, car.getNameTag()) << "computer cars carry no name";
        }
        const std::map<std::string, unsigned> slots = {{"anna", c.annaSlot}, {"bob", c.bobSlot}, {"carl", c.carlSlot}};
        const std::string self = c.role == Role::Host ? "anna" : "bob";
        EXPECT_LT(state.getPlayerCar().getCarNode()->getPosition().distance(slotPosition(state, c.playerSlot)), 1.0f);
        std::vector<std::string> others;
        // The map walks the names alphabetically. Each human other than the local player must have
        // a car on its slot, wearing a name tag and driven as a computer car, not by local input.
        for(const auto& [name, slot] : slots)
        {
            if(name == self)
                continue;
            others.push_back(name);
            const KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
            ASSERT_NE(nullptr, car) << name;
            EXPECT_LT(car->getCarNode()->getPosition().distance(slotPosition(state, slot)), 1.0f) << name;
            EXPECT_NE(nullptr, car->getNameTag()) << name;
            EXPECT_EQ(PhysicsVehicle::ControllerComputer, car->getPhysicsVehicle()->getControllerKind());
        }
        // The state lists the other humans in the same alphabetical order the map gave them.
        EXPECT_EQ(others, state.getMultiplayerCarHumanNames());
        EXPECT_EQ("frantic", state.getMultiplayerCarHuman("carl")->getCharacterName())
            << "a player without a character drives the default one";
        EXPECT_EQ(0, state.mInputType) << "the input type is back as it was";
        // One player, the local and the networked computer cars, and two other humans. For the
        // host that is 1 + 3 + 0 + 2 = 6; for the guest, 1 + 0 + 2 + 2 = 5.
        EXPECT_EQ(1 + c.localComputers + c.networkedComputers + 2, net.race()->getLapController().getCarCount());
        // On the host each computer car tells the race its laps.
        for(unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(c.role == Role::Host, state.getAICar(i).getLapUtils().mListener != nullptr) << i;
    }
}

namespace
{
    // The mirror's texture as the race sees it: a render target that is not the window.
    class RearMirrorTarget : public Ogre::RenderTarget
    {
    public:
        // Both overrides do nothing. Only the target itself matters, as a source of render events
        // that is not the window.
        void copyContentsToMemory(const Ogre::Box&, const Ogre::PixelBox&, FrameBuffer) override {}
        bool requiresTextureFlipping() const override { return false; }
    };
}

TEST(MultiPlayerModeTest, TheOtherPlayersNameTagsStayOutOfTheMirror)
{
    NetRace net(Role::Guest);
    net.race()->prepareDataForSession(net.session({}));
    std::vector<Ogre::MovableText*> tags;
    for(KWMultiplayerCar* car : net.race()->humans())
        tags.push_back(car->getNameTag());
    // The guest is bob, so the other humans are anna and carl, each with a tag.
    ASSERT_EQ(2u, tags.size()) << "anna and carl";
    RearMirrorTarget mirror;
    // An event naming the mirror as the target being drawn.
    const Ogre::RenderTargetEvent event{&mirror};

    // Hidden while the mirror draws its picture, shown again for the race's own view.
    net.race()->preRenderTargetUpdate(event);
    for(const Ogre::MovableText* tag : tags)
        EXPECT_FALSE(tag->isVisible()) << tag->getCaption().asUTF8();
    net.race()->postRenderTargetUpdate(event);
    for(const Ogre::MovableText* tag : tags)
        EXPECT_TRUE(tag->isVisible()) << tag->getCaption().asUTF8();
}

TEST(MultiPlayerModeTest, ReceivedStatesCorrectOrMoveTheRemoteCars)
{
    NetRace net(Role::Guest);
    GameState& state = net.state();
    net.race()->prepareDataForSession(net.session({"frantic", "frantic"}));
    KWMultiplayerCar& anna = *state.getMultiplayerCarHuman("anna");
    // The starting position every offset below is measured from. Each record also carries anna's
    // start orientation and a velocity of (1, 0, 2).
    const Ogre::Vector3 start = anna.getSetup().mPosition;
    const auto update = [&](uint64_t stamp, const Ogre::Vector3& offset, float steering, uint32_t lap) {
        MultiplayerSessionData record;
        record.timestamp = stamp;
        record.position = start + offset;
        record.rotation = anna.getSetup().mOrientation;
        record.velocity = Ogre::Vector3(1.0f, 0.0f, 2.0f);
        record.steering = steering;
        record.lap = lap;
        record.lapPosition = 0.25f;
        record.isAcc = true;
        net.race()->onSessionUpdate({{"anna", record}}, {}, false);
    };

    // 3.5 units off along x over a 350 ms interval: 10 per second more.
    update(100, {3.5f, 0.0f, 0.0f}, 0.5f, 1);
    // Worked: the sent x velocity of 1 plus 3.5 / 0.35 = 10 gives 11. The z part stays the sent 2,
    // since the offset has no z.
    EXPECT_NEAR(11.0f, anna.getLinearImpulse().x, 1e-3f);
    EXPECT_NEAR(2.0f, anna.getLinearImpulse().z, 1e-3f);
    EXPECT_TRUE(anna.getSetup().mPosition.positionEquals(start)) << "corrected, not moved";
    EXPECT_FLOAT_EQ(0.5f, anna.getPhysicsVehicle()->getSteering());
    EXPECT_EQ(1u, anna.getCurrentLap());
    EXPECT_TRUE(anna.mIsAcc);

    // The same time stamp again, and an older one: nothing changes, not even the steering or the lap.
    update(100, {50.0f, 0.0f, 0.0f}, -0.5f, 2);
    update(90, {50.0f, 0.0f, 0.0f}, -0.5f, 2);
    // The impulse, steering and lap all still hold what the stamp-100 record set.
    EXPECT_NEAR(11.0f, anna.getLinearImpulse().x, 1e-3f);
    EXPECT_FLOAT_EQ(0.5f, anna.getPhysicsVehicle()->getSteering());
    EXPECT_EQ(1u, anna.getCurrentLap());

    // Exactly 100 away is still corrected; any further the car is put there at once.
    update(200, {0.0f, 0.0f, 100.0f}, 0.0f, 1);
    EXPECT_TRUE(anna.getSetup().mPosition.positionEquals(start));
    EXPECT_NEAR(2.0f - 100.0f / 0.35f, anna.getLinearImpulse().z, 1e-2f);
    // At 100.5 units, past the limit, the car is placed at the received position. Its impulse is
    // then just the sent velocity (1, 0, 2), with no correction.
    update(300, {0.0f, 0.0f, 100.5f}, 0.0f, 1);
    EXPECT_TRUE(anna.getSetup().mPosition.positionEquals(start + Ogre::Vector3(0.0f, 0.0f, 100.5f), 1e-3f));
    EXPECT_TRUE(anna.getLinearImpulse().positionEquals(Ogre::Vector3(1.0f, 0.0f, 2.0f), 1e-4f));
}

TEST(MultiPlayerModeTest, AGuestTakesTheHostsComputerCarStatesOnlyWithOneForEachCar)
{
    NetRace net(Role::Guest);
    net.race()->prepareDataForSession(net.session({"frantic", "frantic"}));
    const std::vector<KWMultiplayerCar*> cars = net.race()->computers();
    ASSERT_EQ(2u, cars.size());
    std::vector<MultiplayerSessionData> records(2);
    for(size_t i = 0; i < 2; ++i)
    {
        // Both records share stamp 10 and the cars' own positions, so only the velocities differ:
        // 5 and 6 on z.
        records[i].timestamp = 10;
        records[i].position = cars[i]->getSetup().mPosition;
        records[i].velocity = Ogre::Vector3(0.0f, 0.0f, 5.0f + static_cast<float>(i));
    }
    // One record for two computer cars is refused whole, so car 0 keeps a zero impulse.
    net.race()->onSessionUpdate({}, {records[0]}, false);
    EXPECT_TRUE(cars[0]->getLinearImpulse().positionEquals(Ogre::Vector3::ZERO)) << "one record for two cars";
    // With the third argument true, even a full set of records moves no car.
    net.race()->onSessionUpdate({}, records, true);
    EXPECT_TRUE(cars[0]->getLinearImpulse().positionEquals(Ogre::Vector3::ZERO)) << "the host moves its own";
    // With one record per car and the flag false, each car takes its own velocity, 5 and 6.
    net.race()->onSessionUpdate({}, records, false);
    for(size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(5.0f + static_cast<float>(i), cars[i]->getLinearImpulse().z, 1e-4f) << i;
}

TEST(MultiPlayerModeTest, ComputerCarsDriveOnPastTheLastLapAndBrokenStatesAreLoggedBounded)
{
    LogCapture log;
    NetRace net(Role::Guest, 1);
    net.race()->prepareDataForSession(net.session({"frantic"}));
    KWMultiplayerCar& car = *net.race()->computers().at(0);
    const Ogre::Vector3 start = car.getSetup().mPosition;
    // Each record puts the car x units off its start, at the car's start orientation.
    const auto update = [&](uint64_t stamp, uint32_t lap, float x) {
        MultiplayerSessionData record;
        record.timestamp = stamp;
        record.position = start + Ogre::Vector3(x, 0.0f, 0.0f);
        record.rotation = car.getSetup().mOrientation;
        record.lap = lap;
        net.race()->onSessionUpdate({}, {record}, false);
    };

    // A race of one lap: the host's computer car finished and drives on while humans race.
    update(100, 2, 1.0f);
    update(200, 3, 20.0f);
    update(300, 7, 0.0f);
    EXPECT_EQ(7u, car.getCurrentLap());
    EXPECT_TRUE(car.getSetup().mPosition.positionEquals(start, 1e-3f)) << "moved by the later states";
    EXPECT_EQ(0u, car.getDroppedStates());

    // A lap no race reaches, again and again: one line, naming the car.
    for(uint64_t stamp = 400; stamp < 500; ++stamp)
        update(stamp, KWMultiplayerCar::MaxLap + 1, 0.0f);
    // Stamps 400 to 499 make 100 dropped states. The lap stays at the 7 of the last state taken.
    EXPECT_EQ(100u, car.getDroppedStates());
    EXPECT_EQ(7u, car.getCurrentLap());
    // MaxLap + 1 shows as lap 1001 in the one logged line, which names computer car 0 and the
    // race's single lap.
    EXPECT_EQ(1u, log.count("[CRITICAL]: [MultiPlayerMode::onSessionUpdate]: a car state of computer car 0 was dropped: "
                            "lap 1001 of a race of 1"));
    // A hundred drops, yet only one logged line.
    EXPECT_EQ(1u, log.count("was dropped"));
}

TEST(MultiPlayerModeTest, WeaponsAndNitroRideOnTheSendersNextNewerState)
{
    NetRace net(Role::Guest);
    net.race()->prepareDataForSession(net.session({}));
    KWMultiplayerCar& anna = *net.state().getMultiplayerCarHuman("anna");
    const Ogre::Vector3 start = anna.getSetup().mPosition;
    const auto update = [&](uint64_t stamp, const Ogre::Vector3& offset) {
        MultiplayerSessionData record;
        record.timestamp = stamp;
        record.position = start + offset;
        record.rotation = anna.getSetup().mOrientation;
        net.race()->onSessionUpdate({{"anna", record}}, {}, false);
    };
    using Type = MultiplayerLobbyData;
    // Two burn marks from anna and a bomb mark from mallory, who is not in the session. Each code
    // travels in the message's totalTime.
    net.race()->onLobbyMessage("anna", lobbyMessage(Type::RemoteCheat, MultiPlayerMode::BurnCode));
    net.race()->onLobbyMessage("anna", lobbyMessage(Type::RemoteCheat, MultiPlayerMode::BurnCode));
    net.race()->onLobbyMessage("mallory", lobbyMessage(Type::RemoteCheat, MultiPlayerMode::BombCode));
    // The second record has the same stamp and is ignored, so the car stands at the first record's
    // offset of 1.
    update(20, {1.0f, 0.0f, 0.0f});
    update(20, {2.0f, 0.0f, 0.0f});
    // Both marks were taken up by the one newer state, and they gave one fireball.
    EXPECT_EQ(1u, net.race()->weapons().getBurns().countActive()) << "two marks before one state: one fireball";
    EXPECT_EQ(0u, net.race()->weapons().getBombs().countActive()) << "nobody of the race dropped a bomb";
    EXPECT_TRUE(anna.getSetup().mPosition.positionEquals(start + Ogre::Vector3(1.0f, 0.0f, 0.0f), 1e-3f))
        << "put where it fired, however near";

    net.race()->onLobbyMessage("anna", lobbyMessage(Type::RemoteCheat, MultiPlayerMode::NitroCode));
    // A nitro mark alone changes nothing until the sender's next newer state.
    EXPECT_FALSE(anna.getPhysicsVehicle()->mNitro);
    update(30, {0.0f, 0.0f, 2.0f});
    EXPECT_TRUE(anna.getPhysicsVehicle()->mNitro);
    EXPECT_TRUE(anna.getSetup().mPosition.positionEquals(start + Ogre::Vector3(0.0f, 0.0f, 2.0f), 1e-3f));
}

TEST(MultiPlayerModeTest, TheRaceEndsOnceEveryRemoteHumanStillInItHasFinished)
{
    NetRace net(Role::Host, 2);
    GameState& state = net.state();
    TestNetRace& race = *net.race();
    race.prepareDataForSession(net.session({}));
    
    // Messages that claim a finish the race cannot have had.
    race.onLobbyMessage("mallory", finish(10.0f));
    race.onLobbyMessage("anna", finish(10.0f));
    race.onLobbyMessage("bob", finish(-1.0f));
    EXPECT_TRUE(race.lines().empty());

    net.fixture.startLaps();
    // Laps of 40 and 35 end the two-lap race: a total of 75 s, shown as 01:15.00, and a best lap
    // of 35.
    net.fixture.lap(40.0f);
    net.fixture.lap(35.0f);
    EXPECT_TRUE(race.shows("Final lap finished: [01:15.00]"));
    // Bob is told, through the lobby.
    ASSERT_TRUE(NetRace::pollUntil([&] { return net.guestEvents.has("message from anna"); }, *net.guest));
    const MultiplayerLobbyData sent = net.guestEvents.lobbyMessages.back().second;
    EXPECT_EQ(MultiplayerLobbyData::PlayerFinished, sent.type);
    EXPECT_FLOAT_EQ(75.0f, sent.totalTime);
    EXPECT_FLOAT_EQ(35.0f, sent.bestTime);
    EXPECT_FALSE(state.mRaceFinished) << "bob and carl still race";

    // Bob's 65 s beats the player's 75, which later puts the player second.
    race.onLobbyMessage("bob", finish(65.0f, 30.0f));
    EXPECT_TRUE(race.shows("Race finished by [bob]: 01:05.00"));
    EXPECT_FALSE(state.mRaceFinished) << "carl still races";
    // Carl leaves instead of finishing. With bob finished, nobody is left, so the race ends on
    // this quit.
    race.onPlayerQuitSession("carl", false);
    EXPECT_TRUE(race.shows("Player quit session: [carl]"));
    ASSERT_TRUE(state.mRaceFinished) << "nobody left to wait for";
    EXPECT_TRUE(race.shows("Race finished: [01:15.00]"));
    EXPECT_EQ(2u, race.display().getFinishPosition()) << "bob was faster";
    EXPECT_FALSE(state.getPlayerCar().mCameraAttached);
    EXPECT_EQ(nullptr, state.getMultiplayerCarHuman("carl")) << "carl's car left the race";
    // Carl's car is gone: 1 player + 3 computer cars + bob = 5.
    EXPECT_EQ(1u + 3u + 1u, race.getLapController().getCarCount()) << "the player, 3 computer cars and bob";

    // Later finishes are shown but decide nothing again.
    race.onLobbyMessage("carl", finish(50.0f));
    EXPECT_TRUE(race.shows("Race finished by [carl]: 00:50.00"));
    EXPECT_EQ(2u, race.display().getFinishPosition());
}

TEST(MultiPlayerModeTest, ARemoteBestLapReachesTheHiscoreTableOnlyWithACleanName)
{
    NetRace net(Role::Host);
    MultiplayerSessionStartInfo info = net.session({});
    // Two session names, one holding a comma.
    info.humanNames = {"anna", "b,ob", "bob"};
    net.race()->prepareDataForSession(info);
    // The track's list of record holders in the hiscore table.
    const auto table = [&] { return net.state().getSTRHiscores().getArrayValue("desert track parameters", "names"); };
    const std::vector<std::string> before = table();

    // The finish of "b,ob" is shown, but its best lap stays out of the table.
    net.race()->onLobbyMessage("b,ob", finish(90.0f, 1.0f));
    EXPECT_TRUE(net.race()->shows("Race finished by [b,ob]: 01:30.00")) << "the finish counts";
    EXPECT_EQ(before, table()) << "a name that would split the table's lists stays out of it";
    // An infinite best lap from a clean name is kept out too.
    net.race()->onLobbyMessage("bob", finish(90.0f, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(before, table());

    // A finite best lap of 1 s from "bob" becomes the track record, and the first name in the
    // list.
    net.race()->onLobbyMessage("bob", finish(90.0f, 1.0f));
    EXPECT_TRUE(net.race()->shows("Track record updated: [00:01.00] by bob"));
    ASSERT_FALSE(table().empty());
    EXPECT_EQ("bob", table().front());
}

TEST(MultiPlayerModeTest, ComputerCarsFinishThroughTheHostsMessages)
{
    LogCapture log;
    NetRace net(Role::Host, 1);
    GameState& state = net.state();
    TestNetRace& race = *net.race();
    race.prepareDataForSession(net.session({"frantic", "frantic", "frantic"}));
    // A guest sending AIFinished to the host shows nothing. Only the host's own computer cars
    // finish.
    race.onLobbyMessage("bob", lobbyMessage(MultiplayerLobbyData::AIFinished, 20.0f));
    EXPECT_TRUE(race.lines().empty()) << "only the host drives computer cars";

    // Computer car 1 crosses the line: its finish goes to the whole room, the host included.
    KWAICar& car = state.getAICar(1);
    // On the host each computer car has a lap listener. The fixture drives that car's laps through
    // it.
    LapUtils::Events* listener = car.getLapUtils().mListener;
    ASSERT_NE(nullptr, listener);
    net.fixture.startLaps(car.getLapUtils(), listener);
    // Car 1 finishes its one lap in 42 s. The line appears only once the message has come back
    // from the lobby, so physics steps are needed.
    net.fixture.lap(car.getLapUtils(), 42.0f);
    ASSERT_TRUE(net.stepUntil([&] { return race.shows("Race finished by AI: 00:42.00"); }));
    ASSERT_TRUE(NetRace::pollUntil([&] { return net.guestEvents.has("message from anna"); }, *net.guest));
    EXPECT_EQ(MultiplayerLobbyData::AIFinished, net.guestEvents.lobbyMessages.back().second.type);
    EXPECT_FLOAT_EQ(42.0f, net.guestEvents.lobbyMessages.back().second.totalTime);
    // The guest's log shows the message as sent: an empty character name, a total of 42 and a best
    // time of 0.
    EXPECT_TRUE(log.contains("[MultiplayerControllerSlave::onMessage]: message "
                             "[{\"bestTime\":0.0,\"characterName\":\"\",\"totalTime\":42.0,\"type\":2}]"))
        << "a computer car's finish names no character";

    // Computer cars place the player, but the race does not wait for them.
    net.fixture.startLaps();
    // The player's 50 s trails the computer car's 42. Bob finishes at 60 and carl quits, so the
    // race ends without the other two computer cars, with the player second.
    net.fixture.lap(50.0f);
    race.onLobbyMessage("bob", finish(60.0f));
    race.onPlayerQuitSession("carl", false);
    ASSERT_TRUE(state.mRaceFinished);
    EXPECT_EQ(2u, race.display().getFinishPosition());
}

TEST(MultiPlayerModeTest, PlayersWhoLeaveTakeTheirCarsWithThem)
{
    const struct
    {
        // The case names who leaves, whether as host, which other humans stay, how many computer
        // cars remain, and the line shown.
        const char* name;
        std::string quitter;
        bool host;
        std::vector<std::string> remaining;
        size_t computers;
        std::string line;
    } cases[] = {
        {"a guest", "carl", false, {"anna"}, 2, "Player quit session: [carl]"},
        {"the host, who drove the computer cars", "anna", true, {"carl"}, 0, "Host player quit session: [anna]"},
        {"our own session", "bob", false, {}, 0, "Player quit session: [bob]"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case runs as bob, a guest, in a one-lap race with two of the host's computer cars.
        NetRace net(Role::Guest, 1);
        GameState& state = net.state();
        TestNetRace& race = *net.race();
        race.prepareDataForSession(net.session({"frantic", "frantic"}));
        // Null for bob, the local player, who has no remote car. The physics check below is
        // skipped then.
        KWMultiplayerCar* quitter = state.getMultiplayerCarHuman(c.quitter);
        net.fixture.startLaps();
        // The local player has finished its one lap, so the race waits only on the others.
        net.fixture.lap(50.0f);

        race.onPlayerQuitSession(c.quitter, c.host);
        EXPECT_TRUE(race.shows(c.line));
        // The named player's car is gone from the list. When the host quits, the computer cars it
        // drove leave too.
        EXPECT_EQ(c.remaining, state.getMultiplayerCarHumanNames());
        EXPECT_EQ(c.computers, race.computers().size());
        if(quitter)
        {
            EXPECT_EQ(nullptr, quitter->getPhysicsVehicle());
        }
        // One local player plus the remaining humans and computer cars, e.g. 1 + 1 + 2 = 4 when
        // carl quits.
        EXPECT_EQ(1 + c.remaining.size() + c.computers, race.getLapController().getCarCount());
        // The race waits only for those still in it.
        EXPECT_EQ(c.remaining.empty(), state.mRaceFinished);
        for(const std::string& name : c.remaining)
            race.onLobbyMessage(name, finish(70.0f));
        EXPECT_TRUE(state.mRaceFinished);
        // Thirty physics steps after the cars have gone, so the race keeps running without them.
        for(unsigned step = 0; step < 30; ++step)
            race.world().timeStepOnce(state);
    }
}

// The session host merges each player's latest state into the updates it
// sends, and the network may deliver one behind a Quit sent after it: the
// quitter's car, or with the host the computer cars it drove, have left the
// race by then. Such a state is late, not broken: the race goes on and the log
// holds no critical line, only a count when the session ends.
TEST(MultiPlayerModeTest, AStateThatComesAfterItsPlayerQuitIsDroppedQuietly)
{
    const struct
    {
        const char* name;
        std::string quitter;
        bool host;
        unsigned late;   // the quitter's car state, and the host's computer cars
    } cases[] = {
        {"the host quits", "anna", true, 2},
        {"a guest quits", "carl", false, 1},
    };
    const MultiplayerCatalogue catalogue{{"desert track"}, characterIds()};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingEvents events;
        // A controller without a network, built for bob. The room is set by hand, and updates and
        // quits are fed straight into its handlers.
        auto bob = std::make_shared<StandInController<MultiplayerControllerSlave>>(&events, "bob", catalogue);
        bob->room.host = "anna";
        bob->room.players = {"anna", "bob", "carl"};
        RaceWorld::Fixture<TestNetRace> fixture(RaceMultiplayer, {}, "", [&bob](const ModeContext& context) {
            return std::make_unique<TestNetRace>(context, bob);
        });
        LogCapture log;
        GameState& state = fixture.state;
        TestNetRace& race = *fixture.race;
        state.mIsHost = false;
        state.mLapsCount = 1;
        race.initData(nullptr);
        race.initCamera();
        bob->setEvents(&events);
        // The session start is written as the host would send it: three players with characters,
        // two computer cars and the desert track.
        bob->start(MultiplayerController::fillSessionStartData(
            {{"anna", characterIds()[1]}, {"bob", characterIds()[2]}, {"carl", characterIds()[3]}},
            {"frantic", "frantic"}, "desert track", 1, 1));
        ASSERT_TRUE(bob->isInSession());
        ASSERT_EQ(1u, events.starts.size());
        // The race is prepared from the start info the controller reported. Only then does it
        // become the controller's listener.
        race.prepareDataForSession(events.starts[0]);
        bob->setEvents(&race);
        ASSERT_EQ(2u, race.computers().size());
        ASSERT_EQ(2u, race.humans().size());

        // Every car's state, stamped; each car a little off where it stands.
        const auto update = [&](uint64_t stamp, float speed) {
            const auto at = [&](const KWBaseCar& car) {
                MultiplayerSessionData record;
                record.position = car.getSetup().mPosition;
                record.rotation = car.getSetup().mOrientation;
                record.velocity = Ogre::Vector3(0.0f, 0.0f, speed);
                return record;
            };
            std::map<std::string, lobbynet::PlayerData> players;
            for(const char* name : {"anna", "carl"})
            {
                const KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
                // A player who has left still gets a default record, as the host may keep merging
                // one in.
                const MultiplayerSessionData record = car ? at(*car) : MultiplayerSessionData();
                players[name].data = MultiplayerController::fillDataPacket(record, stamp);
            }
            std::vector<MultiplayerSessionData> computers;
            for(const KWMultiplayerCar* car : race.computers())
                computers.push_back(at(*car));
            // With the host gone no computer cars remain, yet two default records still travel as
            // shared data, as a host's last update could.
            if(computers.empty())
                computers.resize(2);
            lobbynet::PlayerData shared;
            shared.data = MultiplayerController::fillSharedData(computers, stamp);
            bob->onUpdate(nullptr, players, shared);
        };
        log.clear();
        update(100, 3.0f);
        for(const KWMultiplayerCar* car : race.humans())
            EXPECT_NEAR(3.0f, car->getLinearImpulse().z, 1e-3f) << "every car takes its state";
        for(const KWMultiplayerCar* car : race.computers())
            EXPECT_NEAR(3.0f, car->getLinearImpulse().z, 1e-3f);

        bob->onQuit(nullptr, c.quitter, false);
        EXPECT_TRUE(race.shows((c.host ? "Host player quit session: [" : "Player quit session: [") + c.quitter + "]"));
        // Two updates after the quit: each brings `late` states for cars that are gone.
        update(200, 6.0f);
        update(300, 9.0f);
        EXPECT_EQ(0u, log.criticalCount()) << log.lines().back();
        // The host quitting leaves anna's state and the shared computer states late in each
        // update, 2 × 2 = 4. Carl quitting leaves only his own, 2 × 1 = 2.
        EXPECT_EQ(2u * c.late, bob->getLateStates());
        EXPECT_EQ(nullptr, state.getMultiplayerCarHuman(c.quitter));
        EXPECT_EQ(c.host ? 0u : 2u, race.computers().size());
        for(const KWMultiplayerCar* car : race.humans())
            EXPECT_NEAR(9.0f, car->getLinearImpulse().z, 1e-3f) << "the others race on";
        for(unsigned step = 0; step < 30; ++step)
            race.world().timeStepOnce(state);
        EXPECT_FALSE(state.mRaceFinished);

        // A state broken in itself, from a player still in the race, is still one.
        std::map<std::string, lobbynet::PlayerData> broken;
        // An array where a packet is due, from a player still in the race. It is refused as the
        // packet test refuses it, and logged as critical.
        broken[c.host ? "carl" : "anna"].data = "[1]";
        bob->onUpdate(nullptr, broken, {});
        EXPECT_EQ(1u, log.count("[CRITICAL]: [MultiplayerController::onUpdate]: a car state of ["));

        // The race stops listening before the session is cleared, and the late count is logged as
        // it is cleared.
        bob->setEvents(nullptr);
        bob->clearSession();
        EXPECT_EQ(1u, log.count("[MultiplayerController::clearSession]: " + std::to_string(2 * c.late) +
                                " late car states of players who had quit the session dropped"));
    }
}

// The room closes with its host, and finishes travel through the room: a guest
// who races on must not wait for finishes that can no longer arrive.
TEST(MultiPlayerModeTest, ARoomLostInTheRaceLeavesItWaitingForNobodyButThePlayer)
{
    NetRace net(Role::Guest, 1);
    GameState& state = net.state();
    TestNetRace& race = *net.race();
    race.prepareDataForSession(net.session({}));
    net.fixture.startLaps();

    // With the host gone from the lobby, its room closes under the racing guest.
    net.host->clearLobby();   // the host's game leaves the lobby
    ASSERT_TRUE(net.stepUntil([&] { return !net.guest->isInLobbyRoom(); }));
    // One more step so the room-closed line reaches the display.
    race.world().timeStepOnce(state);
    EXPECT_TRUE(race.shows("Room closed: [anna]"));
    EXPECT_TRUE(net.guest->wasRoomClosed());
    EXPECT_FALSE(state.mRaceFinished) << "the player still races";

    // The finish cannot be sent. The "final lap" line stays away, yet the race ends, since no
    // other finish can arrive.
    net.fixture.lap(40.0f);
    EXPECT_TRUE(race.shows("Error sending finish data!!!")) << "nobody heard of the finish";
    EXPECT_FALSE(race.shows("Final lap finished: [00:40.00]"));
    EXPECT_TRUE(state.mRaceFinished) << "nobody's finish can arrive any more";
}

// The lobby drops the game's connection (or a router forgets it, or the lobby
// took nothing for 10 s) while the race session goes on: the room is lost as
// surely as when its host closes it, though the lobby client still names it.
TEST(MultiPlayerModeTest, ALostLobbyConnectionIsALostRoomAndTheFinishIsNotClaimedSent)
{
    for(const bool finishFirst : {false, true})
    {
        SCOPED_TRACE(finishFirst ? "finished before the loss was seen" : "the loss seen before the finish");
        NetRace net(Role::Guest, 1);
        GameState& state = net.state();
        TestNetRace& race = *net.race();
        race.prepareDataForSession(net.session({}));
        net.fixture.startLaps();

        // The lobby is killed outright, so its connections end without a goodbye.
        net.server.stop(SIGKILL, 30000);   // gone, and its connections with it
        if(!finishFirst)
        {
            // Unlike a closed room, the loss shows only as a broken connection, and the guest is
            // no longer in the room.
            ASSERT_TRUE(net.stepUntil([&] { return !net.guest->isLobbyConnected(); }));
            EXPECT_FALSE(net.guest->isInLobbyRoom());
            EXPECT_FALSE(state.mRaceFinished) << "the player still races";
        }
        net.fixture.lap(40.0f);
        // Whether or not the loss was already seen, the player's own finish ends the race.
        ASSERT_TRUE(net.stepUntil([&] { return state.mRaceFinished; })) << "the race ends with the player's finish";
        EXPECT_TRUE(race.shows("Error sending finish data!!!"));
        EXPECT_FALSE(race.shows("Final lap finished: [00:40.00]"));
        EXPECT_TRUE(race.shows("Race finished: [00:40.00]"));
        EXPECT_NE(nullptr, state.getMultiplayerCarHuman("anna")) << "the session still moves the others' cars";
    }
}

// Finishes travel through the room: a player out of it (its game left the
// lobby, or was sent out) can no longer send one, and nobody waits for it. Its
// car stays in the race, moved by the session.
TEST(MultiPlayerModeTest, APlayerOutOfTheRoomIsNotWaitedForButRacesOn)
{
    const struct
    {
        const char* name;
        std::function<void(NetRace&)> out;
        const char* line;
    } cases[] = {
        {"bob's game leaves the lobby", [](NetRace& net) { net.guest->clearLobby(); }, "Player left lobby: [bob]"},
        {"bob is sent out", [](NetRace& net) { net.race()->onPlayerEjected("bob"); }, "Player ejected: [bob]"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Anna hosts. Carl quits first, so only bob is left to wait for.
        NetRace net(Role::Host, 1);
        GameState& state = net.state();
        TestNetRace& race = *net.race();
        race.prepareDataForSession(net.session({}));
        net.fixture.startLaps();
        race.onPlayerQuitSession("carl", false);

        c.out(net);
        // Both ways out arrive through the race's own steps, each with its own line.
        ASSERT_TRUE(net.stepUntil([&] { return race.shows(c.line); }));
        EXPECT_FALSE(state.mRaceFinished) << "the player still races";
        // The player's finish reaches the room, and with bob out of it nobody is waited for.
        net.fixture.lap(40.0f);
        EXPECT_TRUE(race.shows("Final lap finished: [00:40.00]")) << "the room heard it";
        EXPECT_TRUE(state.mRaceFinished) << "nobody left to wait for";
        EXPECT_EQ(1u, race.display().getFinishPosition());
        ASSERT_NE(nullptr, state.getMultiplayerCarHuman("bob"));
        EXPECT_NE(nullptr, state.getMultiplayerCarHuman("bob")->getPhysicsVehicle()) << "bob's car races on";
        // Bob's car stays and carl's is gone: the player, bob and 3 computer cars.
        EXPECT_EQ(2u + 3u, race.getLapController().getCarCount()) << "the player, bob and 3 computer cars";
    }
}

// Every Message a member sends reaches the others' logs: at most a line a
// second from each (and the screen shows every line).
TEST(MultiPlayerModeTest, AnotherPlayersMessagesReachTheLogAtMostOnceASecond)
{
    LogCapture log;
    NetRace net(Role::Guest, 1);
    TestNetRace& race = *net.race();
    race.prepareDataForSession(net.session({}));
    const Clock::time_point start = Clock::now();
    MultiplayerLobbyData chat;
    // Sixteen messages, all within the lobby's budget of 20 a second. Only the last reads "bye".
    for(int i = 0; i < 16; ++i)   // inside the lobby's budget of 20 a second
    {
        chat.playerMessage = i < 15 ? "hello" : "bye";
        EXPECT_TRUE(net.host->sendLobbyMessage(chat, false, 1));
    }
    // Once "bye" shows, every earlier message has arrived too.
    ASSERT_TRUE(net.stepUntil([&] { return race.shows("anna: bye"); }));
    EXPECT_TRUE(race.shows("anna: hello"));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    // At most one line a second from anna, plus two: e.g. a run of 3 whole seconds allows 5 lines
    // in each log.
    const size_t most = 2 + static_cast<size_t>(seconds);
    // Both the controller's receive log and the display's log must be bounded.
    for(const char* line : {"[MultiplayerControllerSlave::onMessage]: message [", "[UIRace::addMiscPanelText]: anna: "})
    {
        EXPECT_GE(log.count(line), 1u) << line;
        EXPECT_LE(log.count(line), most) << line << " in " << seconds << " s";
    }
}

TEST(MultiPlayerModeTest, TheChatLineSendsToTheRoomAndShowsTheLineWhenItComesBack)
{
    NetRace net(Role::Host);
    TestNetRace& race = *net.race();
    race.prepareDataForSession(net.session({}));
    using Key = MyGUI::KeyCode;
    // Each character is sent as a key-up carrying that character. The key code itself is the same
    // for all.
    const auto type = [&](const std::wstring& text) {
        for(wchar_t c : text)
            race.keyUp(Key::A, c);
    };

    EXPECT_FALSE(race.chat().isShown()) << "hidden until Tab";
    type(L"x");
    race.keyUp(Key::Return, 0);
    EXPECT_TRUE(race.chat().getText().empty()) << "keys of a hidden line change nothing";

    // Tab shows the line. A second Tab hides it with "old" typed, and a third shows it again,
    // emptied.
    race.tabPressed();
    ASSERT_TRUE(race.chat().isShown());
    type(L"old");
    race.tabPressed();
    EXPECT_FALSE(race.chat().isShown());
    race.tabPressed();
    EXPECT_TRUE(race.chat().getText().empty()) << "Tab opens the line empty";

    race.keyUp(Key::Return, 0);
    EXPECT_TRUE(race.chat().isShown()) << "an empty line sends nothing and stays open";
    // Chat is text, not a name: commas, brackets and "=" stay.
    type(L"hi, bob = [1]");
    // Numpad Enter sends like Return. The line is cleared and stays open.
    race.keyUp(Key::NumpadEnter, 0);
    EXPECT_TRUE(race.chat().getText().empty());
    EXPECT_TRUE(race.chat().isShown());
    // The sender's line is shown only when it comes back through the lobby, not when typed.
    ASSERT_TRUE(net.stepUntil([&] { return race.shows("anna: hi, bob = [1]"); })) << "the sender's own line comes back";
    EXPECT_EQ(Ogre::ColourValue::Green, race.display().getMessageColour(0));
    ASSERT_TRUE(NetRace::pollUntil([&] { return net.guestEvents.has("message from anna"); }, *net.guest));
    const MultiplayerLobbyData& heard = net.guestEvents.lobbyMessages.back().second;
    // Chat travels as a RoomState message with the text, not ready, and the player's character.
    EXPECT_EQ(MultiplayerLobbyData::RoomState, heard.type);
    EXPECT_EQ("hi, bob = [1]", heard.playerMessage);
    EXPECT_FALSE(heard.isReady);
    EXPECT_EQ(net.state().getPlayerCar().getCharacterName(), heard.characterName);
    EXPECT_EQ(1u, net.guestEvents.count("message from anna")) << "one Return, one line";

    type(std::wstring(60, L'z'));
    // Sixty characters typed, but the line holds no more than MaxCharacters.
    EXPECT_EQ(UIRaceMulti::MaxCharacters, race.chat().getText().length_Characters());
}

TEST(MultiPlayerModeTest, TheStartWaitsForTheSessionsStartDelayAndThePingIsShown)
{
    // Each race runs with the host's controller, and then with none.
    for(const Role role : {Role::Host, Role::None})
    {
        SCOPED_TRACE(role == Role::Host ? "with a controller" : "alone");
        NetRace net(role);
        GameState& state = net.state();
        net.race()->prepareDataForSession(net.session({}));
        net.fixture.clock.advance(20000);
        // After the clock runs 20000 on, only the race without a controller has started. The
        // host's race waits for the session's start delay and shows the ping.
        net.race()->frameRenderingQueued(Ogre::FrameEvent{});
        EXPECT_EQ(role == Role::None, state.mRaceStarted) << "held until the session's start delay";
        EXPECT_EQ(role == Role::Host, net.race()->display().isMiscTextShown());
        if(role == Role::None)
            continue;
        const std::string ping = net.race()->display().getMiscText();
        // Everything after the '/' must read "/0" before a session has run.
        EXPECT_EQ("/0", ping.substr(ping.find('/'))) << ping << ": no session, no session ping";

        // Once the start delay has passed and the clock has run 8500 more, the race starts and the
        // remote cars are enabled with it.
        net.host->setStartDelayPassed(true);
        net.fixture.clock.advance(8500);
        net.race()->frameRenderingQueued(Ogre::FrameEvent{});
        EXPECT_TRUE(state.mRaceStarted);
        for(KWMultiplayerCar* car : net.race()->humans())
            EXPECT_TRUE(car->getPhysicsVehicle()->isEnabled()) << "remote cars start with the lights";
    }
}

TEST(MultiPlayerModeTest, ARaceAloneFinishesByItselfAndTheModeLetsGoOfItsController)
{
    {
        NetRace net(Role::None, 1);
        net.race()->prepareDataForSession(net.session({}));
        // With bob and carl gone and no controller, the player's finish alone ends the race. The
        // finish is shown as sent, since nothing failed.
        net.race()->onPlayerQuitSession("bob", false);
        net.race()->onPlayerQuitSession("carl", false);
        net.fixture.startLaps();
        net.fixture.lap(30.0f);
        EXPECT_TRUE(net.race()->shows("Final lap finished: [00:30.00]")) << "nobody to tell, nothing failed";
        EXPECT_TRUE(net.state().mRaceFinished);
        EXPECT_EQ(1u, net.race()->display().getFinishPosition());
    }
    NetRace net(Role::Host);
    EXPECT_EQ(net.race(), net.host->getEvents());
    // The race is cleared, recorded as cleared in the fixture, and destroyed. The host controller
    // must then have no listener left.
    net.fixture.race->clearData();
    net.fixture.cleared = true;
    net.fixture.race.reset();
    EXPECT_EQ(nullptr, net.host->getEvents()) << "a controller that outlives the race never calls into it";
    net.guest->setEvents(&net.guestEvents);
    {
        // A second race built on the guest controller while the recorder listens. Destroying that
        // race must leave the recorder in place, as it is not the race.
        TestNetRace other(net.fixture.switcher->getContext(), net.guest);
        net.guest->setEvents(&net.guestEvents);
    }
    EXPECT_EQ(&net.guestEvents, net.guest->getEvents()) << "another listener stays";
}
