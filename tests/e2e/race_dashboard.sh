#!/usr/bin/env bash
# The dashboard over the race on the sample data, as a player sees it when the
# start lights say "go" (the race held there): the bar across the bottom with
# the position strip on it, the tachometer in the bottom right corner showing
# speed 0 (its tens digit not yet lit), and the glyphs of the lap, the gear and
# the race time. Then the race runs on and the player drives: holding the
# accelerate key (Up by default) until the frame statistics (asked for by
# "Main.lua") say the car has gone more than 10 from where it stood and its
# speed is past 15 moves the car down the road with the chase camera, so the
# race picture changes; pausing the race, which holds the display still, then
# shows the tens digit of the speed lit and the needle turned across the dial.
# No critical line. The sample pictures are flat colours per part and per glyph
# (see the sample data's HUD pictures), so one pixel names what shows there.
# usage: race_dashboard.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2

kw_e2e_begin race_dashboard
kw_e2e_race_folder "$data"
# Held at "go" ("Main.HoldStart"): a running race may already have the car
# nudged (speed 1 or 2) by the time the picture is taken on a busy machine.
kw_e2e_hold_start
kw_e2e_race_held "$kartwell"
kw_e2e_held_at_go

eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
# A point of the 640 x 480 design space on the screen.
at() { echo "$((X + $1 * WIDTH / 640)) $((Y + $2 * HEIGHT / 480))"; }

# expect_colour FILE DESIGN_X DESIGN_Y R G B WHAT
expect_colour()
{
    local r g b
    read -r r g b < <(kw_e2e_pixel "$1" $(at "$2" "$3"))
    kw_e2e_expect "kw_e2e_near $r $g $b $4 $5 $6" "$7 at ($2, $3): $r $g $b, not $4 $5 $6"
}

kw_e2e_screenshot "$KW_RUN/start.png"
# The bar (its picture 70 70 80) between the lap and the race time; the
# position strip (100 60 30) over its top, where the bar's picture is clear;
# the tachometer's dial (30 30 30).
expect_colour "$KW_RUN/start.png" 300 470 70 70 80 "the dashboard bar"
expect_colour "$KW_RUN/start.png" 100 428 100 60 30 "the position strip"
expect_colour "$KW_RUN/start.png" 632 405 30 30 30 "the tachometer"
# Speed 0: the units digit shows the strip's 0 (20 240 200), the tens digit is
# not lit and the dial shows through.
expect_colour "$KW_RUN/start.png" 594 464 20 240 200 "speed digit 0"
expect_colour "$KW_RUN/start.png" 580 464 30 30 30 "the unlit tens digit"
# Glyphs lie on the bar with black see-through: a glyph's colour c over the bar
# b shows as c + b (1 - c). Lap 1 and gear 1 (0 230 255), the race time's
# minutes 0 (255 230 0).
expect_colour "$KW_RUN/start.png" 215 461 70 237 255 "lap 1"
expect_colour "$KW_RUN/start.png" 520 461 70 237 255 "gear 1"
expect_colour "$KW_RUN/start.png" 351 461 255 237 80 "the race time's minutes"

# Racing on; where the car stands: it does not move before the player drives it.
log=$KW_RUN/Ogre.log
kw_e2e_key Return
kw_e2e_log_after 0 "[BaseRaceMode::frameStatistics]: player's car at " 60 || kw_e2e_fail "no position of the player's car in Ogre.log"
read -r x0 y0 z0 _ < <(kw_e2e_car_positions 0 | tail -n 1)
from=$(wc -l <"$log")
kw_e2e_drive Up "\$4 > 15 && sqrt((\$1 - $x0) ^ 2 + (\$3 - $z0) ^ 2) > 10"
read -r x1 y1 z1 speed < <(kw_e2e_car_positions "$from" | tail -n 1)
kw_e2e_log "the player's car went from $x0 $y0 $z0 to $x1 $y1 $z1, speed $speed"
# The chase camera came with the car: the picture changed.
kw_e2e_shot_drawn "$KW_RUN/driven.png"
changed=$(compare -metric AE -fuzz 10% "$KW_RUN/start.png" "$KW_RUN/driven.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${changed%.*}\" -gt 5000 ]" "the race picture hardly changed while driving ($changed pixels)"

kw_e2e_pause
kw_e2e_screenshot "$KW_RUN/driving.png"
kw_e2e_key_up Up
# At ten or more the tens digit shows one of the strip's digits (blue 200).
read -r r g b < <(kw_e2e_pixel "$KW_RUN/driving.png" $(at 580 464))
kw_e2e_log "the tens digit of the speed past 15: $r $g $b"
kw_e2e_expect "[ $b -gt 160 ] && ! kw_e2e_near $r $g $b 30 30 30" "no tens digit of the speed past 15: $r $g $b"
crop="$((WIDTH * 40 / 640))x$((HEIGHT * 20 / 480))+$(at 560 454 | tr ' ' '+')"
convert "$KW_RUN/start.png" -crop "$crop" +repage "$KW_RUN/speed_start.png"
convert "$KW_RUN/driving.png" -crop "$crop" +repage "$KW_RUN/speed_driving.png"
changed=$(compare -metric AE -fuzz 10% "$KW_RUN/speed_start.png" "$KW_RUN/speed_driving.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${changed%.*}\" -gt 20 ]" "the speed digits did not change ($changed pixels)"

# The needle (orange red) on the dial above the digits: where it lies at the
# start and at speed differs in many pixels.
dial="$((WIDTH * 104 / 640))x$((HEIGHT * 68 / 480))+$(at 532 382 | tr ' ' '+')"
for shot in start driving; do
    convert "$KW_RUN/$shot.png" -crop "$dial" +repage -fx "r > 0.7 && g < 0.45 && b < 0.3" "$KW_RUN/needle_$shot.png"
done
needle=$(convert "$KW_RUN/needle_start.png" -format "%[fx:round(mean*w*h)]" info:)
moved=$(compare -metric AE "$KW_RUN/needle_start.png" "$KW_RUN/needle_driving.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_log "the needle: $needle pixels at the start, $moved pixels differ at speed"
kw_e2e_expect "[ $needle -gt 20 ]" "no needle on the dial at the start ($needle pixels)"
kw_e2e_expect "[ \"${moved%.*}\" -gt $needle ]" "the needle did not turn ($moved of $needle pixels differ)"

kw_e2e_close_game
exit 0
