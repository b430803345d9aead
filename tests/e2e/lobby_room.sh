#!/usr/bin/env bash
# The lobby room as a player reaches it, against kw-lobby started here on a port
# the system picks (written into the player's "player.str" as "lobby port", where
# the rooms screen takes it from). The game's player, on the default address
# 127.0.0.1: "Multi Player", "Get List of Rooms" (the address turns green),
# "Create Room". A second player, kw-lobby-peer (the game's own controllers,
# fed commands through a pipe), joins as a guest: the room screen shows both
# names. A line typed in the game reaches the other player as it is typed, and
# the other player's line shows in its row; both say ready and "Race" becomes
# live, the other takes it back and "Race" is dead again; "Exit" leaves the
# room, which closes with its host (the other player hears it), for "Game
# Mode". Then another kw-lobby-peer hosts a room: the game picks it from the
# room list, joins it ("Join Room") and
# shows its host, says ready as a guest, sees the host start a race it cannot
# follow (a red line below the rows says so) and leaves again. Last, a room of
# the game's own and the lobby server stopped: the game goes back to the rooms
# screen, says why, and a new "Create Room" fails with a message, not a hang.
# ESC and Return end the game with 0; its log holds no critical line but the
# lobby client's own about the lost server and the failed connection, and the
# unreadable start data.
# Every step is checked in Ogre.log, in what the other player heard and on a
# screenshot, all kept in the run folder.
# usage: lobby_room.sh KARTWELL SAMPLE_DATA_DIR KW_LOBBY KW_LOBBY_PEER KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
source "$(dirname "$0")/lobby_server.sh"
kartwell=$1 data=$2 lobby=$3 peer=$4 kwdata=$5

PEER_PID="" PEER_OUT=""
lobby_cleanup()
{
    local status=$?
    exec 7>&- 2>/dev/null
    for pid in $PEER_PID $KW_LOBBY_PID; do
        kill -TERM "$pid" 2>/dev/null
    done
    kw_e2e_cleanup "$status" || status=1
    exit "$status"
}

# Until the other player's output holds TEXT after its first FROM lines (60 s).
peer_heard()
{
    local from=$1 text=$2 tries=0
    until tail -n +"$((from + 1))" "$PEER_OUT" | grep -qF -- "$text"; do
        kill -0 "$PEER_PID" 2>/dev/null || kw_e2e_fail "the other player ended before it heard \"$text\""
        tries=$((tries + 1))
        [ $tries -gt 600 ] && kw_e2e_fail "the other player did not hear \"$text\" within 60 s"
        sleep 0.1
    done
}
peer_lines() { wc -l <"$PEER_OUT"; }
peer_do() { echo "$*" >&7; }
# Another player in its own folder, waiting for its commands on descriptor 7:
# start_peer FOLDER ROOM NAME.
start_peer()
{
    mkdir -p "$KW_RUN/$1"
    mkfifo "$KW_RUN/$1/in"
    (cd "$KW_RUN/$1" && exec "$peer" "$data" 127.0.0.1 "$port" "$2" "$3" 200 <in >out 2>err) &
    PEER_PID=$!
    PEER_OUT=$KW_RUN/$1/out
    exec 7>"$KW_RUN/$1/in"
}
# The other player leaves the room and ends well.
quit_peer()
{
    local status
    peer_do quit
    wait "$PEER_PID"
    status=$?
    exec 7>&-
    PEER_PID=""
    kw_e2e_expect "[ $status -eq 0 ]" "the other player ended with $status: $(cat "${PEER_OUT%/out}/err")"
}

# How many pixels of a design rectangle differ between two shots.
shots_differ()
{
    local x1 y1 x2 y2
    read -r x1 y1 < <(kw_e2e_menu_point "$1" "$2")
    read -r x2 y2 < <(kw_e2e_menu_point "$3" "$4")
    convert "$KW_RUN/$5.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage "$KW_RUN/crop-a.png"
    convert "$KW_RUN/$6.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage "$KW_RUN/crop-b.png"
    compare -metric AE -fuzz 5% "$KW_RUN/crop-a.png" "$KW_RUN/crop-b.png" null: 2>&1 | cut -d' ' -f1
}

kw_e2e_begin lobby_room
trap lobby_cleanup EXIT
kw_e2e_game_folder "$data"

