// Another player for the whole-game lobby tests: the game's own controllers (a
// guest's, or a host's), driven line by line from standard input, writing what
// they hear to standard output (one line each, flushed) and their own lines to
// "peer.log" in the working folder. It knows the tracks and characters of the
// data folder's "kartwell.str", as the game does.
//
// usage: kw-lobby-peer DATA_DIR HOST PORT ROOM NAME [SECONDS]
// commands:
//   join                            joins ROOM as NAME: "entered ..." or "join failed: REASON"
//   host                            creates ROOM, all 12 places for players: "entered ..." or
//                                   "host failed: REASON"
//   state READY CHARACTER [CHAT]    a room-state message (READY 0 or 1) to the room, itself included
//   start-unreadable                as host: starts the room's race with start data no game can
//                                   read ("sent", or "not sent" without a room of its own)
//   quit                            leaves the room and ends with 0 (so does the end of the input)
// It ends with 2 after SECONDS (default 240) whatever happens, and with 1 on
// wrong arguments or data it cannot read.
#include "menus/LobbyCatalogue.h"
#include "net/MultiplayerControllerEvents.h"
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"
#include "net/lobbynet/Errors.h"
#include "net/lobbynet/Lobby.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
    void say(const std::string& line)
    {
        std::cout << line << std::endl;
    }

    std::string list(const std::vector<std::string>& names)
    {
        std::string text;
        for(const std::string& name : names)
            text += " " + name;
        return text;
    }

    class Printer : public MultiplayerControllerEvents
    {
    public:
        void onRoomEnter(const std::string& room, const std::string& player,
                         const std::vector<std::string>& others) override
        {
            say("entered " + room + " as " + player + " with" + list(others));
        }
        void onPlayerEjected(const std::string& name) override { say("ejected " + name); }
        void onPlayerJoined(const std::string& name) override { say("joined " + name); }
        void onPlayerLeft(const std::string& name) override { say("left " + name); }
        void onNewHost(const std::string& name) override { say("new host " + name); }
        void onReconfigure(const std::string& name) override { say("reconfigured " + name); }
        void onReconfigureFailed(const std::string& name) override { say("reconfigure failed " + name); }
        void onRoomClosed(const std::string& name) override { say("closed " + name); }
        void onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data) override
        {
            std::ostringstream line;
            line << "message from " << sender << ": type=" << data.type << " ready=" << data.isReady
                 << " character=" << data.characterName << " track=" << data.trackName << " ai=" << data.aiCount
                 << " laps=" << data.lapsCount << " chat=" << data.playerMessage;
            say(line.str());
        }
        void onPlayerAddedToSession(const std::string&) override {}
        void onPlayerQuitSession(const std::string&, bool) override {}
        void onSessionReadyToStart() override {}
        void onSessionNotReadyToStart() override {}
        void onSessionStart(const MultiplayerSessionStartInfo&) override { say("session start"); }
        void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>&,
                             const std::vector<MultiplayerSessionData>&, bool) override
        {
        }
        void onError(const std::string& text) override { say("error " + text); }
    };

    // The host's controller, which can also start a race no game can follow,
    // and which races no race itself.
    class PeerHost : public MultiplayerControllerMaster
    {
    public:
        using MultiplayerControllerMaster::MultiplayerControllerMaster;

        bool startUnreadable()
        {
            if(!mLobby || !isLobbyHost())
                return false;
            mLobby->startSession("no start data");
            return true;
        }

    protected:
        void startupSession(lobbynet::Session&) override
        {
            throw lobbynet::RuntimeError("kw-lobby-peer races no race");
        }
    };

    // Standard input cut into lines without ever waiting for it.
    class Commands
    {
    public:
        // The next whole line, if one has come.
        bool next(std::string& line)
        {
            char chunk[512];
            pollfd input{STDIN_FILENO, POLLIN, 0};
            while(!mEnded && poll(&input, 1, 0) > 0)
            {
                const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
                if(got <= 0)
                    mEnded = true;
                else
                    mBuffer.append(chunk, static_cast<size_t>(got));
            }
            const size_t end = mBuffer.find('\n');
            if(end == std::string::npos)
                return false;
            line = mBuffer.substr(0, end);
            mBuffer.erase(0, end + 1);
            return true;
        }
        // The input has ended and every line of it was taken.
        bool done() const { return mEnded && mBuffer.find('\n') == std::string::npos; }

    private:
        std::string mBuffer;
        bool mEnded = false;
    };
}

int main(int argc, char** argv)
{
    if(argc != 6 && argc != 7)
    {
        std::cerr << "usage: kw-lobby-peer DATA_DIR HOST PORT ROOM NAME [SECONDS]\n";
        return 1;
    }
    const std::string data = argv[1], host = argv[2], room = argv[4], name = argv[5];
    const unsigned long port = std::strtoul(argv[3], nullptr, 10);
    const long seconds = argc == 7 ? std::strtol(argv[6], nullptr, 10) : 240;
    if(port == 0 || port > 65535 || seconds <= 0)
    {
        std::cerr << "kw-lobby-peer: bad port or time limit\n";
        return 1;
    }

    // The archives are found as the game finds them: in the resource group "PF".
    Ogre::LogManager logs;
    logs.createLog("peer.log", true, false, false);
    Ogre::Root root("", "", "");
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(data, "FileSystem", "PF");
    PFLoader store;
    if(!store.init("store.pf", ""))
    {
        std::cerr << "kw-lobby-peer: no store.pf in " << data << "\n";
        return 1;
    }
    STRKartwell kartwell;
    kartwell.parse(store);

    Printer printer;
    const MultiplayerCatalogue catalogue = LobbyCatalogue::read(kartwell).forPeers();
    std::unique_ptr<MultiplayerController> player;
    PeerHost* hosting = nullptr;
    Commands commands;
    bool joined = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while(std::chrono::steady_clock::now() < deadline)
    {
        std::string line;
        if(commands.next(line))
        {
            std::istringstream words(line);
            std::string command;
            words >> command;
            if((command == "join" || command == "host") && !player)
            {
                const auto lobbyPort = static_cast<unsigned short>(port);
                if(command == "join")
                {
                    player = std::make_unique<MultiplayerControllerSlave>(&printer, 350, catalogue);
                    joined = player->startLobbySlave(host, lobbyPort, name, room);
                }
                else
                {
                    auto master = std::make_unique<PeerHost>(&printer, 350, catalogue);
                    hosting = master.get();
                    player = std::move(master);
                    joined = player->startLobbyMaster(host, lobbyPort, name, room, 12, 0, "kw-lobby-peer");
                }
                if(!joined)
                    say(command + " failed: " + player->getLastError());
            }
            else if(command == "state")
            {
                int ready = 0;
                MultiplayerLobbyData state;
                words >> ready >> state.characterName;
                std::getline(words >> std::ws, state.playerMessage);
                state.isReady = ready != 0;
                say(player && player->sendLobbyMessage(state, true, 1) ? "sent" : "not sent");
            }
            else if(command == "start-unreadable")
                say(hosting && hosting->startUnreadable() ? "sent" : "not sent");
            else if(command == "quit")
                return 0;
            else
                say("unknown command: " + line);
        }
        if(commands.done())
            return 0;
        if(joined)
            player->receiveData();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    say("time limit");
    return 2;
}
