// The game's side of the lobby and session client, shared by the lobby mode and
// the networked race mode so that it outlives the switch between them.
// Not connected to a lobby server yet: it holds the listener and the session.
#pragma once

class MultiplayerControllerEvents;

class MultiplayerController
{
public:
    MultiplayerController();
    virtual ~MultiplayerController();

    void setEvents(MultiplayerControllerEvents* events) { mEvents = events; }
    MultiplayerControllerEvents* getEvents() const { return mEvents; }

    // Drops the network session and resets the session fields. Virtual because
    // the mode switcher calls it: the shell sits below the network code and
    // reaches it through the table, never by linking it.
    virtual void clearSession();
    bool hasSession() const { return mHasSession; }

private:
    MultiplayerControllerEvents* mEvents = nullptr;
    bool mHasSession = false;
};
