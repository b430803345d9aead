// Not written yet: a session host that holds its port and answers nothing.
#include "SessionHost.h"

struct SessionHost::State
{
    asio::ip::udp::socket socket;
    uint32_t id;
    std::string name;
};

SessionHost::SessionHost(asio::io_context&, asio::ip::udp::socket socket, uint32_t sessionId, std::string sessionName,
                         std::vector<SessionMember>, std::string, const NetEmOptions&, EndedHandler)
    : mState(new State{std::move(socket), sessionId, std::move(sessionName)})
{
}

SessionHost::~SessionHost() = default;
void SessionHost::start() {}
void SessionHost::stop()
{
    asio::error_code ignored;
    mState->socket.close(ignored);
}
uint16_t SessionHost::port() const
{
    asio::error_code ignored;
    return mState->socket.local_endpoint(ignored).port();
}
uint32_t SessionHost::id() const { return mState->id; }
const std::string& SessionHost::name() const { return mState->name; }
