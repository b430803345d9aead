// The game's side of the lobby and session client, shared by the lobby mode and
// the networked race mode so that it outlives the switch between them.
// Not connected to a lobby server yet: it holds the listener and the session,
// and a lobby start fails, with its reason kept for the menu to show.
#pragma once

#include <string>

class MultiplayerControllerEvents;

class MultiplayerController
{
public:
    MultiplayerController();
    virtual ~MultiplayerController();

    void setEvents(MultiplayerControllerEvents* events) { mEvents = events; }
    MultiplayerControllerEvents* getEvents() const { return mEvents; }

    // Connects to the lobby server and creates a room of limit + reserved
    // places (reserved of them for computer cars), or joins the named room.
    // Block while they wait; false on any failure, getLastError says why.
    virtual bool startLobbyMaster(std::string host, unsigned short port, std::string playerName,
                                  std::string roomName, unsigned int limit, unsigned int reserved,
                                  const std::string& userParam);
    virtual bool startLobbySlave(std::string host, unsigned short port, std::string playerName,
                                 std::string roomName);
    // Why the last lobby start failed, in words a player can read; empty when it did not.
    const std::string& getLastError() const { return mLastError; }

    // Drops the network session and resets the session fields. Virtual because
    // the mode switcher calls it: the shell sits below the network code and
    // reaches it through the table, never by linking it.
    virtual void clearSession();
    bool hasSession() const { return mHasSession; }

protected:
    std::string mLastError;

private:
    MultiplayerControllerEvents* mEvents = nullptr;
    bool mHasSession = false;
};
