#!/usr/bin/env bash
# However the game is ended, whatever it is doing, it ends with 0: each row of
# the table walks a new game (two, through kw-lobby, in the networked rows) to
# a state and ends it there, with SIGTERM (a desktop session ending, a service
# manager) or with its own Exit, then finds exit status 0, no critical line in
# Ogre.log and no report of a sanitizer on standard error (for the game built
# with KW_SANITIZE). The rows come in groups, one group a run:
#
#   menus   the name entry (SIGTERM); "Game Mode" (ESC, then Return on "Exit the
#           game?"); the Credits video playing (SIGTERM)
#   races   a single race loading; its start lights counting down; racing with
#           three computer cars; its podium after the finish (SIGTERM each)
#   room    the host and the guest in a room: the guest ends while the lobby
#           stalls (kw-lobby stopped), the host once the lobby is gone (killed)
#   race    a networked race over a bad network (kw-lobby --loss 0.05 --delay
#           100 --jitter 100, which delivers some of the host's last states
#           after its quit), both players holding Up, the host with two
#           computer cars: the host ends in the race; the guest races on alone,
#           the lobby stalls, and the guest ends once its session is lost
#
# usage: exit_states.sh GROUP KARTWELL SAMPLE_DATA_DIR KW_LOBBY KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-480}
group=$1 kartwell=$2 data=$3 lobby=$4 kwdata=$5
source "$(dirname "$0")/net_race_setup.sh"
source "$(dirname "$0")/video_screens.sh"

# The current game's end: status 0, no unexpected critical line, no sanitizer's report.
ended_well()
{
    kw_e2e_wait_exit
    kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after $1"
    kw_e2e_no_unexpected_errors
    kw_e2e_expect "! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' '$KW_RUN/stderr'" \
        "a sanitizer's report on stderr after $1"
    kw_e2e_log "ended with 0 after $1"
}

# SIGTERM to the current game, which must end well.
terminated()
{
    kw_e2e_stop
    ended_well "SIGTERM $1"
}

# A row of one game: ROW begins it in its own folder, then runs the walk (the
# rest of the arguments) and leaves nothing running.
single_row()
{
    local row=$1
    shift
    kw_e2e_begin "exit_states/$row"
    kw_e2e_race_folder "$data"
    "$@"
    kw_e2e_cleanup || kw_e2e_fail "a program of the row $row did not end well"
    trap - EXIT
}

at_name_entry()
{
    kw_e2e_start_game "$kartwell"
    kw_e2e_wait_drawn
    terminated "on the name entry"
}

exit_on_game_mode()
{
    kw_e2e_start_game "$kartwell"
    kw_e2e_name_entry
    kw_menu_mark
    kw_e2e_key Escape
    kw_menu_since_mark '[UIMainMenu::switchState]: screen 23 ""'
    kw_e2e_wait_drawn
    kw_e2e_key Return
    ended_well "Return on \"Exit the game?\""
}

in_credits_video()
{
    kw_e2e_start_game "$kartwell"
    kw_e2e_name_entry
    kw_menu_pick 372 433 '9 "Options: Graphics"' options
    kw_video_park
    kw_menu_mark
    kw_menu_click 345 249
    kw_menu_since_mark '[UIMainMenu::switchState]: screen 16 ""'
    kw_e2e_wait_drawn
    terminated "while the Credits video plays"
}

# From the name entry to a race of three computer cars (the computer at the
# wheel of the player's car, one lap).
race_loading()
{
    printf 'Main.ComputerDrivesPlayer = true\nMain.LapsCount = 1\n' >>"$KW_RUN/config/Main.lua"
    kw_e2e_start_game "$kartwell"
    kw_e2e_start_race
}

while_loading()
{
    race_loading
    terminated "while the race loads"
}

in_countdown()
{
    kw_e2e_hold_start
    race_loading
    kw_e2e_wait_log "[BaseRaceMode::beforeStartSequence]: held before the start lights"
    kw_e2e_wait_drawn
    # Return lets the lights run; they take seconds to reach go.
    kw_e2e_key Return
    kw_e2e_wait_log "[GameState::resetGamePaused]: running again"
    terminated "while the start lights count down"
}

