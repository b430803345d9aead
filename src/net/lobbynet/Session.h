// The client end of one race session: speaks the session protocol with the
// session host (UDP at the lobby host and the port the session start announced)
// and reports what arrives to one SessionCallback. Made by the lobby client when
// the room's session starts and owned through std::shared_ptr with
// details::SessionDeleter. Datagrams count only when they come from the session
// host's address and port. No thread: all work happens inside its operations,
// on the caller's thread; startup blocks for up to about 10 s per wait period.
#pragma once

#include "net/lobbynet/NetClock.h"
#include "net/lobbynet/RefusalLog.h"
#include "net/lobbynet/SessionCallback.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace lobbynet
{
    class UdpInterface;
    struct MsgInfo;
    struct SessionDatagram;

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

        // Milliseconds; 0 until the first clock answer, at least 1 after it.
        unsigned long long getLastPing() const;
        unsigned long long getTimeLocalMS() const;
        unsigned long long getTimeSyncronizedMS() const;
        unsigned long long getConnectionTimeout();

        // Started and not stopped (by a Quit, the loss rule or quit()).
        bool isStarted() const;

    private:
        void requireStarted(const char* text) const;
        // One wait period of start-up: up to 101 polls 100 ms apart. True with the
        // datagram's bytes; false when none came (or one of zero bytes). With
        // repeatReady, Ready goes again after every second of the period.
        bool waitForDatagram(std::string& text, bool repeatReady);
        // One datagram of the host; a stranger's is logged (bounded) and dropped.
        bool readDatagram(std::string& text, bool& stranger);
        void sendReady();
        std::string makeEnvelop(const nlohmann::json& inner) const;
        void send(const nlohmann::json& inner);
        void handle(const SessionDatagram& datagram);
        void applyRules();
        void sendClockSync();
        void updatePing(unsigned long long time);
        unsigned int getNextSeqIdx();
        bool checkAcknowledgement(unsigned int seqIdx);
        void removeAcknowledged(unsigned int seqIdx);
        // Sends the own Quit and reports it, when running.
        void quit();

        std::shared_ptr<NetClock> mClock;
        // The clock's time at construction: local time counts from here.
        uint64_t mClockStartMs;
        std::shared_ptr<UdpInterface> mUdpInterface;
        std::string mHost;
        unsigned short mPort;
        std::string mPlayerName;
        std::string mSessionName;
        unsigned int mSessionId;
        SessionCallback* mCallback = nullptr;
        // Synchronized milliseconds.
        unsigned long long mLastDatagramTime = 0;
        unsigned long long mPing = 0;
        bool mStarted = false;
        unsigned long long mClockOffset = 0;
        unsigned long long mLastClockAnswerTime = 0;
        bool mClockAnswered = false;
        // The latest clock request has had its answer: a second copy of it (the
        // network may repeat a datagram) would apply the offset twice.
        bool mClockRequestAnswered = false;
        // When the last receive pass (or the start-up) ended.
        unsigned long long mLastPassTime = 0;
        // When the latest clock request went out: a new one waits 1,000 ms for its
        // answer, however often receive runs.
        unsigned long long mLastClockRequestTime = 0;
        uint8_t mClockSyncId = 0;
        unsigned int mNextSeqIdx = 1;
        unsigned int mLastAcceptedSeqIdx = 0;
        std::list<std::shared_ptr<MsgInfo>> mPending;
        // Datagrams refused or from strangers: the first of each kind, then counts.
        RefusalLog mRefusals;
    };

    namespace details
    {
        struct SessionDeleter
        {
            void operator()(Session* session) const { Session::destoyInstance(session); }
        };
    }
}
