/*
 * Client side of a race session with its host over UDP. startup sends Ready until the host
 * answers, optionally with SUCC, and then with Start. After that, broadcast, say, sync and
 * keepAlive each send one JSON object wrapped in an Envelop that carries the session id; all four
 * throw unless the session has started. Reliable sync requests are numbered by a counter that
 * wraps at 1024, and at most 32 are stored with their whole envelope. Time is the local clock
 * since construction plus mClockOffset.
 */
#include "net/lobbynet/Session.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/MsgInfo.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/SessionDatagram.h"
#include "net/lobbynet/UdpInterface.h"

namespace lobbynet
{
    namespace
    {
        // Each wait period of start-up counts as this long, whatever it really took.
        constexpr unsigned long long WaitPeriodMs = 10000;
        // Ten polls of 100 ms each.
        constexpr unsigned ReadyRepeatPolls = 10;   // a second of the wait period
    }

    // A null clock means the system clock. The start time is read from whichever clock is kept.
    Session::Session(std::string host, unsigned short port, const std::string& playerName,
                     const std::string& sessionName, unsigned int sessionId, std::shared_ptr<NetClock> clock)
        : mClock(clock ? std::move(clock) : NetClock::system()),
          mClockStartMs(mClock->nowMs()),
          mHost(std::move(host)),
          mPort(port),
          mPlayerName(playerName),
          mSessionName(sessionName),
          mSessionId(sessionId),
          mRefusals([](const std::string& line) { netLog(line, true); })
    {
    }

    Session::~Session()
    {
        // Nothing may leave a destructor: a Quit too large to send, or a listener
        // that throws, is logged and the session goes all the same.
        try
        {
            quit();
        }
        catch(const std::exception& e)
        {
            netLog(std::string("[Session::~Session]: ") + e.what(), true);
        }
        catch(...)
        {
            netLog("[Session::~Session]: unknown error while quitting", true);
        }
    }

    void Session::destoyInstance(Session* session)
    {
        delete session;
    }

    // Each wait period without an answer counts as 10,000 ms. For example, with timeoutMs 30000
    // the periods give 10000, 20000 and 30000, none of them over the limit. The fourth gives 40000
    // and throws, after roughly four waits of 101 polls each.
    void Session::startup(SessionCallback* callback, unsigned long long timeoutMs)
    {
        if(!callback)
            throw RuntimeError("Session[Startup]: callback can't be null!");
        // A new handshake: the session runs again only once the host says Start.
        mStarted = false;
        // If the new socket fails, the session is left with none, and startup throws
        // ProtocolError.
        mUdpInterface.reset();
        auto udp = std::make_shared<UdpInterface>(mHost, mPort);
        if(!udp->isReady())
            throw ProtocolError("Session[Session]: Failed to setup socket");
        mUdpInterface = std::move(udp);
        mCallback = callback;

        unsigned long long elapsed = 0;
        bool accepted = false;
        sendReady();
        for(;;)
        {
            std::string text;
            // Ready is repeated within a wait only until the host has sent SUCC.
            if(!waitForDatagram(text, !accepted))
            {
                elapsed += WaitPeriodMs;
                if(elapsed > timeoutMs)
                    throw RuntimeError("Session[Startup]: Failed to get response from server");
                sendReady();
                continue;
            }
            // Only the first SUCC counts as acceptance. Start is taken with or without a SUCC
            // before it.
            if(!accepted && text == backend::ReplySucc)
            {
                accepted = true;
                continue;
            }
            if(SessionDatagram::read(text).kind != SessionDatagram::Kind::Start)
                throw RuntimeError("Session[Startup]: Unexpected server response!");
            break;
        }

        // The session is marked started before onStart, so the listener may already send from
        // inside it.
        mStarted = true;
        mCallback->onStart(this);
        sendClockSync();
        mLastDatagramTime = getTimeSyncronizedMS();
        mLastPassTime = mLastDatagramTime;
    }

    // Makes up to 101 polls, 100 ms apart. It is true only for a non-empty datagram from the host;
    // an empty one ends the wait as a lost period. With repeatReady, Ready goes out again after
    // polls 10, 20 and so on up to 100.
    bool Session::waitForDatagram(std::string& text, bool repeatReady)
    {
        for(unsigned poll = 0; poll < WaitPolls; ++poll)
        {
            // A stranger's datagram is no answer: it is dropped and the wait goes on.
            bool stranger = false;
            if(readDatagram(text, stranger))
                return !text.empty();
            mClock->sleepMs(WaitPollIntervalMs);
            // Until the host has answered, a lost Ready would otherwise cost a whole
            // wait period, and two lost ones the race: it goes again every second.
            if(repeatReady && (poll + 1) % ReadyRepeatPolls == 0 && poll + 1 < WaitPolls)
                sendReady();
        }
        return false;
    }

    // Datagrams from strangers are counted in mRefusals and are never handed out. The result is
    // true only for a datagram from the host.
    bool Session::readDatagram(std::string& text, bool& stranger)
    {
        std::string from;
        const UdpInterface::Read read = mUdpInterface->receiveDatagram(text, &from);
        stranger = read == UdpInterface::Read::Stranger;
        if(stranger)
            mRefusals.note("strangers", "a datagram not from the session host",
                           "[Session::receive]: dropped a datagram from " + from + ", not the session host",
                           mClock->nowMs());
        return read == UdpInterface::Read::Datagram;
    }