# The lobby server on a free port of the loopback address.
kw_lobby_start "$lobby" "$KW_RUN/lobby.out"
port=$KW_LOBBY_PORT
kw_lobby_player "$kwdata" "$KW_RUN/user/player.str"

kw_e2e_start_game "$kartwell"
log=$KW_RUN/Ogre.log
kw_menu_shot name
kw_e2e_name_entry
kw_menu_shot game_mode

# The rooms screen: the address box holds 127.0.0.1; the room list of the lobby
# on the player's port turns it green.
kw_menu_pick 340 145 '1 "Rooms"' rooms
kw_menu_click 340 357
kw_menu_shot rooms_listed
green=$(kw_menu_pixels_in 20 215 190 233 rooms_listed "g > 0.6 && r < 0.4 && b < 0.4")
kw_e2e_log "green pixels in the address box: $green"
kw_e2e_expect "[ $green -gt 20 ]" "the address box did not turn green: no room list from the lobby on port $port"

# "Create Room": the game enters its room as its host.
kw_menu_mark
kw_menu_click 40 357
kw_menu_since_mark "game mode switching started [0-3]"
kw_menu_since_mark "[MultiplayerControllerMaster::startLobbyMaster]: room created [Kartwell!]"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: room entered: Kartwell! by player: Mordane"
kw_menu_shot room_alone

# The other player joins and hears the host's state and race at once.
start_peer tyro 'Kartwell!' Tyro
kw_menu_mark
from=0
peer_do join
peer_heard "$from" "entered Kartwell! as Tyro with Mordane"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Tyro] joined"
peer_heard "$from" "message from Mordane: type=0 ready=0 character=frantic track=desert track ai=3"
kw_menu_shot room_two
row0=$(kw_menu_white_in 40 106 125 124 room_two)
row1_before=$(kw_menu_white_in 40 128 125 146 room_alone)
row1=$(kw_menu_white_in 40 128 125 146 room_two)
kw_e2e_log "white pixels of the names: row 0 $row0, row 1 $row1_before alone and $row1 with the other player"
kw_e2e_expect "[ $row0 -gt 30 ]" "the host's own name is not shown ($row0 white pixels)"
kw_e2e_expect "[ $row1 -gt $((row1_before + 30)) ]" "the other player's name is not shown ($row1 white pixels)"

# A line typed in the game reaches the other player as it is typed; Return empties it.
from=$(peer_lines)
kw_e2e_key h e l l o
peer_heard "$from" "chat=hello"
kw_e2e_key Return
line=$(grep -nF "chat=hello" "$PEER_OUT" | tail -n 1 | cut -d: -f1)
peer_heard "$line" "message from Mordane: type=0 ready=0 character=frantic track=desert track ai=3 laps=3 chat="
kw_e2e_expect "tail -n 1 '$PEER_OUT' | grep -q 'chat=\$'" "Return did not empty the line for the other player"

# The other player's line shows in its row; its ready lamp lights.
kw_menu_mark
from=$(peer_lines)
peer_do "state 1 cyber hi there"
peer_heard "$from" "sent"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Tyro] select character: cyber"
kw_menu_since_mark "[MultiplayerControllerMaster::setPlayerReady]"
kw_menu_shot other_ready
chat=$(kw_menu_white_in 189 134 330 152 other_ready)
kw_e2e_log "white pixels of the other player's line: $chat"
kw_e2e_expect "[ $chat -gt 30 ]" "the other player's line is not shown in its row ($chat white pixels)"
kw_menu_not_since_mark "the race may start"

# The host's own lamp: every player is ready, and "Race" comes alive.
kw_menu_mark
from=$(peer_lines)
kw_menu_click 22 113
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: every player is ready: the race may start"
peer_heard "$from" "message from Mordane: type=0 ready=1"
kw_menu_shot race_live
live=$(shots_differ 435 392 516 475 other_ready race_live)
kw_e2e_log "pixels of \"Race\" changed as it came alive: $live"
kw_e2e_expect "[ $live -gt 200 ]" "\"Race\" did not come alive ($live pixels changed)"

# The other player takes its ready back: "Race" is dead again.
kw_menu_mark
peer_do "state 0 cyber"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: not every player is ready: the race may not start"
kw_menu_shot race_dead
dead=$(shots_differ 435 392 516 475 other_ready race_dead)
kw_e2e_log "pixels of \"Race\" unlike its first dead look: $dead"
kw_e2e_expect "[ $dead -lt 100 ]" "\"Race\" did not go dead again ($dead pixels unlike before)"

