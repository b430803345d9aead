// The session client's tests run against a scripted session host on loopback,
// all on the test's thread: the client's clock moves only when a test moves it,
// and each of the client's start-up pauses gives the host its turn, so a wait of
// 101 polls takes no time and every step happens in a known order.
#pragma once

#include "ScriptedPeers.h"
#include "TestClocks.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A manual clock whose pauses also run a hook: there the scripted host answers
// what the client sent before it started to wait.
class SteppedNetClock : public ManualNetClock
{
public:
    void sleepMs(unsigned ms) override
    {
        ManualNetClock::sleepMs(ms);
        if(onSleep)
            onSleep();
    }

    std::function<void()> onSleep;
};

// Writes down every call as one line ("start", "quit ann timed out", ...) and
// keeps the last update.
class RecordingSessionCallback : public lobbynet::SessionCallback
{
public:
    void onStart(lobbynet::Session*) override { events.push_back("start"); }
    void onUpdate(lobbynet::Session*, const std::map<std::string, lobbynet::PlayerData>& p,
                  const lobbynet::PlayerData& s) override
    {
        events.push_back("update");
        players = p;
        shared = s;
    }
    void onMessage(lobbynet::Session*, const std::string& sender, const std::string& message) override
    {
        events.push_back("message " + sender + ": " + message);
    }
    void onSync(lobbynet::Session*, unsigned syncId, bool flag) override
    {
        events.push_back("sync " + std::to_string(syncId) + (flag ? " flagged" : ""));
    }
    void onQuit(lobbynet::Session*, const std::string& playerName, bool timedOut) override
    {
        events.push_back("quit " + playerName + (timedOut ? " timed out" : ""));
    }

    std::vector<std::string> events;
    std::map<std::string, lobbynet::PlayerData> players;
    lobbynet::PlayerData shared;
};

class SessionTest : public ::testing::Test
{
protected:
    static constexpr const char* Own = "ann";
    static constexpr unsigned SessionId = 77;
    static constexpr const char* StartText = R"({"jsonClass":"BackendMessage$Start"})";

    void makeSession()
    {
        session.reset(new lobbynet::Session("127.0.0.1", host.port(), Own, "race", SessionId, clock));
    }

    // The inner message of the next datagram the client sent to the host.
    lobbynet::Json fromClient(unsigned timeoutMs = 2000)
    {
        const auto datagram = host.receive(timeoutMs);
        if(!datagram)
        {
            ADD_FAILURE() << "the client sent nothing";
            return lobbynet::Json();
        }
        return innerOf(datagram->bytes);
    }

    static lobbynet::Json innerOf(const std::string& bytes)
    {
        const auto envelope = lobbynet::parseJsonObject(bytes);
        EXPECT_TRUE(envelope) << bytes;
        if(!envelope)
            return lobbynet::Json();
        EXPECT_EQ(envelope->value("jsonClass", ""), "BackendMessage$Envelop");
        EXPECT_EQ(envelope->value("sessionId", 0u), SessionId);
        const auto inner = lobbynet::parseJsonObject(envelope->value("data", ""));
        EXPECT_TRUE(inner) << bytes;
        return inner ? *inner : lobbynet::Json();
    }

    // Runs start-up; the host answers each Ready with the next entry of replies
    // (several datagrams each), and says nothing once they run out. Gives the
    // error text, empty when start-up succeeded.
    std::string runStartup(const std::vector<std::vector<std::string>>& replies, unsigned long long timeoutMs)
    {
        if(!session)
            makeSession();
        readyTimes.clear();
        clock->onSleep = [this, &replies] {
            const auto datagram = host.receive(1);
            if(!datagram)
                return;
            clientPort = datagram->fromPort;
            if(innerOf(datagram->bytes).value("jsonClass", "") != "BackendMessage$Ready")
                return;
            if(readyTimes.size() < replies.size())
            {
                for(const std::string& reply : replies[readyTimes.size()])
                    host.reply(reply);
            }
            readyTimes.push_back(clock->nowMs());
        };
        std::string error;
        try
        {
            session->startup(&callback, timeoutMs);
        }
        catch(const lobbynet::RuntimeError& e)
        {
            error = e.what();
        }
        clock->onSleep = nullptr;
        return error;
    }

    // A running session, its first clock request taken by the host (returned).
    lobbynet::Json start()
    {
        EXPECT_EQ(runStartup({{StartText}}, 10000), "");
        const lobbynet::Json request = fromClient();
        EXPECT_EQ(request.value("jsonClass", ""), "BackendMessage$ClockSync");
        callback.events.clear();
        return request;
    }

    // Calls receive() until the client has read count datagrams in all (or a
    // generous real time has passed); the total it read.
    unsigned pump(unsigned count)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        unsigned read = 0;
        do
            read += session->receive();
        while(read < count && std::chrono::steady_clock::now() < end);
        return read;
    }

    // The host sends these bytes and the client reads them.
    unsigned deliver(const std::string& bytes)
    {
        host.sendTo(bytes, clientPort);
        return pump(1);
    }

    unsigned deliver(const char* bytes)
    {
        return deliver(std::string(bytes));
    }

    unsigned deliver(const lobbynet::Json& message)
    {
        return deliver(lobbynet::dumpJson(message));
    }

    // An unreliable RequestSync marks the end of what the client sent so far:
    // the inner messages the host got before it.
    std::vector<lobbynet::Json> sentUntilMarker()
    {
        session->sync(4242, 0);
        std::vector<lobbynet::Json> sent;
        for(;;)
        {
            lobbynet::Json inner = fromClient();
            if(inner.is_null() || inner.value("syncId", 0u) == 4242u)
                return sent;
            sent.push_back(std::move(inner));
        }
    }

    std::shared_ptr<SteppedNetClock> clock = std::make_shared<SteppedNetClock>();
    ScriptedUdpPeer host;
    RecordingSessionCallback callback;
    std::unique_ptr<lobbynet::Session, lobbynet::details::SessionDeleter> session;
    unsigned short clientPort = 0;
    // The client's clock each time the host read a Ready.
    std::vector<uint64_t> readyTimes;
};
