// What a running session does with the host's datagrams, and the three rules it
// applies after every pass: loss, resend, clock.
#include "net/lobbynet/Session.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/MsgInfo.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/SessionDatagram.h"
#include "net/lobbynet/UdpInterface.h"

#include <algorithm>
#include <limits>

namespace lobbynet
{
    namespace
    {
        // Datagrams from strangers read and dropped in one pass before the pass
        // gives up: someone who floods the port cannot keep the game inside
        // receive. The host's datagrams behind them wait for the next pass.
        constexpr unsigned MaxStrangersPerPass = 256;
        // Acknowledgements newer than the last accepted one by at most this much are new.
        constexpr unsigned int AcceptWindow = 31;
        // A clock answer that may have waited in the socket longer than this is not used.
        constexpr unsigned long long MaxClockAnswerWaitMs = backend::ResendAfterMs;
    }

    unsigned Session::receive()
    {
        return receive(std::numeric_limits<uint32_t>::max());
    }

    unsigned Session::receive(unsigned int maxCount)
    {
        unsigned count = 0;
        unsigned strangers = 0;
        std::string text;
        mRefusals.flush(mClock->nowMs());
        while(mStarted && count < maxCount)
        {
            bool stranger = false;
            const bool fromHost = readDatagram(text, stranger);
            if(stranger)
            {
                if(++strangers >= MaxStrangersPerPass)
                    break;
                continue;
            }
            // Nothing waiting, or a zero-byte datagram: the pass ends.
            if(!fromHost || text.empty())
                break;
            ++count;
            handle(SessionDatagram::read(text));
            mLastDatagramTime = getTimeSyncronizedMS();
        }
        if(mStarted)
            applyRules();
        mLastPassTime = getTimeSyncronizedMS();
        return count;
    }

    void Session::handle(const SessionDatagram& datagram)
    {
        using Kind = SessionDatagram::Kind;
        switch(datagram.kind)
        {
        case Kind::Unknown:
            throw RuntimeError("Session[receive]: Unknown datagram type!");
        case Kind::Refused:
            // It came from the host, so it still counts as a sign of life.
            mRefusals.note("the session host", datagram.jsonClass + " refused: " + datagram.refusal,
                           "[Session::receive]: refused " + datagram.jsonClass + ": " + datagram.refusal,
                           mClock->nowMs());
            break;
        case Kind::Start:
            mCallback->onStart(this);
            break;
        case Kind::SessionState:
            mCallback->onUpdate(this, datagram.players, datagram.shared);
            break;
        case Kind::Sync:
            if(datagram.seqIdx >= backend::SeqIdxSpace || checkAcknowledgement(datagram.seqIdx))
                mCallback->onSync(this, datagram.syncId, false);
            break;
        case Kind::KeepAlive:
            if(datagram.timestamp)
                updatePing(*datagram.timestamp);
            break;
        case Kind::Ack:
            checkAcknowledgement(datagram.seqIdx);
            break;
        case Kind::ClockSync:
            if(datagram.clockId == mClockSyncId && datagram.requestTime && datagram.responseTime &&
               !mClockRequestAnswered)
            {
                const unsigned long long now = getTimeSyncronizedMS();
                // The answer came in at some time since the request or the last pass,
                // whichever is later. When the game read nothing for a while (a track
                // loading, a stalled frame) it may have waited in the socket, and its
                // round trip would show the pause as the ping and set the clock half
                // the pause off: it is not used, and the clock is asked again.
                const unsigned long long since = std::max<unsigned long long>(*datagram.requestTime, mLastPassTime);
                if(*datagram.requestTime > now || since + MaxClockAnswerWaitMs < now)
                {
                    netLog("[Session::receive]: clock answer read " +
                           std::to_string(static_cast<long long>(now - *datagram.requestTime)) +
                           " ms after its request and " + std::to_string(static_cast<long long>(now - mLastPassTime)) +
                           " ms after the last read, not used; asking again");
                    sendClockSync();
                    break;
                }
                mClockRequestAnswered = true;
                mLastClockAnswerTime = now;
                mClockAnswered = true;
                const unsigned long long halfTrip = (now - *datagram.requestTime) / 2;
                mClockOffset = mClockOffset + *datagram.responseTime - *datagram.requestTime - halfTrip;
                // A ping of 0 means no answer yet (the race shows it red): an
                // answer read within 2 ms of its request (a fast network, two
                // reads in one frame) is a ping of 1.
                mPing = std::max(halfTrip, 1ull);
            }
            break;
        case Kind::Quit:
            mCallback->onQuit(this, datagram.playerName, false);
            if(datagram.playerName == mPlayerName)
                mStarted = false;
            break;
        case Kind::Message:
            mCallback->onMessage(this, datagram.sender, datagram.text);
            break;
        }
    }

    // Every rule is written "then + span < now", never "now - then > span": a clock
    // answer that moves synchronized time back then delays the rules instead of
    // firing them all at once.
    void Session::applyRules()
    {
        const unsigned long long now = getTimeSyncronizedMS();
        if(mLastDatagramTime + backend::ConnectionTimeoutMs < now)
        {
            mCallback->onQuit(this, mPlayerName, true);
            mStarted = false;
            return;
        }
        for(const std::shared_ptr<MsgInfo>& request : mPending)
        {
            if(request->sendTime + backend::ResendAfterMs < now)
            {
                mUdpInterface->sendUpdDatagram(request->data);
                request->sendTime = now;
            }
        }
        // Requests wait for each other: with a round trip longer than one pass,
        // a request in every pass would outdate each answer before it arrived.
        if(mLastClockAnswerTime + backend::ClockSyncEveryMs < now &&
           mLastClockRequestTime + backend::ResendAfterMs < now)
            sendClockSync();
    }

    void Session::updatePing(unsigned long long time)
    {
        if(!mClockAnswered)
            return;
        const unsigned long long now = getTimeSyncronizedMS();
        if(now < time)
            mPing = (mPing + time - now) / 2;
    }

    bool Session::checkAcknowledgement(unsigned int seqIdx)
    {
        // Numbers outside the cyclic space acknowledge nothing; taking one as the
        // last accepted number would leave every real one "old" from then on.
        if(seqIdx >= backend::SeqIdxSpace)
            return false;
        const unsigned int last = mLastAcceptedSeqIdx;
        const unsigned int ahead = seqIdx > last ? seqIdx - last : seqIdx + backend::SeqIdxSpace - last;
        if(seqIdx == last || ahead > AcceptWindow)
            return false;
        removeAcknowledged(seqIdx);
        mLastAcceptedSeqIdx = seqIdx;
        return true;
    }

    void Session::removeAcknowledged(unsigned int seqIdx)
    {
        const auto found = std::find_if(mPending.begin(), mPending.end(),
                                        [seqIdx](const std::shared_ptr<MsgInfo>& request) { return request->seqIdx == seqIdx; });
        if(found != mPending.end())
            mPending.erase(found);
    }
}
