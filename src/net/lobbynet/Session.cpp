// Not written yet: a session that never starts. Its constructor keeps nothing,
// and every operation fails as one before start-up does.
#include "net/lobbynet/Session.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/Protocol.h"

namespace lobbynet
{
    struct Session::State
    {
    };

    Session::Session(std::string, unsigned short, const std::string&, const std::string&, unsigned int,
                     std::shared_ptr<NetClock>)
        : mState(std::make_unique<State>())
    {
    }

    Session::~Session() = default;

    void Session::destoyInstance(Session* session) { delete session; }

    void Session::startup(SessionCallback*, unsigned long long)
    {
        throw RuntimeError("Session[Startup]: Failed to get response from server");
    }

    void Session::broadcast(const std::string&, const std::string&, bool)
    {
        throw ProtocolError("Session[broadcast]: Session was not started!");
    }

    void Session::broadcast(const std::string& data, bool forceBroadcast) { broadcast(data, std::string(), forceBroadcast); }
    void Session::say(const std::string&) { throw ProtocolError("Session[broadcast]: Session was not started!"); }
    bool Session::sync(unsigned int, unsigned long long, bool) { throw ProtocolError("Session[broadcast]: Session was not started!"); }
    bool Session::sync(unsigned int syncId, unsigned long long delay) { return sync(syncId, delay, false); }
    void Session::keepAlive() { throw ProtocolError("Session[keepAlive]: Session was not started!"); }
    unsigned Session::receive(unsigned int) { return 0; }
    unsigned Session::receive() { return 0; }
    unsigned long long Session::getLastPing() const { return 0; }
    unsigned long long Session::getTimeLocalMS() const { return 0; }
    unsigned long long Session::getTimeSyncronizedMS() const { return 0; }
    unsigned long long Session::getConnectionTimeout() { return backend::ConnectionTimeoutMs; }
    bool Session::isStarted() const { return false; }
}
