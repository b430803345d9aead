#!/usr/bin/env bash
# A player drives the race on the sample data: once the start lights say "go",
# holding the accelerate key (Up by default) moves the player's car down the
# road, the chase camera with it, with no critical line. "Main.lua" asks for the
# frame statistics, whose second line says where the player's car is.
# usage: race_drive.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2

kw_e2e_begin race_drive
kw_e2e_race_folder "$data"
kw_e2e_race_until_go "$kartwell"
log=$KW_RUN/Ogre.log

from=$(wc -l <"$log")
kw_e2e_log_after "$from" "[BaseRaceMode::frameStatistics]: player's car at " 60 || kw_e2e_fail "no position of the player's car in Ogre.log"
read -r x0 y0 z0 _ < <(kw_e2e_car_positions "$from" | head -n 1)
[ -n "$z0" ] || kw_e2e_fail "no position of the player's car in Ogre.log"
kw_e2e_shot_drawn "$KW_RUN/start.png"
# Held until the car has gone more than 10 from where it stood, however many
# seconds that takes on a busy machine.
from=$(wc -l <"$log")
kw_e2e_drive Up "sqrt((\$1 - $x0) ^ 2 + (\$3 - $z0) ^ 2) > 10"
read -r x1 y1 z1 speed < <(kw_e2e_car_positions "$from" | tail -n 1)
kw_e2e_key_up Up
kw_e2e_shot_drawn "$KW_RUN/driven.png"
moved=$(awk -v a="$x0" -v b="$z0" -v c="$x1" -v d="$z1" 'BEGIN { printf "%d", sqrt((c - a) ^ 2 + (d - b) ^ 2) }')
kw_e2e_log "the player's car went from $x0 $y0 $z0 to $x1 $y1 $z1 ($moved)"
kw_e2e_expect "[ $moved -gt 10 ]" "the player's car moved only $moved from $x0 $z0 to $x1 $z1"
kw_e2e_expect "[ \"$speed\" != 0.0 ]" "the player's car stands still with the throttle held"
# The chase camera came with the car: the picture changed.
changed=$(compare -metric AE -fuzz 10% "$KW_RUN/start.png" "$KW_RUN/driven.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${changed%.*}\" -gt 5000 ]" "the race picture hardly changed while driving ($changed pixels)"

kw_e2e_close_game
exit 0
