// How the multiplayer controller reports to the mode that listens (the lobby or
// the networked race). Not owned by the controller; no virtual destructor.
#pragma once

class MultiplayerControllerEvents
{
protected:
    ~MultiplayerControllerEvents() = default;
};
