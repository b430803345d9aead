// What waits for one lobby connection, on a driven clock: which messages go
// when too much waits, and when a client counts as not reading.
#include "SendQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
    constexpr ClientId Own = 0;
    constexpr ClientId Ann = 1;
    constexpr ClientId Bob = 2;

    // How many of each sender's messages wait, and the text of the oldest of each.
    struct Contents
    {
        std::map<ClientId, size_t> counts;
        std::map<ClientId, std::string> oldest;
    };

    Contents drain(SendQueue& queue)
    {
        Contents contents;
        while(!queue.empty())
        {
            const std::string text = queue.take();
            queue.written(0);
            const ClientId from = static_cast<ClientId>(text[0] - '0');
            if(contents.counts[from]++ == 0)
                contents.oldest[from] = text;
        }
        return contents;
    }

    std::string message(ClientId from, int n) { return std::to_string(from) + ":" + std::to_string(n); }
}

TEST(SendQueueTest, PastTheCapTheBusiestMembersOldestGoAndTheRoomsOwnStay)
{
    SendQueue queue;
    size_t dropped = 0;
    for(int i = 0; i < 90; ++i)
        dropped += queue.push(message(Ann, i), Ann, 0).dropped;
    for(int i = 0; i < 30; ++i)
    {
        dropped += queue.push(message(Own, i), Own, 0).dropped;
        dropped += queue.push(message(Bob, i), Bob, 0).dropped;
    }
    EXPECT_EQ(queue.size(), SendQueue::MaxMessages);
    EXPECT_EQ(dropped, 90u + 60u - SendQueue::MaxMessages);
    const Contents contents = drain(queue);
    EXPECT_EQ(contents.counts.at(Own), 30u) << "the room's own messages are never dropped";
    EXPECT_EQ(contents.counts.at(Bob), 30u) << "the quieter member loses nothing";
    EXPECT_EQ(contents.counts.at(Ann), 40u);
    EXPECT_EQ(contents.oldest.at(Ann), message(Ann, 50)) << "the oldest went first";
}

TEST(SendQueueTest, BytesCountTooAndOnlyTheRoomsOwnPastTheCeilingOverflow)
{
    SendQueue queue;
    const std::string big(16 * 1024, 'x');
    for(int i = 0; i < 100; ++i)
        queue.push(std::to_string(Ann) + big, Ann, 0);
    EXPECT_LE(queue.bytes(), SendQueue::MaxBytes);
    EXPECT_LT(queue.size(), SendQueue::MaxMessages);

    SendQueue own;
    SendQueue::Pushed pushed;
    for(size_t i = 0; i < SendQueue::MaxOwnMessages; ++i)
        pushed = own.push(message(Own, 1), Own, 0);
    EXPECT_FALSE(pushed.overflow);
    EXPECT_EQ(own.size(), SendQueue::MaxOwnMessages);
    EXPECT_TRUE(own.push(message(Own, 1), Own, 0).overflow);
}

TEST(SendQueueTest, StalledOnlyWhenMessagesWaitAndTheSocketTookNothingForThirtySeconds)
{
    SendQueue queue;
    EXPECT_FALSE(queue.stalled(100000)) << "nothing waits";
    queue.push("a", Own, 1000);
    queue.push("b", Own, 2000);
    EXPECT_FALSE(queue.stalled(1000 + SendQueue::StallMs - 1));
    EXPECT_TRUE(queue.stalled(1000 + SendQueue::StallMs));
    // Being written is still waiting; each message the socket takes is progress.
    queue.take();
    queue.written(20000);
    queue.take();
    EXPECT_FALSE(queue.stalled(20000 + SendQueue::StallMs - 1));
    EXPECT_TRUE(queue.stalled(20000 + SendQueue::StallMs));
    queue.written(60000);
    EXPECT_FALSE(queue.stalled(200000));
    // A queue that was idle waits from its next message on.
    queue.push("c", Own, 300000);
    EXPECT_FALSE(queue.stalled(300000 + SendQueue::StallMs - 1));
}
