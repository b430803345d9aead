#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/SessionDatagram.h"

#include <gtest/gtest.h>

#include <functional>

using lobbynet::Json;
using lobbynet::SessionDatagram;
using Kind = lobbynet::SessionDatagram::Kind;

namespace
{
    Json records(size_t count)
    {
        Json array = Json::array();
        for(size_t i = 0; i < count; ++i)
            array.push_back({{"name", "p" + std::to_string(i)}, {"data", "{}"}});
        return array;
    }

    SessionDatagram readState(const Json& array, const Json& extra = Json::object())
    {
        Json message = {{"jsonClass", "BackendMessage$SessionState"}, {"data", lobbynet::dumpJson(array)}};
        message.update(extra);
        return SessionDatagram::read(lobbynet::dumpJson(message));
    }
}

TEST(SessionDatagramTest, SessionStateTakesAtMost64WellFormedRecords)
{
    struct Case
    {
        const char* what;
        std::function<SessionDatagram()> read;
        Kind kind;
        size_t players;
    };
    const std::vector<Case> cases = {
        {"64 records", [] { return readState(records(64)); }, Kind::SessionState, 64},
        {"65 records", [] { return readState(records(65)); }, Kind::Refused, 0},
        {"no records", [] { return readState(Json::array()); }, Kind::SessionState, 0},
        {"a record that is a text", [] { return readState(Json::array({"ann"})); }, Kind::Refused, 0},
        {"a record without a name", [] { return readState(Json::array({{{"data", "x"}}})); }, Kind::Refused, 0},
        {"a name that is a number", [] { return readState(Json::array({{{"name", 7}}})); }, Kind::Refused, 0},
        {"a name of nothing but forbidden characters",
         [] { return readState(Json::array({{{"name", "[=]"}}})); }, Kind::Refused, 0},
        {"a record timestamp past 64 bits",
         [] { return readState(Json::array({{{"name", "a"}, {"timestamp", 2.0e19}}})); }, Kind::Refused, 0},
        {"a negative record timestamp",
         [] { return readState(Json::array({{{"name", "a"}, {"timestamp", -1}}})); }, Kind::Refused, 0},
        {"the largest record timestamp",
         [] { return readState(Json::array({{{"name", "a"}, {"timestamp", UINT64_MAX}}})); }, Kind::SessionState, 1},
        {"a negative shared timestamp",
         [] { return readState(records(1), {{"sharedTimestamp", -3}}); }, Kind::Refused, 0},
        {"a shared timestamp that is a text",
         [] { return readState(records(1), {{"sharedTimestamp", "3"}}); }, Kind::SessionState, 1},
        {"data that is an object",
         [] { return readState(Json::object({{"name", "a"}})); }, Kind::Refused, 0},
        {"data that is not JSON",
         [] { return SessionDatagram::read(R"({"jsonClass":"BackendMessage$SessionState","data":"[{"})"); },
         Kind::Refused, 0},
        {"data that is not a text",
         [] { return SessionDatagram::read(R"({"jsonClass":"BackendMessage$SessionState","data":[]})"); },
         Kind::Refused, 0},
    };
    for(const Case& c : cases)
    {
        const SessionDatagram datagram = c.read();
        EXPECT_EQ(datagram.kind, c.kind) << c.what;
        EXPECT_EQ(datagram.players.size(), c.players) << c.what;
        if(c.kind == Kind::Refused)
        {
            EXPECT_FALSE(datagram.refusal.empty()) << c.what;
        }
    }
}

TEST(SessionDatagramTest, NumbersMustFitTheirFieldAndKeysOfAnotherTypeTakeTheirDefault)
{
    struct Case
    {
        const char* text;
        Kind kind;
        uint32_t seqIdx;
    };
    const std::vector<Case> cases = {
        {R"({"jsonClass":"BackendMessage$Ack","seqIdx":12})", Kind::Ack, 12},
        {R"({"jsonClass":"BackendMessage$Ack","seqIdx":12.99})", Kind::Ack, 12},
        {R"({"jsonClass":"BackendMessage$Ack"})", Kind::Ack, 0},
        {R"({"jsonClass":"BackendMessage$Ack","seqIdx":"12"})", Kind::Ack, 0},
        {R"({"jsonClass":"BackendMessage$Ack","seqIdx":4294967296})", Kind::Refused, 0},
        {R"({"jsonClass":"BackendMessage$Ack","seqIdx":-1})", Kind::Refused, 0},
        {R"({"jsonClass":"BackendMessage$Sync","syncId":1,"seqIdx":4294967301})", Kind::Refused, 0},
        {R"({"jsonClass":"BackendMessage$Sync","syncId":"1"})", Kind::Refused, 0},
        {R"({"jsonClass":"BackendMessage$KeepAlive","timestamp":1e300})", Kind::Refused, 0},
    };
    for(const Case& c : cases)
    {
        const SessionDatagram datagram = SessionDatagram::read(c.text);
        EXPECT_EQ(datagram.kind, c.kind) << c.text;
        if(c.kind != Kind::Refused)
        {
            EXPECT_EQ(datagram.seqIdx, c.seqIdx) << c.text;
        }
    }
}

TEST(SessionDatagramTest, WhatIsNotAKnownMessageIsUnknown)
{
    for(const char* text : {"", "SUCC", "null", "[]", "{}", R"({"jsonClass":null})", R"({"jsonClass":"Start"})",
                            R"({"jsonClass":"BackendMessage$Ready","playerName":"ann"})", "{\"jsonClass\":\"BackendMessage$Start\"",
                            "{\"jsonClass\":\"BackendMessage$St\xff\"}"})
        EXPECT_EQ(SessionDatagram::read(text).kind, Kind::Unknown) << text;
    // Extra keys change nothing.
    EXPECT_EQ(SessionDatagram::read(R"({"jsonClass":"BackendMessage$Start","extra":[1,{}]})").kind, Kind::Start);
}
