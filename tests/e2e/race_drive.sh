#!/usr/bin/env bash
# A player drives the race on the sample data: once the start lights say "go",
# holding the accelerate key (Up by default) moves the player's car down the
# road, the chase camera with it, with no critical line. "Main.lua" asks for the
# frame statistics, whose second line says where the player's car is.
# usage: race_drive.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2

# The last "player's car at X Y Z" of Ogre.log, as "X Y Z".
player_position()
{
    grep -F "[BaseRaceMode::frameStatistics]: player's car at " "$KW_RUN/Ogre.log" | tail -n 1 \
        | sed -E 's/.* at ([-0-9.]+) ([-0-9.]+) ([-0-9.]+),.*/\1 \2 \3/'
}

# Waits for the next position line after the ones seen so far.
next_position()
{
    local seen
    seen=$(grep -cF "player's car at " "$KW_RUN/Ogre.log")
    for _ in $(seq 1 100); do
        [ "$(grep -cF "player's car at " "$KW_RUN/Ogre.log")" -gt "$seen" ] && break
        sleep 0.1
    done
    player_position
}

kw_e2e_begin race_drive
kw_e2e_race_folder "$data"
kw_e2e_race_until_go "$kartwell"
log=$KW_RUN/Ogre.log

read -r x0 y0 z0 < <(next_position)
[ -n "$z0" ] || kw_e2e_fail "no position of the player's car in Ogre.log"
kw_e2e_screenshot "$KW_RUN/start.png"
DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" keydown Up || kw_e2e_fail "xdotool keydown Up failed"
sleep 4
read -r x1 y1 z1 < <(next_position)
DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" keyup Up || kw_e2e_fail "xdotool keyup Up failed"
kw_e2e_screenshot "$KW_RUN/driven.png"
moved=$(awk -v a="$x0" -v b="$z0" -v c="$x1" -v d="$z1" 'BEGIN { printf "%d", sqrt((c - a) ^ 2 + (d - b) ^ 2) }')
kw_e2e_log "the player's car went from $x0 $y0 $z0 to $x1 $y1 $z1 ($moved)"
kw_e2e_expect "[ $moved -gt 10 ]" "the player's car moved only $moved from $x0 $z0 to $x1 $z1"
grep -F "player's car at " "$log" | tail -n 1 | grep -qE 'speed 0\.0$' \
    && kw_e2e_fail "the player's car stands still after four seconds of throttle"
# The chase camera came with the car: the picture changed.
changed=$(compare -metric AE -fuzz 10% "$KW_RUN/start.png" "$KW_RUN/driven.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${changed%.*}\" -gt 5000 ]" "the race picture hardly changed while driving ($changed pixels)"

kw_e2e_close_game
exit 0
