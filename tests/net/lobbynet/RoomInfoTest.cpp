#include "net/lobbynet/RoomInfo.h"

#include <gtest/gtest.h>

using lobbynet::Json;
using lobbynet::RoomInfo;

namespace
{
    Json room()
    {
        return Json::parse(R"({"name":"r1","host":"ann","description":"d","playersLimit":12,"playersNumber":2,
                               "playersReserved":3,"userParam":"","players":["ann","bob"]})");
    }
}

TEST(RoomInfoTest, AcceptsARoomObjectAndRefusesBrokenOnesWithoutChange)
{
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        bool accepted;
        size_t players;
    };
    const std::vector<Case> cases = {
        {"as sent", [](Json&) {}, true, 2},
        {"players fewer than the number", [](Json& j) { j["playersNumber"] = 3; }, false, 0},
        {"no players list", [](Json& j) { j.erase("players"); j["playersNumber"] = 3; }, true, 0},
        {"players not an array", [](Json& j) { j["players"] = "ann"; }, true, 0},
        {"a player that is not a text", [](Json& j) { j["players"][1] = 7; }, false, 0},
        {"no userParam", [](Json& j) { j.erase("userParam"); }, false, 0},
        {"name not a text", [](Json& j) { j["name"] = 1; }, false, 0},
        {"limit missing", [](Json& j) { j.erase("playersLimit"); }, false, 0},
        {"limit past 32 bits", [](Json& j) { j["playersLimit"] = 4294967296.0; }, false, 0},
        {"limit negative", [](Json& j) { j["playersLimit"] = -1; }, false, 0},
        {"an extra key", [](Json& j) { j["colour"] = "red"; }, true, 2},
    };
    for(const Case& c : cases)
    {
        Json object = room();
        c.change(object);
        RoomInfo info;
        info.name = "kept";
        info.players = {"x"};
        EXPECT_EQ(info.deserialize(object), c.accepted) << c.what;
        if(c.accepted)
        {
            EXPECT_EQ(info.name, "r1") << c.what;
            EXPECT_EQ(info.players.size(), c.players) << c.what;
        }
        else
        {
            EXPECT_EQ(info.name, "kept") << c.what;
            EXPECT_EQ(info.players, std::vector<std::string>{"x"}) << c.what;
        }
    }
}

TEST(RoomInfoTest, ReadsNumbersByTheirIntegerPartAndCleansNames)
{
    Json object = room();
    object["playersLimit"] = 4.7;
    object["host"] = "a{n}n";
    object["players"] = {"a{n}n", "b,o\nb"};
    RoomInfo info;
    ASSERT_TRUE(info.deserialize(lobbynet::dumpJson(object)));
    EXPECT_EQ(info.playersLimit, 4u);
    EXPECT_EQ(info.host, "ann");
    EXPECT_EQ(info.players, (std::vector<std::string>{"ann", "bob"}));
    EXPECT_FALSE(info.deserialize(std::string("[1]")));
    EXPECT_FALSE(info.deserialize(std::string(R"({"name":"r1"} trailing)")));
}

TEST(RoomInfoTest, WritesTheRoomItReads)
{
    RoomInfo info;
    ASSERT_TRUE(info.deserialize(room()));
    EXPECT_EQ(lobbynet::dumpJson(info.toJson()),
              R"({"description":"d","host":"ann","name":"r1","players":["ann","bob"],"playersLimit":12,)"
              R"("playersNumber":2,"playersReserved":3,"userParam":""})");
    RoomInfo other;
    other.swap(info);
    EXPECT_EQ(other.name, "r1");
    EXPECT_TRUE(info.name.empty());
    other.swap(other);
    EXPECT_EQ(other.name, "r1");
}
