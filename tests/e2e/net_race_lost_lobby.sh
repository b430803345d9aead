#!/usr/bin/env bash
# A race outlives one game's lobby connection. The host Mordane and the guest
# Tyro race one lap through kw-lobby with two computer cars, brought there as
# net_race_setup.sh says; the guest reaches the lobby through kw-lobby-relay,
# while the race session goes to the lobby's session port itself. Once the
# guest's race is under way the relay cuts the guest's lobby connection, and
# kw-lobby sees the guest leave the room; the session goes on.
# The guest's race is out of the room and waits for nobody but its player: its
# finish shows "Error sending finish data!!!" (never "Final lap finished"), the
# host's car keeps moving after the cut, the race ends by itself, and the game
# leaves it for the rooms screen, saying in red that the connection to the
# lobby was lost.
# The host's race shows "Player left lobby: [Tyro]" and stops waiting for the
# guest's finish (which never comes); the guest's car keeps moving, the host's
# finish shows, the race ends by itself and the game goes back to its room,
# where the guest is no more.
# Each game is then closed and ends with 0, with no critical line but those
# the lost connection explains.
# usage: net_race_lost_lobby.sh KARTWELL SAMPLE_DATA_DIR KW_LOBBY KWDATA KW_LOBBY_RELAY
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-480}
source "$(dirname "$0")/net_race_setup.sh"
relay=$5

net_race_begin net_race_lost_lobby "$1" "$2" "$3" "$4"
kw_lobby_relay_start "$relay" "$NET_RACE_TOP/relay.out"
net_race_games 0 "$KW_RELAY_PORT"
net_race_make_room
net_race_join_room
net_race_start
net_race_go

# A few seconds into the guest's race (the host's car placed in three frame
# statistics lines after go), its lobby connection is cut: the only one through
# the relay.
go="[BaseRaceMode::beforeStartSequence]: go"
racing_for()
{
    local count farthest
    read -r count farthest <<<"$(net_race_spread "$KW_RUN/Ogre.log" Mordane "$go")"
    [ "$count" -ge "$1" ]
}
kw_e2e_game guest
kw_e2e_until 60 "the guest's race under way" racing_for 3
kw_lobby_relay_cut
kw_e2e_expect "[ '$KW_RELAY_CUT' = 1 ]" "the relay cut $KW_RELAY_CUT connections, not the guest's one"

lost="[MultiPlayerMode::checkRoomLost]: out of the room"
left="[UIRace::addMiscPanelText]: Player left lobby: [Tyro]"
kw_e2e_wait_log "$lost"
kw_e2e_game host
kw_e2e_wait_log "$left"
kw_e2e_wait_log "[MultiPlayerMode::stopWaitingFor]: [Tyro] is out of the room"

# Until the race is over for this game by itself (a lap of the sample track
# takes the computer about 45 s); the other player's car moved on after FROM,
# the line that said its lobby connection or the other player was gone.
race_over()
{
    local other=$1 from=$2 log=$KW_RUN/Ogre.log spread count farthest
    kw_e2e_until 300 "the race was over" grep -qsF "[MultiPlayerMode::checkRaceFinished]: the race is over" "$log"
    kw_e2e_log "$(grep -F "[MultiPlayerMode::checkRaceFinished]" "$log")"
    kw_e2e_expect "grep -qF '[UIRace::addMiscPanelText]: Race finished: [' '$log'" "no message \"Race finished: [\""
    spread=$(net_race_spread "$log" "$other" "$from")
    kw_e2e_log "$other's car after \"$from\": places logged, farthest from its first (units): $spread"
    read -r count farthest <<<"$spread"
    kw_e2e_expect "[ $count -ge 10 ] && [ $farthest -gt 50 ]" "$other's car did not move on after \"$from\" ($spread)"
}

# The guest's finish went to nobody, and says so.
kw_e2e_game guest
race_over Mordane "$lost"
log=$KW_RUN/Ogre.log
kw_e2e_expect "grep -qF '[UIRace::addMiscPanelText]: Error sending finish data!!!' '$log'" \
    "no message \"Error sending finish data!!!\""
kw_e2e_expect "! grep -qF 'Final lap finished' '$log'" "a finish that went nowhere was shown as sent"
kw_e2e_expect "grep -qF ', out of the room: nobody was told' '$log'" "the finish is not logged as told to nobody"
kw_menu_mark

# The host's own finish went out; the guest's never came.
kw_e2e_game host
race_over Tyro "$left"
log=$KW_RUN/Ogre.log
kw_e2e_expect "grep -qF '[UIRace::addMiscPanelText]: Final lap finished: [' '$log'" "no message \"Final lap finished\""
kw_e2e_expect "! grep -qF 'Race finished by [Tyro]' '$log'" "a finish of the guest arrived after the cut"

# Ten seconds after its finish the guest leaves the race, finds the lobby
# connection gone and goes to the rooms screen, which says so in red.
kw_e2e_game guest
kw_menu_since_mark "[MenuMultiMode::frameStarted]: out of the room: the connection to the lobby was lost"
kw_menu_since_mark "game mode switching started [3-0]"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 1 "Rooms"'
kw_menu_shot connection_lost
red=$(kw_menu_pixels_in 160 365 480 390 connection_lost "r > 0.6 && g < 0.3 && b < 0.3")
kw_e2e_log "red pixels of the message: $red"
kw_e2e_expect "[ $red -gt 30 ]" "the rooms screen does not say why ($red red pixels)"

# The host goes back to its room, alone in it.
kw_e2e_game host
kw_e2e_until 120 "the game went back to the room" grep -qsF "game mode switching started [7-3]" "$KW_RUN/Ogre.log"
kw_menu_mark
kw_menu_shot back_in_room
host_row=$(kw_menu_white_in 40 106 125 124 back_in_room)
guest_row=$(kw_menu_white_in 40 128 125 146 back_in_room)
kw_e2e_log "white pixels of the names in the room after the race: row 0 $host_row, row 1 $guest_row"
kw_e2e_expect "[ $host_row -gt 30 ]" "the host's name is not shown in its room ($host_row white pixels)"
kw_e2e_expect "[ $guest_row -lt 10 ]" "the guest who left is still shown in the room ($guest_row white pixels)"

# What the cut explains: the guest's lobby client saying its connection ended,
# and the race's line to the player about its finish.
kw_e2e_game guest
KW_E2E_EXPECTED_ERRORS=('[CRITICAL]: [Lobby::receive]: the server closed the connection'
    '[UIRace::addMiscPanelText]: Error sending finish data!!!')
kw_e2e_close_game
kw_e2e_game host
KW_E2E_EXPECTED_ERRORS=()
kw_e2e_close_game
exit 0
