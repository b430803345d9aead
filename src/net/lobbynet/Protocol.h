// The words and limits both ends of the lobby and session protocols agree on:
// message type names (their misspellings are part of the protocol), the reply
// tokens that are not JSON, the version, sizes and the timings the client keeps.
// Shared by the game's clients and by kw-lobby, so that neither spells them alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lobbynet
{
    namespace frontend
    {
        // Client to server, over TCP (GetRooms over UDP).
        constexpr const char* Envelop = "FrontendMessage$Envelop";
        constexpr const char* CreateRoom = "FrontendMessage$CreateRoom";
        constexpr const char* JoinRoom = "FrontendMessage$JoinRoom";
        constexpr const char* Reconfigure = "FrontendMessage$Reconfigure";
        constexpr const char* LeaveRoom = "FrontendMessage$LeaveRoom";
        constexpr const char* EjectPlayer = "FrontendMessage$EjectPlayer";
        constexpr const char* CloseRoom = "FrontendMessage$CloseRoom";
        constexpr const char* StartSession = "FrontendMessage$StartSession";
        constexpr const char* Message = "FrontendMessage$Message";
        constexpr const char* GetRooms = "FrontendMessage$GetRooms";
        // Server to client.
        constexpr const char* Greeting = "FrontendMessage$Greeting";
        constexpr const char* Update = "FrontendMessage$Update";
        constexpr const char* SessionStarted = "FrontendMessage$SessionStarted";
        constexpr const char* Ejected = "FrontendMessage$Ejected";
        constexpr const char* ReconfigureSucc = "FrontendMessage$ReconfigureSucc";
        constexpr const char* ReconfigureSuck = "FrontendMessage$ReconfigureSuck";

        // Replies to CreateRoom and JoinRoom that are not JSON: exactly these four bytes.
        constexpr const char* ReplyRoom = "ROOM";   // room name refused (create), or no such room (join)
        constexpr const char* ReplyFull = "FULL";   // no free place (join)
        constexpr const char* ReplyName = "NAME";   // player name refused (join)

        // The only version the client accepts, and the one kw-lobby speaks.
        constexpr int VersionMajor = 0;
        constexpr int VersionMinor = 8;

        // Flag bits of Update and Ejected (the low 8 bits of "flags").
        constexpr uint8_t FlagIsEjected = 1;
        constexpr uint8_t FlagJoined = 2;
        constexpr uint8_t FlagLeft = 4;
        constexpr uint8_t FlagNewHost = 8;
        constexpr uint8_t FlagRoomClosedByHost = 16;
        constexpr uint8_t FlagReconfiguredByHost = 32;   // reported by the client itself
        constexpr uint8_t FlagReconfigureFail = 64;      // reported by the client itself

        constexpr unsigned short DefaultPort = 8800;
    }

    namespace backend
    {
        // Client to session host (always inside an Envelop).
        constexpr const char* Envelop = "BackendMessage$Envelop";
        constexpr const char* Ready = "BackendMessage$Ready";
        constexpr const char* Update = "BackendMessage$Update";
        constexpr const char* Message = "BackendMessage$Message";
        constexpr const char* KeepAlive = "BackendMessage$KeepAlive";
        constexpr const char* RequestSync = "BackendMessage$RequestSync";
        constexpr const char* ClockSync = "BackendMessage$ClockSync";
        constexpr const char* Quit = "BackendMessage$Quit";
        // Session host to client (bare objects), besides KeepAlive, ClockSync, Quit and Message.
        constexpr const char* Start = "BackendMessage$Start";
        constexpr const char* SessionState = "BackendMessage$SessionState";
        constexpr const char* Sync = "BackendMessage$Sync";
        constexpr const char* Ack = "BackendMessage$Ack";

        // The session host's first answer to Ready may be these four bytes.
        constexpr const char* ReplySucc = "SUCC";

        // Sequence numbers of reliable requests run 1..1023, then 0; this marks an unreliable one.
        constexpr uint32_t SeqIdxSpace = 1024;
        constexpr uint32_t SeqIdxUnreliable = 1025;
        constexpr size_t MaxPendingReliable = 32;
        constexpr uint64_t ResendAfterMs = 1000;
        constexpr uint64_t ClockSyncEveryMs = 30000;
        constexpr uint64_t ConnectionTimeoutMs = 10000;
    }

    // Largest UDP payload, both ways.
    constexpr size_t MaxDatagramBytes = 65507;
    // Largest lobby message the client reads, and so the most one unfinished
    // value in its stream may hold.
    constexpr size_t MaxLobbyReadBytes = 4194304;
    // Blocking waits: this many non-blocking tries, this far apart.
    constexpr unsigned WaitPolls = 101;
    constexpr unsigned WaitPollIntervalMs = 100;
    // The connect to the lobby host gives up after this long.
    constexpr unsigned ConnectTimeoutMs = 5000;
    // What the lobby client sends waits in a queue until the socket takes it:
    // at most this many bytes (some 700 room-state messages, more than the game
    // sends in the time below), and a connection that takes none of them for
    // this long is lost.
    constexpr size_t MaxLobbyQueueBytes = 262144;
    constexpr uint64_t LobbyQueueStallMs = 10000;
}
