// The content of one lobby message that the players of a room exchange: room
// state and chat (type 0), a player's or a computer car's finish (1, 2) and a
// cheat the others must show (3). Which fields a type carries is the
// controller's fillLobbyMessage and parseLobbyMessage.
#pragma once

#include <string>

struct MultiplayerLobbyData
{
    enum Type : unsigned
    {
        RoomState = 0,
        PlayerFinished = 1,
        AIFinished = 2,
        RemoteCheat = 3,
    };

    unsigned type = RoomState;
    bool isReady = false;
    std::string characterName;
    std::string playerMessage;
    // Carries the host's race settings when not empty; guests send it empty.
    std::string trackName;
    unsigned aiCount = 0;
    unsigned aiStrength = 0;
    unsigned lapsCount = 0;
    float bestTime = 0.0f;    // seconds
    float totalTime = 0.0f;   // seconds; a cheat's code for type 3
};
