#!/usr/bin/env bash
# Two games race each other through kw-lobby, started here on a port the system
# picks (with the given options: a bad network for the second run), the host
# Mordane and the guest Tyro brought to the race as net_race_setup.sh says.
# Each race shows the other player's car
# moving (its places in the frame statistics change), both finishes ("Race
# finished by [...]" and "Race finished: [...]" in the message lines, which
# Ogre.log holds too), and the ping of the session (a picture of its text, and
# its log line: slower than the delay on the bad network). Both games go back
# to the room by themselves, then each is closed and ends with 0, with no
# critical line.
# Chat is text: a line with a comma typed by the guest, in the room and in the
# race, shows as typed on the host's screen (its row in the room, the race's
# message lines). With LATE above 0 the guest's driver takes the wheel only
# LATE seconds after the start ("Main.ComputerDrivesPlayerAfter"): the host's
# computer cars finish and drive a whole lap more while the guest still races,
# and both games show them moving past their last lap, with no state dropped.
# usage: net_race.sh NAME KARTWELL SAMPLE_DATA_DIR KW_LOBBY KWDATA LATE [KW_LOBBY OPTIONS...]
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-480}
source "$(dirname "$0")/net_race_setup.sh"
late=$6
lobby_options=("${@:7}")
laps=1
chat="hello, host"

net_race_begin "$1" "$2" "$3" "$4" "$5" "${lobby_options[@]}"
net_race_games "$late"
net_race_make_room
net_race_join_room

# The guest says a line with a comma: the host's room shows it in the guest's row as typed.
net_race_type "$chat"
kw_e2e_game host
kw_menu_since_mark "[UIMainMenuMulti::playerMessage]: row 1: $chat"
kw_menu_shot room_chat
said=$(kw_menu_white_in 189 134 330 152 room_chat)
kw_e2e_log "white pixels of the guest's line in the host's room: $said"
kw_e2e_expect "[ $said -gt 30 ]" "the guest's line is not shown in its row ($said white pixels)"
kw_e2e_game guest
kw_e2e_key Return

net_race_start
net_race_go

# The guest opens the race's chat line (Tab) and says a line with a comma: the
# host's message lines show it as typed, after the sender's name.
kw_e2e_game guest
kw_e2e_key Tab
net_race_type "$chat"
kw_e2e_key Return
for game in host guest; do
    kw_e2e_game $game
    kw_e2e_wait_log "[UIRace::addMiscPanelText]: Tyro: $chat"
done

# The ping of the session at the top left while the race runs, in the colour
# of the race's ping: green up to 350 ms, orange below 500, red above. Its first
# measure may come late (a lost clock answer is asked for again after 30 s) and
# counts the track's loading; it changes only with a new measure.
session_ping()
{
    sed -n 's/.*\[MultiPlayerMode::frameStatistics\]:.* ping [0-9]*\/\([0-9]*\) ms$/\1/p' "$KW_RUN/Ogre.log" | tail -n 1
}
ping_measured() { [ "$(session_ping)" -gt 0 ] 2>/dev/null; }
ping_shown()
{
    local X Y WIDTH HEIGHT SCREEN WINDOW ping colour pixels try
    kw_e2e_game "$1"
    kw_e2e_until 90 "a session ping in the frame statistics" ping_measured
    eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
    for try in 1 2 3; do
        ping=$(session_ping)
        kw_e2e_shot_drawn "$KW_RUN/racing.png"
        [ "$(session_ping)" = "$ping" ] && break
    done
    if [ "$ping" -le 350 ]; then
        colour="g > 0.7 && r < 0.3 && b < 0.3"
    elif [ "$ping" -lt 500 ]; then
        colour="r > 0.7 && g > 0.3 && g < 0.7 && b < 0.3"
    else
        colour="r > 0.7 && g < 0.3 && b < 0.3"
    fi
    pixels=$(convert "$KW_RUN/racing.png" -crop $((WIDTH / 8))x$((HEIGHT / 25))+$X+$Y +repage \
        -fx "$colour" -format "%[fx:round(mean*w*h)]" info:)
    kw_e2e_log "a ping of $ping ms: $pixels pixels of its colour at the top left"
    kw_e2e_expect "[ $pixels -gt 15 ]" "no ping of $ping ms shown at the top left ($pixels pixels of its colour)"
}
ping_shown host
ping_shown guest