# "Exit": back to "Game Mode"; the room closes with its host, and the other
# player hears it closed.
kw_menu_mark
from=$(peer_lines)
kw_menu_click 575 433
kw_menu_since_mark "game mode switching started [3-0]"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 0 "Game Mode"'
peer_heard "$from" "closed Mordane"
kw_menu_shot left_room
kw_e2e_no_unexpected_errors
quit_peer

# A room another player hosts, chosen from the list and joined as a guest.
start_peer boss Den Boss
peer_do host
peer_heard 0 "entered Den as Boss with"
kw_menu_pick 340 145 '1 "Rooms"' rooms_join
kw_menu_click 340 357
kw_e2e_wait_drawn
kw_menu_click 400 84
kw_menu_shot room_details
join=$(shots_differ 455 345 560 365 rooms_join room_details)
kw_e2e_expect "[ $join -gt 50 ]" "\"Join Room\" did not show for the room picked ($join pixels changed)"
kw_menu_mark
from=$(peer_lines)
kw_menu_click 475 357
kw_menu_since_mark "game mode switching started [0-3]"
kw_menu_since_mark "[MultiplayerControllerSlave::startLobbySlave]: room joined [Den]"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: room entered: Den by player: Mordane"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player: Boss"
peer_heard "$from" "joined Mordane"
peer_do "state 1 cyber welcome"
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Boss] select character: cyber"
kw_menu_shot guest_room
boss=$(kw_menu_white_in 40 128 125 146 guest_room)
kw_e2e_expect "[ $boss -gt 30 ]" "the host's name is not shown in row 1 ($boss white pixels)"
# A guest's ready goes out without a race of its own.
from=$(peer_lines)
kw_menu_click 22 113
peer_heard "$from" "message from Mordane: type=0 ready=1 character=frantic track= ai=0 laps=0"
# The host starts a race with start data no game can read: the room stays,
# and says in red below the rows that the race did not start.
kw_menu_mark
from=$(peer_lines)
peer_do start-unreadable
peer_heard "$from" "sent"
kw_menu_since_mark "[UIMainMenuMulti::showError]: Error: session not started"
kw_menu_shot start_failed
failed=$(kw_menu_pixels_in 160 366 480 392 start_failed "r > 0.6 && g < 0.3 && b < 0.3")
kw_e2e_log "red pixels of the failed start: $failed"
kw_e2e_expect "[ $failed -gt 30 ]" "the room does not say the race did not start ($failed red pixels)"
kw_menu_mark
from=$(peer_lines)
kw_menu_click 575 433
kw_menu_since_mark '[UIMainMenu::switchState]: screen 0 "Game Mode"'
peer_heard "$from" "left Mordane"
kw_menu_shot left_guest_room
quit_peer

# The room again, then the lobby server goes: back to the rooms screen, saying why.
kw_menu_pick 340 145 '1 "Rooms"' rooms_again
kw_menu_mark
kw_menu_click 40 357
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: room entered: Kartwell! by player: Mordane"
kw_lobby_stop
kw_menu_since_mark "[MenuMultiMode::frameStarted]: out of the room: the connection to the lobby was lost"
kw_menu_since_mark "game mode switching started [3-0]"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 1 "Rooms"'
kw_menu_shot server_gone
message=$(kw_menu_pixels_in 160 365 480 390 server_gone "r > 0.6 && g < 0.3 && b < 0.3")
kw_e2e_log "red pixels of the message: $message"
kw_e2e_expect "[ $message -gt 30 ]" "the rooms screen does not say why ($message red pixels)"

# No lobby at that address any more: "Create Room" comes back with the reason.
kw_menu_mark
kw_menu_click 40 357
kw_menu_since_mark "[MenuMultiMode::doInitData]: no room entered: "
kw_menu_since_mark '[UIMainMenu::switchState]: screen 1 "Rooms"'
kw_menu_shot no_server

# The lobby client says, at the critical level, that its server went, and the
# host's controller that it could not connect.
KW_E2E_EXPECTED_ERRORS=('[Lobby::receive]: the server closed the connection'
    '[MultiplayerControllerSlave::onSessionStart]: the start data is not readable'
    'Error: session not started'
    '[MultiplayerControllerMaster::startLobbyMaster]: Lobby[Lobby]: Failed to connect to server')
kw_menu_exit_game
exit 0
