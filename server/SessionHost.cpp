// The thin Asio part of the session host: the socket, the 50 ms tick and the
// emulated network's timer around SessionHostRules. Every completion handler
// holds the core alive, so the host may be destroyed while some are pending:
// they then find it stopped and return.
#include "SessionHost.h"

#include "NetEmulator.h"
#include "SessionHostRules.h"
#include "UdpAnswers.h"

#include "net/lobbynet/NetLog.h"

#include <asio/buffer.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>

namespace
{
    // Datagrams read from the socket in one go before the state they asked for
    // goes out: under load, one SessionState answers many Updates.
    constexpr int DrainPerWake = 64;

    class Core : public std::enable_shared_from_this<Core>
    {
    public:
        Core(asio::io_context& io, asio::ip::udp::socket socket, uint32_t sessionId, std::string sessionName,
             const std::vector<SessionMember>& members, std::string hostPlayer, const NetEmOptions& netem,
             SessionHost::EndedHandler onEnded)
            : mIo(io)
            , mSocket(std::move(socket))
            , mTick(io)
            , mEmulatorTimer(io)
            , mFlushTimer(io)
            , mRetryTimer(io)
            , mEpoch(std::chrono::steady_clock::now())
            , mRules(sessionId, sessionName, members, std::move(hostPlayer), 0)
            , mEmulator(netem)
            , mOnEnded(std::move(onEnded))
            , mId(sessionId)
            , mName(std::move(sessionName))
        {
            asio::error_code error;
            mPort = mSocket.local_endpoint(error).port();
            // Sends never wait: a datagram the system cannot take now is lost, as
            // UDP may lose it anyway. Answers leave from the address asked.
            udpanswers::prepare(mSocket, error);
            if(error)
                log("start", "answers may leave from another address than asked: " + error.message(), true);
        }

        void start()
        {
            mEpoch = std::chrono::steady_clock::now();
            log("start", "listening on port " + std::to_string(mPort));
            receiveNext();
            mTick.expires_at(mEpoch + std::chrono::milliseconds(SessionHostRules::TickMs));
            waitTick();
        }

        void stop()
        {
            if(mStopped)
                return;
            mStopped = true;
            asio::error_code ignored;
            mSocket.close(ignored);
            mTick.cancel();
            mEmulatorTimer.cancel();
            mFlushTimer.cancel();
            mRetryTimer.cancel();
            mRules.finish();
        }

        uint16_t port() const { return mPort; }
        uint32_t id() const { return mId; }
        const std::string& name() const { return mName; }

