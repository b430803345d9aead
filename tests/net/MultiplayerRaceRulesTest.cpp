// The arithmetic of a networked race: the grid of a session, the correction
// that carries a remote car to its received state, and the results.
#include "net/MultiplayerRaceResults.h"
#include "net/MultiplayerRaceRules.h"

#include <gtest/gtest.h>

#include <cmath>

using Rules = MultiplayerRaceRules;

TEST(MultiplayerRaceRules, ComputerCarsStandFirstThenTheHumansInTheRoomsOrder)
{
    // A computer car's slot is its own index, and humans follow all computer cars: slot = computer
    // cars + the human's index, e.g. 3 + 2 = 5.
    EXPECT_EQ(0u, Rules::aiGridSlot(0));
    EXPECT_EQ(2u, Rules::aiGridSlot(2));
    EXPECT_EQ(3u, Rules::humanGridSlot(3, 0)) << "the first human right behind three computer cars";
    EXPECT_EQ(5u, Rules::humanGridSlot(3, 2));
    EXPECT_EQ(11u, Rules::humanGridSlot(0, 11));
}

// The limit is a Euclidean distance greater than 100. Exactly 100 still corrects smoothly, and
// (60, 60, 60) at about 103.9 jumps even though no single axis passes 100.
TEST(MultiplayerRaceRules, AStateFurtherThanOneHundredAwayMovesTheCarAtOnce)
{
    const Ogre::Vector3 p(10.0f, 0.0f, -20.0f);
    const struct
    {
        Ogre::Vector3 offset;
        bool atOnce;
    } cases[] = {
        {{100.0f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, -100.0f}, false},
        {{100.01f, 0.0f, 0.0f}, true},
        {{60.0f, 60.0f, 60.0f}, true},
        {{0.0f, 0.0f, 0.0f}, false},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.atOnce, Rules::movesAtOnce(p, p + c.offset)) << c.offset;
}

TEST(MultiplayerRaceRules, TheCorrectionMakesUpTheErrorOverOneSendInterval)
{
    MultiplayerSessionData received;
    received.velocity = Ogre::Vector3(1.0f, 2.0f, 3.0f);
    received.angularVelocity = Ogre::Vector3(0.5f, -0.5f, 0.25f);
    const Ogre::Vector3 p(100.0f, 5.0f, 40.0f);

    // 3.5 units over 350 ms is 10 per second, on top of the received momentum.
    received.position = p + Ogre::Vector3(3.5f, -7.0f, 1.75f);
    received.rotation = Ogre::Quaternion::IDENTITY;
    // Gain is 1000 / 350 ≈ 2.857 per second. In x, 3.5 × 2.857 = 10 on top of velocity 1 gives 11.
    // In y, -7 × 2.857 = -20 plus 2 gives -18. The mass 800 does not scale the linear part.
    Rules::Momentum m = Rules::correction(received, p, Ogre::Quaternion::IDENTITY, 800.0f, 350);
    EXPECT_NEAR(11.0f, m.linear.x, 1e-4f);
    EXPECT_NEAR(-18.0f, m.linear.y, 1e-4f);
    EXPECT_NEAR(3.0f - 5.0f, m.linear.z, 1e-4f) << "the momenta's Z points the other way";
    EXPECT_TRUE(m.angular.positionEquals(received.angularVelocity, 1e-5f)) << "no turn to make";

    // A quarter turn about y and one about z still to make: mass times gain times the angle.
    for(const Ogre::Vector3& axis : {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z})
    {
        received.position = p;
        received.rotation = Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI), axis);
        // 500 ms gives gain 2, so a quarter turn adds mass 2 × gain 2 × π/2 to the received
        // angular velocity, with the z component negated.
        m = Rules::correction(received, p, Ogre::Quaternion::IDENTITY, 2.0f, 500);
        const Ogre::Vector3 turn = 2.0f * 2.0f * Ogre::Math::HALF_PI * Ogre::Vector3(axis.x, axis.y, -axis.z);
        EXPECT_TRUE(m.linear.positionEquals(received.velocity, 1e-5f)) << axis;
        EXPECT_TRUE(m.angular.positionEquals(received.angularVelocity + turn, 1e-3f)) << axis << " " << m.angular;
    }
    // Consistent with a gain of 1000 divided by the interval in milliseconds, using 1000 when the
    // interval is 0.
    EXPECT_FLOAT_EQ(1000.0f, Rules::correctionGain(0)) << "an interval of 0 must not divide by zero";
}

TEST(MultiplayerRaceResults, TheRaceEndsWhenThePlayerAndEveryRemoteHumanStillInItHaveFinished)
{
    MultiplayerRaceResults results;
    results.addPlayer("bob");
    results.addPlayer("carl");
    EXPECT_FALSE(results.isOver());
    results.playerFinished("bob", 50.0f);
    EXPECT_FALSE(results.isOver()) << "the local player still races";
    results.localFinished(60.0f);
    EXPECT_FALSE(results.isOver()) << "carl still races";
    EXPECT_TRUE(results.isWaitingFor("carl"));
    results.playerQuit("carl");
    EXPECT_FALSE(results.isWaitingFor("carl"));
    EXPECT_TRUE(results.isOver()) << "a player who left is not waited for";
    // The local player's 60 is behind bob's 50; carl quit before finishing, so he is not ranked.
    EXPECT_EQ(2u, results.localPosition()) << "carl left unranked, bob was faster";

    results.playerQuit("bob");
    EXPECT_EQ(2u, results.localPosition()) << "a finished player keeps its result when it leaves";
    // The time shown is the slowest finished human's, here the local 60.
    EXPECT_FLOAT_EQ(60.0f, results.shownRaceTime());
}

TEST(MultiplayerRaceResults, TheLocalPlacingAmongTheTimesKnown)
{
    const struct
    {
        const char* name;
        float local;
        std::vector<float> players, computers;
        unsigned position;
        float shown;
    } cases[] = {
        {"alone", 61.0f, {}, {}, 1, 61.0f},
        {"an equal time puts the remote player ahead", 61.0f, {61.0f}, {}, 2, 61.0f},
        {"an equal computer car too", 61.0f, {}, {61.0f}, 2, 61.0f},
        {"fastest of all", 40.0f, {50.0f, 45.0f}, {70.0f, 41.0f}, 1, 50.0f},
        {"the slowest human sets the time shown, computer cars do not", 50.0f, {70.0f}, {30.0f, 90.0f}, 2, 70.0f},
        {"behind everybody", 99.0f, {10.0f, 20.0f}, {30.0f}, 4, 99.0f},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MultiplayerRaceResults results;
        for(size_t i = 0; i < c.players.size(); ++i)
        {
            results.addPlayer("p" + std::to_string(i));
            results.playerFinished("p" + std::to_string(i), c.players[i]);
        }
        for(float time : c.computers)
            results.aiFinished(time);
        results.localFinished(c.local);
        EXPECT_TRUE(results.isOver());
        EXPECT_EQ(c.position, results.localPosition());
        EXPECT_FLOAT_EQ(c.shown, results.shownRaceTime());
    }
}