# Until the race is over for this game (a lap of the sample track takes the
# computer about 45 s), then what it showed of the other player.
race_over()
{
    local game=$1 other=$2 log spread ping
    kw_e2e_game "$game"
    log=$KW_RUN/Ogre.log
    kw_e2e_until 300 "the race was over" grep -qsF "[MultiPlayerMode::checkRaceFinished]: the race is over" "$log"
    kw_e2e_log "$(grep -F "[MultiPlayerMode::checkRaceFinished]" "$log")"
    for text in "Race finished by [$other]: " "Race finished: ["; do
        kw_e2e_expect "grep -qF '[UIRace::addMiscPanelText]: $text' '$log'" "no message \"$text\""
    done
    # The other car's places after the start: it moved along the track.
    spread=$(net_race_spread "$log" "$other" "[BaseRaceMode::beforeStartSequence]: go")
    kw_e2e_log "$other's car: places logged, farthest from its first (units): $spread"
    read -r count farthest <<<"$spread"
    kw_e2e_expect "[ $count -ge 10 ] && [ $farthest -gt 50 ]" "$other's car did not move in this race ($spread)"
    # The session's ping (half the round trip) as the race ended: its clock
    # answer of the first 30 s came while the race was loading, and counts that.
    pings=$(sed -n 's/.*\[MultiPlayerMode::frameStatistics\]:.* ping [0-9]*\/\([0-9]*\) ms$/\1/p' "$log" | uniq | tr '\n' ' ')
    ping=$(echo "$pings" | awk '{ print $NF + 0 }')
    kw_e2e_log "the session's pings: $pings"
    kw_e2e_expect "[ $ping -gt 0 ]" "no session ping in the frame statistics"
    if [ ${#lobby_options[@]} -gt 0 ]; then
        kw_e2e_expect "[ $ping -ge 60 ]" "a ping of $ping ms on a network that holds each datagram 60 ms or more"
    fi
    # A computer car's lap past the race's is a state like any other.
    kw_e2e_expect "! grep -qF 'was dropped: lap' '$log'" "a car state dropped for its lap: $(grep -F 'was dropped: lap' "$log" | head -n 3)"
    if [ "$late" -gt 0 ]; then
        past_last_lap "$log"
    fi
}
# The computer cars (driven by the host, moved by the network on the guest)
# past their last lap: spread, CAR and FROM_LAP, gives how many frame
# statistics lines show the car on a lap after FROM_LAP and how far (units) it
# got from the first of them.
spread()
{
    sed -n "/beforeStartSequence\]: go/,\$ s/.*\[MultiPlayerMode::frameStatistics\]:.* computer car $2 at \([-0-9.]*\) [-0-9.]* \([-0-9.]*\) lap \([0-9]*\);.*/\1 \2 \3/p" "$1" |
        awk -v after="$3" '$3 > after { if(!n) { x = $1; z = $2 } d = sqrt(($1 - x) ^ 2 + ($2 - z) ^ 2); if(d > m) m = d; n++ }
             END { printf "%d %d", n, m }'
}
# Each car moves on after its finish, and (where the guest once froze them)
# one lap after that as well.
past_last_lap()
{
    local log=$1 car moved count farthest onward=""
    for car in 0 1; do
        moved=$(spread "$log" $car $laps)
        kw_e2e_log "computer car $car after its last lap: places logged, farthest from its first (units): $moved"
        read -r count farthest <<<"$moved"
        kw_e2e_expect "[ $count -ge 5 ] && [ $farthest -gt 30 ]" "computer car $car did not move after its last lap ($moved)"
        moved=$(spread "$log" $car $((laps + 1)))
        kw_e2e_log "computer car $car a lap later: $moved"
        read -r count farthest <<<"$moved"
        [ "$count" -ge 5 ] && [ "$farthest" -gt 30 ] && onward=$car
    done
    kw_e2e_expect "[ -n '$onward' ]" "no computer car moved on a lap past the one after its last"
}

race_over host Tyro
race_over guest Mordane

# Back in the room, ten seconds after each finish, with both players' names.
for game in host guest; do
    kw_e2e_game $game
    kw_e2e_until 120 "the game went back to the room" grep -qsF "game mode switching started [7-" "$KW_RUN/Ogre.log"
    kw_menu_mark
    kw_e2e_shot_drawn "$KW_RUN/back_in_room.png"
    for row in 0 1; do
        names=$(kw_menu_white_in 40 $((106 + 22 * row)) 125 $((124 + 22 * row)) back_in_room)
        kw_e2e_expect "[ $names -gt 30 ]" "no name on row $row of the room after the race ($names white pixels)"
    done
done

# The guest leaves first; the host hears it, then ends too.
kw_e2e_game guest
kw_e2e_close_game
kw_e2e_game host
kw_menu_since_mark "[UIMainMenuMulti::addEvent]: player [Tyro] left"
kw_e2e_close_game
exit 0
