// A multiplayer controller listener that writes down every event it gets, in
// order, as short texts ("joined bob", "ready", ...), and keeps the records the
// richer events carry, for the tests of the controller and of the lobby mode.
#pragma once

#include "net/MultiplayerControllerEvents.h"

#include <algorithm>
#include <string>
#include <vector>

class RecordingEvents : public MultiplayerControllerEvents
{
public:
    // Event texts in arrival order. onSessionUpdate adds no text here, so tests read updates
    // through the counter and the last* members instead.
    std::vector<std::string> events;
    std::vector<std::pair<std::string, MultiplayerLobbyData>> lobbyMessages;
    std::vector<MultiplayerSessionStartInfo> starts;
    // Each update replaces this map and the AI list wholesale, so only the latest session snapshot
    // is kept.
    std::map<std::string, MultiplayerSessionData> lastPlayers;
    std::vector<MultiplayerSessionData> lastAICars;
    size_t updates = 0;

    // Matches whole texts only, so "joined bob" does not match "joined bobby".
    bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    size_t count(const std::string& event) const
    {
        // Tells repeats apart from a single event: two "joined bob" calls give 2.
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }

    void onRoomEnter(const std::string& roomName, const std::string& playerName,
                     const std::vector<std::string>& otherPlayers) override
    {
        // Room "r1", player "ann" and others {"bob", "cy"} give "entered r1 as ann with bob cy".
        // With no others the text ends in "with".
        std::string text = "entered " + roomName + " as " + playerName + " with";
        for(const std::string& name : otherPlayers)
            text += " " + name;
        events.push_back(text);
    }
    void onPlayerEjected(const std::string& name) override { events.push_back("ejected " + name); }
    void onPlayerJoined(const std::string& name) override { events.push_back("joined " + name); }
    void onPlayerLeft(const std::string& name) override { events.push_back("left " + name); }
    void onNewHost(const std::string& name) override { events.push_back("new host " + name); }
    void onReconfigure(const std::string& name) override { events.push_back("reconfigured " + name); }
    void onReconfigureFailed(const std::string& name) override { events.push_back("reconfigure failed " + name); }
    void onRoomClosed(const std::string& name) override { events.push_back("closed " + name); }
    void onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data) override
    {
        // The text records only the sender; the lobby data itself is kept in lobbyMessages, in the
        // same order.
        events.push_back("message from " + sender);
        lobbyMessages.emplace_back(sender, data);
    }
    void onPlayerAddedToSession(const std::string& name) override { events.push_back("added " + name); }
    void onPlayerQuitSession(const std::string& name, bool quitterIsHost) override
    {
        // A host quitting reads "quit ann (host)", any other player just "quit ann".
        events.push_back("quit " + name + (quitterIsHost ? " (host)" : ""));
    }
    void onSessionReadyToStart() override { events.push_back("ready"); }
    void onSessionNotReadyToStart() override { events.push_back("not ready"); }
    void onSessionStart(const MultiplayerSessionStartInfo& info) override
    {
        events.push_back("start");
        starts.push_back(info);
    }
    // The final flag is ignored; every call bumps updates even if nothing changed.
    void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>& players,
                         const std::vector<MultiplayerSessionData>& aiCars, bool) override
    {
        lastPlayers = players;
        lastAICars = aiCars;
        ++updates;
    }
    void onError(const std::string& text) override { events.push_back("error " + text); }
};