    private:
        uint64_t nowMs() const
        {
            return static_cast<uint64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mEpoch)
                    .count());
        }

        void log(const char* method, const std::string& line, bool critical = false) const
        {
            lobbynet::netLog(std::string("[SessionHost::") + method + "]: session " + std::to_string(mId) + " \"" +
                                 mName + "\": " + line,
                             critical);
        }

        void receiveNext()
        {
            mSocket.async_wait(asio::ip::udp::socket::wait_read,
                               [self = shared_from_this()](const asio::error_code& error) { self->onReadable(error); });
        }

        void onReadable(const asio::error_code& error)
        {
            if(mStopped)
                return;
            asio::error_code readError = error;
            bool any = false;
            for(int i = 0; i < DrainPerWake && !mStopped && !readError; ++i)
            {
                const size_t size =
                    udpanswers::receive(mSocket, mBuffer.data(), mBuffer.size(), mFrom, mLocal, readError);
                // A peer's port that refused an earlier answer: nothing wrong here.
                if(readError == asio::error::connection_refused)
                {
                    readError.clear();
                    continue;
                }
                if(readError)
                    break;
                take(size);
                any = true;
            }
            if(mStopped)
                return;
            if(any)
            {
                mRules.flush(nowMs(), mOut);
                deliver();
                if(mStopped)
                    return;
            }
            if(!readError || readError == asio::error::would_block || any)
            {
                receiveNext();
                return;
            }
            // A socket that keeps failing must not keep the loop spinning: look again a little later.
            if(!mReceiveFailureLogged)
            {
                mReceiveFailureLogged = true;
                log("receive", "receiving failed: " + readError.message() + " (further failures are not logged)", true);
            }
            mRetryTimer.expires_after(std::chrono::milliseconds(10));
            mRetryTimer.async_wait([self = shared_from_this()](const asio::error_code& waitError) {
                if(!waitError && !self->mStopped)
                    self->receiveNext();
            });
        }

        // A zero-byte datagram is no message at all.
        void take(size_t size)
        {
            if(size == 0)
                return;
            auto bytes = std::make_shared<const std::string>(mBuffer.data(), size);
            if(mEmulator.active())
            {
                mEmulator.admit({mFrom, std::move(bytes), true, mLocal}, nowMs());
                return;
            }
            mRules.receive(*bytes, mFrom, nowMs(), mOut, mLocal);
        }

        void waitTick()
        {
            mTick.async_wait([self = shared_from_this()](const asio::error_code& error) {
                if(error || self->mStopped)
                    return;
                self->mRules.tick(self->nowMs(), self->mOut);
                self->deliver();
                // A loop that fell behind takes up the rhythm from now rather than
                // firing the missed ticks back to back.
                const auto now = std::chrono::steady_clock::now();
                auto next = self->mTick.expiry() + std::chrono::milliseconds(SessionHostRules::TickMs);
                if(next < now)
                    next = now + std::chrono::milliseconds(SessionHostRules::TickMs);
                self->mTick.expires_at(next);
                self->waitTick();
            });
        }

        // Sends what the rules answered (through the emulated network when it is
        // on), runs what the emulated network lets through now, and ends the
        // host when the rules say so.
        void deliver()
        {
            if(mEmulator.active())
            {
                for(SessionHostRules::Outgoing& outgoing : mOut)
                    mEmulator.admit({outgoing.to, std::move(outgoing.bytes), false, outgoing.local}, nowMs());
                mOut.clear();
                runEmulator();
            }
            else
            {
                for(const SessionHostRules::Outgoing& outgoing : mOut)
                    sendNow(outgoing.to, *outgoing.bytes, outgoing.local);
                mOut.clear();
            }
            if(mRules.ended() && !mStopped)
            {
                stop();
                if(mOnEnded)
                    asio::post(mIo, [handler = mOnEnded, id = mId] { handler(id); });
                return;
            }
            armFlush();
        }

        // A state an Update asked for that had to wait for its gap goes when the
        // gap has passed, not only with the next tick.
        void armFlush()
        {
            const std::optional<uint64_t> due = mRules.flushDueMs();
            if(!due || mStopped || (mFlushArmed && mFlushAtMs <= *due))
                return;
            mFlushArmed = true;
            mFlushAtMs = *due;
            mFlushTimer.expires_at(mEpoch + std::chrono::milliseconds(*due));
            mFlushTimer.async_wait([self = shared_from_this()](const asio::error_code& error) {
                if(error || self->mStopped)
                    return;
                self->mFlushArmed = false;
                self->mRules.flush(self->nowMs(), self->mOut);
                self->deliver();
            });
        }

        void runEmulator()
        {
            for(;;)
            {
                std::vector<NetEmulator::Datagram> due = mEmulator.release(nowMs());
                if(due.empty())
                    break;
                bool received = false;
                for(const NetEmulator::Datagram& datagram : due)
                {
                    if(datagram.inbound)
                    {
                        mRules.receive(*datagram.bytes, datagram.peer, nowMs(), mOut, datagram.local);
                        received = true;
                    }
                    else
                        sendNow(datagram.peer, *datagram.bytes, datagram.local);
                }
                if(received)
                    mRules.flush(nowMs(), mOut);
                // What the rules answered goes back into the emulated network.
                for(SessionHostRules::Outgoing& outgoing : mOut)
                    mEmulator.admit({outgoing.to, std::move(outgoing.bytes), false, outgoing.local}, nowMs());
                mOut.clear();
            }
            const std::optional<uint64_t> next = mEmulator.nextDueMs();
            if(!next || mStopped)
                return;
            mEmulatorTimer.expires_at(mEpoch + std::chrono::milliseconds(*next));
            mEmulatorTimer.async_wait([self = shared_from_this()](const asio::error_code& error) {
                if(!error && !self->mStopped)
                    self->deliver();
            });
        }

        void sendNow(const asio::ip::udp::endpoint& to, const std::string& bytes, const asio::ip::address& local)
        {
            asio::error_code error;
            udpanswers::send(mSocket, bytes.data(), bytes.size(), to, local, error);
            // UDP may lose it anyway; the first failure says why, the rest would only repeat it.
            if(error && !mSendFailureLogged)
            {
                mSendFailureLogged = true;
                log("send", "a datagram to " + SessionHostRules::endpointText(to) + " could not be sent: " +
                                error.message() + " (further failures are not logged)");
            }
        }

        asio::io_context& mIo;
        asio::ip::udp::socket mSocket;
        asio::steady_timer mTick;
        asio::steady_timer mEmulatorTimer;
        asio::steady_timer mFlushTimer;
        asio::steady_timer mRetryTimer;
        bool mFlushArmed = false;
        uint64_t mFlushAtMs = 0;
        std::chrono::steady_clock::time_point mEpoch;
        SessionHostRules mRules;
        NetEmulator mEmulator;
        SessionHost::EndedHandler mOnEnded;
        uint32_t mId;
        std::string mName;
        uint16_t mPort = 0;
        bool mStopped = false;
        bool mSendFailureLogged = false;
        bool mReceiveFailureLogged = false;
        SessionHostRules::Outbox mOut;
        std::array<char, 65536> mBuffer{};
        asio::ip::udp::endpoint mFrom;
        asio::ip::address mLocal;
    };
}

struct SessionHost::State
{
    std::shared_ptr<Core> core;
};

SessionHost::SessionHost(asio::io_context& io, asio::ip::udp::socket socket, uint32_t sessionId, std::string sessionName,
                         std::vector<SessionMember> members, std::string hostPlayer, const NetEmOptions& netem,
                         EndedHandler onEnded)
    : mState(new State{std::make_shared<Core>(io, std::move(socket), sessionId, std::move(sessionName), members,
                                              std::move(hostPlayer), netem, std::move(onEnded))})
{
}

SessionHost::~SessionHost() { mState->core->stop(); }
void SessionHost::start() { mState->core->start(); }
void SessionHost::stop() { mState->core->stop(); }
uint16_t SessionHost::port() const { return mState->core->port(); }
uint32_t SessionHost::id() const { return mState->core->id(); }
const std::string& SessionHost::name() const { return mState->core->name(); }
