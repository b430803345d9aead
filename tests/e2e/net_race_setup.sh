# Two games brought to a race through kw-lobby, for the tests of networked
# races (sourced; it sources harness.sh, menu_walk.sh and lobby_server.sh).
# Each game has its own X server, run folder and player folder, whose
# "player.str" names its player and the port it reaches the lobby on; the
# computer drives each player's car ("Main.ComputerDrivesPlayer"). The host,
# Mordane, makes the room: "Multi Player", "Create Room", one lap and two
# computer cars chosen in the room with the mouse. The guest, Tyro: "Multi
# Player", "Get List of Rooms", the room, "Join Room". Both say ready and the
# host clicks "Race".
#
#   net_race_begin NAME KARTWELL DATA KW_LOBBY KWDATA [KW_LOBBY OPTIONS...]
#                                      the run folders under $NET_RACE_TOP, and
#                                      kw-lobby with the options; the test's end
#                                      stops every game, the lobby and its relay
#   net_race_games LATE [GUEST_PORT]   both games started, until both menus are
#                                      up; the guest's driver takes the wheel LATE
#                                      seconds after the start, and the guest
#                                      reaches the lobby on GUEST_PORT (default
#                                      the lobby's own)
#   net_race_make_room                 the host's room, one lap, two computer cars
#   net_race_join_room                 the guest in it (the host's mark stays
#                                      where it was before the computer cars)
#   net_race_type TEXT                 TEXT typed into the current game's window
#                                      at a player's pace
#   net_race_start                     the guest ready, then the host, "Race":
#                                      until both games switch to the race
#   net_race_go                        until each race said "go", with its grid
#                                      and the computer at the wheel
#   net_race_spread LOG PLAYER FROM    "COUNT FARTHEST": how many frame
#                                      statistics lines of LOG after its first
#                                      line holding FROM place PLAYER's car, and
#                                      how far (units) it got from the first place

source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/menu_walk.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lobby_server.sh"

NET_RACE_NAME="" NET_RACE_TOP="" NET_RACE_KARTWELL="" NET_RACE_DATA="" NET_RACE_KWDATA=""

net_race_cleanup()
{
    local status=$?
    kw_e2e_cleanup "$status" || status=1
    kw_lobby_relay_stop
    kw_lobby_stop
    exit "$status"
}

net_race_begin()
{
    NET_RACE_NAME=$1 NET_RACE_KARTWELL=$2 NET_RACE_DATA=$3 NET_RACE_KWDATA=$5
    local lobby=$4
    shift 5
    NET_RACE_TOP=$KW_E2E_OUT/$NET_RACE_NAME
    rm -rf "$NET_RACE_TOP"
    mkdir -p "$NET_RACE_TOP"
    trap net_race_cleanup EXIT
    # The lobby first: each game's settings take its port.
    kw_lobby_start "$lobby" "$NET_RACE_TOP/lobby.out" "$@"
}

# A game in its own folder, started: net_race_game GAME PLAYER LATE PORT.
net_race_game()
{
    kw_e2e_game "$1"
    kw_e2e_begin "$NET_RACE_NAME/$1"
    # Its own trap would leave the lobby running.
    trap net_race_cleanup EXIT
    kw_e2e_race_folder "$NET_RACE_DATA"
    printf 'Main.ComputerDrivesPlayer = true\nMain.ComputerDrivesPlayerAfter = %d\n' "$3" \
        >>"$KW_RUN/config/Main.lua"
    KW_LOBBY_PLAYER_PORT=$4 kw_lobby_player "$NET_RACE_KWDATA" "$KW_RUN/user/player.str" "player name = $2"
    kw_e2e_start "$NET_RACE_KARTWELL"
}

# Until the game's menu is up.
net_race_game_up()
{
    kw_e2e_game "$1"
    kw_e2e_wait_window "Kartwell Vavura"
    kw_e2e_wait_log "[BaseApp::setup]: Exit"
}

net_race_games()
{
    net_race_game host Mordane 0 "$KW_LOBBY_PORT"
    net_race_game guest Tyro "$1" "${2:-$KW_LOBBY_PORT}"
    net_race_game_up host
    net_race_game_up guest
}

# kw-lobby budgets the messages of each player, and the room sends one per key.
net_race_type()
{
    DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" type --delay 120 "$1" \
        || kw_e2e_fail "xdotool type \"$1\" failed"
}

# A click on the top of the three places the room holds for computer cars frees it.
net_race_make_room()
{
    local laps
    kw_e2e_game host
    kw_e2e_name_entry
    kw_menu_pick 340 145 '1 "Rooms"' rooms
    kw_menu_mark
    kw_menu_click 40 357
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: room entered: Kartwell! by player: Mordane"
    for laps in 2 1; do
        kw_menu_mark
        kw_menu_click 386 39
        kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Mordane] set laps count: $laps"
    done
    kw_menu_mark
    kw_menu_click 22 311
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Mordane] set AI count: 2"
    kw_menu_shot room
}

net_race_join_room()
{
    kw_e2e_game guest
    kw_e2e_name_entry
    kw_menu_pick 340 145 '1 "Rooms"' rooms
    kw_menu_click 340 357
    kw_e2e_wait_drawn
    kw_menu_click 400 84
    kw_menu_shot room_picked
    kw_menu_mark
    kw_menu_click 475 357
    kw_menu_since_mark "[MultiplayerControllerSlave::startLobbySlave]: room joined [Kartwell!]"
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: room entered: Kartwell! by player: Tyro"
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Mordane] set laps count: 1"
}

net_race_start()
{
    local game
    kw_e2e_game guest
    kw_menu_click 22 113
    kw_menu_shot ready
    kw_e2e_game host
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Tyro] joined"
    kw_menu_mark
    kw_menu_click 22 113
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: every player is ready: the race may start"
    kw_menu_shot all_ready
    kw_menu_click 475 433
    for game in host guest; do
        kw_e2e_game $game
        kw_e2e_wait_log "[UIMainMenuMulti::addEvent]: session started"
        kw_e2e_wait_log "game mode switching started [3-7]"
    done
}

# Each race: the grid, the start and the computer at the wheel.
net_race_started()
{
    kw_e2e_game "$1"
    kw_e2e_until 120 "the race started" grep -qsF "[BaseRaceMode::beforeStartSequence]: go" "$KW_RUN/Ogre.log"
    kw_e2e_expect "grep -qF '$2' '$KW_RUN/Ogre.log'" "the grid is not \"$2\": $(grep -F 'prepareDataForSession' "$KW_RUN/Ogre.log")"
    kw_e2e_expect "grep -qF \"drives the player's car\" '$KW_RUN/Ogre.log'" "the computer does not drive the player's car"
}

net_race_go()
{
    net_race_started host "1 remote players and 0 networked computer cars on the grid, hosting 2 local computer cars"
    net_race_started guest "1 remote players and 2 networked computer cars on the grid, joining 0 local computer cars"
}

net_race_spread()
{
    awk -v from="$3" -v mark="[MultiPlayerMode::frameStatistics]: player $2 at " '
        !on { on = index($0, from) > 0; next }
        (at = index($0, mark)) > 0 {
            split(substr($0, at + length(mark)), place, " ")
            if(!n++) { x = place[1]; z = place[3] }
            d = sqrt((place[1] - x) ^ 2 + (place[3] - z) ^ 2)
            if(d > m) m = d
        }
        END { printf "%d %d", n, m }' "$1"
}
