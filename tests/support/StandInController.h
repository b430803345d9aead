// A host's or guest's multiplayer controller with the lobby and the session
// servers stood in for, without sockets: the room and the own name are the
// test's, and the session's start-up handshake succeeds (or fails, as the test
// says) at once. The tests of the session's grid and of the networked race feed
// it session updates and quits as the session client would.
#pragma once

#include "net/MultiplayerController.h"
#include "net/lobbynet/Errors.h"
#include "net/lobbynet/Session.h"
#include "net/lobbynet/TestClocks.h"

#include <memory>
#include <string>

template <class Controller>
class StandInController : public Controller
{
public:
    StandInController(MultiplayerControllerEvents* events, const std::string& own, const MultiplayerCatalogue& catalogue)
        : Controller(events, 350, catalogue, std::make_shared<ManualNetClock>()), mOwn(own)
    {
    }

    const lobbynet::RoomInfo& getRoomInfo() const override { return room; }
    const std::string& getPlayerName() const override { return mOwn; }
    bool isLobbyHost() const override { return room.host == mOwn; }
    void startupSession(lobbynet::Session& session) override
    {
        if(startupFails)
            throw lobbynet::RuntimeError("Session[Startup]: Failed to get response from server");
        this->onStart(&session);
    }

    // The room's session starts with this start data.
    void start(const std::string& data)
    {
        std::shared_ptr<lobbynet::Session> session(new lobbynet::Session("127.0.0.1", 9, mOwn, "race", 7),
                                                   lobbynet::details::SessionDeleter());
        this->onSessionStart(nullptr, room, std::move(session), data);
    }

    // The clock of the controller and of its sessions.
    ManualNetClock& clock() { return static_cast<ManualNetClock&>(*this->mClock); }

    lobbynet::RoomInfo room;
    bool startupFails = false;

private:
    std::string mOwn;
};
