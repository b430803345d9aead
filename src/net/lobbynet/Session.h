// The client end of one race session: speaks the session protocol with the
// session host (UDP at the lobby host and the port the session start announced)
// and reports what arrives to one SessionCallback. Made by the lobby client when
// the room's session starts and owned through std::shared_ptr with
// details::SessionDeleter. No thread: all work happens inside its operations,
// on the caller's thread; startup blocks for up to about 10 s per wait period.
#pragma once

#include "net/lobbynet/NetClock.h"
#include "net/lobbynet/SessionCallback.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace lobbynet
{
    class UdpInterface;
    struct MsgInfo;

    class Session
    {
    public:
        // Stores the values and starts the session's local clock; opens no socket.
        // clock: where local time and the start-up's pauses come from (tests hand
        // in a manual one).
        Session(std::string host, unsigned short port, const std::string& playerName, const std::string& sessionName,
                unsigned int sessionId, std::shared_ptr<NetClock> clock = NetClock::system());
        // A running session first sends its Quit and reports the own quit.
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        // Destroys and frees a session made with new; nothing for null.
        static void destoyInstance(Session* session);

        // Opens the socket and runs the start-up handshake; blocks while it waits.
        void startup(SessionCallback* callback, unsigned long long timeoutMs);

        void broadcast(const std::string& data, const std::string& sharedData, bool forceBroadcast);
        void broadcast(const std::string& data, bool forceBroadcast);
        void say(const std::string& message);
        // True when sent; a reliable request is refused (false) while 32 wait for acknowledgement.
        bool sync(unsigned int syncId, unsigned long long delay, bool reliable);
        bool sync(unsigned int syncId, unsigned long long delay);
        void keepAlive();

        // Reads and handles up to maxCount waiting datagrams, then applies the
        // loss, resend and clock rules. Never blocks.
        unsigned receive(unsigned int maxCount);
        unsigned receive();

        unsigned long long getLastPing() const;
        unsigned long long getTimeLocalMS() const;
        unsigned long long getTimeSyncronizedMS() const;
        unsigned long long getConnectionTimeout();

        // Started and not stopped (by a Quit, the loss rule or quit()).
        bool isStarted() const;

    private:
        // The implementation's own state and steps.
        struct State;
        std::unique_ptr<State> mState;
    };

    namespace details
    {
        struct SessionDeleter
        {
            void operator()(Session* session) const { Session::destoyInstance(session); }
        };
    }
}
