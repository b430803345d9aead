// The emulated bad network on a driven clock: how much it loses, how long it
// holds, and that a seed repeats a run.
#include "NetEmulator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // The payload is n in decimal, so a released datagram's admission index comes back with stoi;
    // the address and port are fixed and play no part.
    NetEmulator::Datagram numbered(int n)
    {
        return {asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 9000),
                std::make_shared<const std::string>(std::to_string(n)), false};
    }

    // Which of `count` datagrams admitted at one moment were lost.
    std::vector<bool> losses(const NetEmOptions& options, int count)
    {
        NetEmulator emulator(options);
        std::vector<bool> lost;
        for(int i = 0; i < count; ++i)
        {
            // admit returning false marks a loss; releasing at time 0 after each admit keeps held
            // datagrams from piling up when there is no delay.
            lost.push_back(!emulator.admit(numbered(i), 0));
            emulator.release(0);
        }
        return lost;
    }
}

TEST(NetEmulator, LosesTheGivenShareAndASeedRepeatsTheRun)
{
    constexpr int count = 20000;
    struct Case
    {
        double loss;
        int atLeast;
        int atMost;
    };
    // With 20000 datagrams, a 0.2 share must drop between 3600 and 4400; a negative share drops
    // nothing, the same as 0.
    for(const Case& c : {Case{0.0, 0, 0}, Case{0.2, count * 18 / 100, count * 22 / 100}, Case{1.0, count, count},
                         Case{-3.0, 0, 0}})
    {
        SCOPED_TRACE(c.loss);
        const std::vector<bool> lost = losses({c.loss, 0, 0, 42}, count);
        const int dropped = static_cast<int>(std::count(lost.begin(), lost.end(), true));
        EXPECT_GE(dropped, c.atLeast);
        EXPECT_LE(dropped, c.atMost);
    }
    // Seed 42 gives the same loss pattern twice, and seed 43 a different one.
    EXPECT_EQ(losses({0.2, 0, 0, 42}, 1000), losses({0.2, 0, 0, 42}, 1000));
    EXPECT_NE(losses({0.2, 0, 0, 42}, 1000), losses({0.2, 0, 0, 43}, 1000));
    EXPECT_FALSE(NetEmulator(NetEmOptions{}).active());
}

TEST(NetEmulator, HoldsEachDatagramForTheDelayPlusJitterAndMayReorderThem)
{
    const unsigned delay = 40;
    const unsigned jitter = 30;
    NetEmulator emulator({0.0, delay, jitter, 7});
    constexpr int count = 2000;
    std::vector<uint64_t> heldFor(count, 0);
    std::vector<int> order;
    // One datagram admitted every millisecond; the clock looks every millisecond.
    for(uint64_t now = 0; order.size() < count && now < count + 1000; ++now)
    {
        if(now < count)
        {
            ASSERT_TRUE(emulator.admit(numbered(static_cast<int>(now)), now));
        }
        for(const NetEmulator::Datagram& d : emulator.release(now))
        {
            const int n = std::stoi(*d.bytes);
            // Datagram n was admitted at time n, so now minus n is how long it was held.
            heldFor[n] = now - static_cast<uint64_t>(n);
            order.push_back(n);
        }
    }
    ASSERT_EQ(order.size(), static_cast<size_t>(count));
    // Both ends of the window, 40 and 40 plus 30, must be reached among the 2000 datagrams.
    EXPECT_EQ(*std::min_element(heldFor.begin(), heldFor.end()), delay);
    EXPECT_EQ(*std::max_element(heldFor.begin(), heldFor.end()), delay + jitter);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "jitter reorders datagrams";
    // Nothing is still held, so there is no next due time.
    EXPECT_FALSE(emulator.nextDueMs());
}

TEST(NetEmulator, HoldsNoMoreThanItsLimit)
{
    NetEmulator emulator({0.0, 1000, 0, 1});
    size_t admitted = 0;
    // All are admitted at time 0 with a 1000 ms delay, so none leave before the ten past the limit
    // arrive and are refused.
    for(size_t i = 0; i < NetEmulator::MaxHeld + 10; ++i)
        admitted += emulator.admit(numbered(static_cast<int>(i)), 0) ? 1 : 0;
    EXPECT_EQ(admitted, NetEmulator::MaxHeld);
    EXPECT_EQ(emulator.nextDueMs(), 1000u);
    EXPECT_EQ(emulator.release(1000).size(), NetEmulator::MaxHeld);
}