racing()
{
    race_loading
    kw_e2e_wait_log "[BaseRaceMode::beforeStartSequence]: go"
    kw_e2e_until 60 "three seconds of the race" kw_e2e_frames_since \
        "$(grep -nF "[BaseRaceMode::beforeStartSequence]: go" "$KW_RUN/Ogre.log" | cut -d: -f1)" 30
    terminated "in a race of three computer cars"
}

on_podium()
{
    race_loading
    kw_e2e_log_after 0 "[BaseRaceMode::onLapFinished]: finished " 180 || kw_e2e_fail "no finish after 180 s"
    kw_e2e_wait_log '[UIMainMenu::switchState]: screen 20 "Podium"'
    kw_e2e_wait_drawn
    terminated "on the podium after the race"
}

# Up held in the current game's window.
hold_up()
{
    DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" keydown Up || kw_e2e_fail "xdotool keydown Up failed"
}

# Until the current game's log places PLAYER's car COUNT times after go.
placed_after_go()
{
    local count farthest
    read -r count farthest <<<"$(net_race_spread "$KW_RUN/Ogre.log" "$1" "[BaseRaceMode::beforeStartSequence]: go")"
    [ "$count" -ge "$2" ]
}

case $group in
menus)
    single_row name_entry at_name_entry
    single_row game_mode_exit exit_on_game_mode
    single_row credits_video in_credits_video
    ;;
races)
    single_row loading while_loading
    single_row countdown in_countdown
    single_row racing racing
    single_row podium on_podium
    ;;
room)
    net_race_begin exit_states/room "$kartwell" "$data" "$lobby" "$kwdata"
    net_race_games 0
    net_race_make_room
    net_race_join_room
    kw_e2e_game host
    kw_menu_mark
    # The lobby stalls: the guest ends all the same.
    kill -STOP "$KW_LOBBY_PID"
    kw_e2e_game guest
    terminated "in the room while the lobby stalls"
    kill -CONT "$KW_LOBBY_PID"
    kw_e2e_game host
    kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Tyro] left"
    # The lobby is gone: the host finds its connection lost and ends all the same.
    kill -KILL "$KW_LOBBY_PID"
    wait "$KW_LOBBY_PID" 2>/dev/null
    KW_LOBBY_PID=""
    kw_menu_since_mark "[MenuMultiMode::frameStarted]: out of the room: the connection to the lobby was lost"
    kw_e2e_wait_drawn
    KW_E2E_EXPECTED_ERRORS=('[Lobby::receive]: the server closed the connection')
    terminated "on the rooms screen, the lobby gone"
    ;;
race)
    net_race_begin exit_states/race "$kartwell" "$data" "$lobby" "$kwdata" --loss 0.05 --delay 100 --jitter 100
    # The players drive: the computer would take the wheel only after a day.
    net_race_games 86400
    net_race_make_room
    net_race_join_room
    net_race_start
    net_race_go
    for game in host guest; do
        kw_e2e_game $game
        hold_up
    done
    kw_e2e_game host
    kw_e2e_until 90 "the guest's car placed three times in the host's race" placed_after_go Tyro 3
    terminated "in the race, hosting two computer cars"
    # The guest heard the host leave, and races on without the computer cars.
    kw_e2e_game guest
    kw_e2e_wait_log "[UIRace::addMiscPanelText]: Host player quit session: [Mordane]"
    kw_menu_mark
    kw_e2e_until 60 "three frames of the race after the host left" kw_e2e_frames_since "$KW_MENU_MARK" 3
    # The lobby stalls: ten seconds without a datagram lose the session.
    kill -STOP "$KW_LOBBY_PID"
    kw_menu_since_mark "[MultiPlayerMode::onPlayerQuitSession]: [Tyro]"
    kw_e2e_wait_drawn
    terminated "in the race, its session lost"
    kill -CONT "$KW_LOBBY_PID"
    ;;
*)
    kw_e2e_fail "no group \"$group\" (menus, races, room, race)"
    ;;
esac
exit 0