    void Session::requireStarted(const char* text) const
    {
        if(!mStarted)
            throw ProtocolError(text);
    }

    void Session::sendReady()
    {
        send({{"jsonClass", backend::Ready}, {"playerName", mPlayerName}});
    }

    // The inner object travels as a JSON string inside the envelope's "data" field.
    std::string Session::makeEnvelop(const Json& inner) const
    {
        return dumpJson({{"jsonClass", backend::Envelop}, {"sessionId", mSessionId}, {"data", dumpJson(inner)}});
    }

    void Session::send(const Json& inner)
    {
        mUdpInterface->sendUpdDatagram(makeEnvelop(inner));
    }

    void Session::broadcast(const std::string& data, const std::string& sharedData, bool forceBroadcast)
    {
        requireStarted("Session[broadcast]: Session was not started!");
        send({{"jsonClass", backend::Update},
              {"playerName", mPlayerName},
              {"timestamp", getTimeLocalMS()},
              {"forceBroadcast", forceBroadcast},
              {"data", data},
              {"sharedData", sharedData}});
    }

    void Session::broadcast(const std::string& data, bool forceBroadcast)
    {
        broadcast(data, std::string(), forceBroadcast);
    }

    void Session::say(const std::string& message)
    {
        requireStarted("Session[broadcast]: Session was not started!");
        send({{"jsonClass", backend::Message}, {"sender", mPlayerName}, {"data", message}});
    }

    // An unreliable request goes out at once with the unreliable mark and always returns true. A
    // reliable one returns false while 32 are pending. Otherwise it gets the next number and keeps
    // its exact bytes in mPending.
    bool Session::sync(unsigned int syncId, unsigned long long delay, bool reliable)
    {
        requireStarted("Session[broadcast]: Session was not started!");
        Json inner = {{"jsonClass", backend::RequestSync},
                      {"playerName", mPlayerName},
                      {"delay", delay},
                      {"syncId", syncId},
                      {"seqIdx", backend::SeqIdxUnreliable}};
        if(!reliable)
        {
            send(inner);
            return true;
        }
        if(mPending.size() >= backend::MaxPendingReliable)
            return false;
        auto request = std::make_shared<MsgInfo>();
        request->seqIdx = getNextSeqIdx();
        inner["seqIdx"] = request->seqIdx;
        request->data = makeEnvelop(inner);
        request->sendTime = getTimeSyncronizedMS();
        // Too large to send: nothing is stored, so no slot is lost to it.
        mUdpInterface->sendUpdDatagram(request->data);
        mPending.push_back(std::move(request));
        return true;
    }

    bool Session::sync(unsigned int syncId, unsigned long long delay)
    {
        return sync(syncId, delay, false);
    }

    void Session::keepAlive()
    {
        requireStarted("Session[keepAlive]: Session was not started!");
        send({{"jsonClass", backend::KeepAlive}, {"playerName", mPlayerName}, {"timestamp", getTimeSyncronizedMS()}});
    }

    // Does nothing unless the session has started, so a second quit, or the destructor after a
    // quit, sends nothing more.
    void Session::quit()
    {
        if(!mStarted)
            return;
        send({{"jsonClass", backend::Quit}, {"playerName", mPlayerName}});
        mCallback->onQuit(this, mPlayerName, false);
        mStarted = false;
    }

    void Session::sendClockSync()
    {
        // The id runs 1 to 254 and then wraps to 0, so 255 never appears. For example, 253 goes to
        // 254, and 254 goes to 0.
        mClockSyncId = mClockSyncId >= 254 ? 0 : static_cast<uint8_t>(mClockSyncId + 1);
        mLastClockRequestTime = getTimeSyncronizedMS();
        mClockRequestAnswered = false;
        send({{"jsonClass", backend::ClockSync},
              {"id", static_cast<unsigned>(mClockSyncId)},
              {"requestTime", mLastClockRequestTime},
              {"responseTime", 0}});
    }

    // Hands out the current number and advances it modulo 1024. For example, 1023 is returned and
    // the counter moves to 0.
    unsigned int Session::getNextSeqIdx()
    {
        const unsigned int seqIdx = mNextSeqIdx;
        mNextSeqIdx = (mNextSeqIdx + 1) % backend::SeqIdxSpace;
        return seqIdx;
    }

    unsigned long long Session::getLastPing() const
    {
        return mPing;
    }

    // Milliseconds since this session was constructed.
    unsigned long long Session::getTimeLocalMS() const
    {
        return mClock->nowMs() - mClockStartMs;
    }

    unsigned long long Session::getTimeSyncronizedMS() const
    {
        return getTimeLocalMS() + mClockOffset;
    }

    unsigned long long Session::getConnectionTimeout()
    {
        return backend::ConnectionTimeoutMs;
    }

    bool Session::isStarted() const
    {
        return mStarted;
    }
}
