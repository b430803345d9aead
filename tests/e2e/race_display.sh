#!/usr/bin/env bash
# The race display on the sample data, as a player sees it: held paused at the
# race's first frame ("Main.HoldStart", as ESC pauses it), no start light is
# lit and the "PAUSED" panel stands in the middle; the rear-view mirror (the
# option is on by default) at the top centre shows the track behind the car,
# not a white panel, and as a mirror does: the pillar that stands behind the
# grid on the cars' left rises into the sky of the panel's left half. Return
# runs the race on to "go", where it holds again: the three green go lights
# stand in a row across the top (they stay 6 s of race time, and a pause holds
# them). Return again, and the frame statistics come with the mirror on; ESC
# pauses, ESC again leaves the race and closing the window at once ends the
# game. Each picture is taken while the race stands still and once the window
# shows it, so no step depends on how fast the machine is. (race_mirror.sh
# races with the mirror off.)
# usage: race_display.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2

kw_e2e_begin race_display
kw_e2e_race_folder "$data"
kw_e2e_hold_start
kw_e2e_race_held "$kartwell"
log=$KW_RUN/Ogre.log
grep -qF "[BaseRaceMode::beforeStartSequence]: go" "$log" && kw_e2e_fail "the race said go before it was held"

eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
# The sample's lights: (40..200, 240..400, 440..600) x (40..200) of half the
# 640 x 480 design space, a quarter of the width from the left.
light_x() { echo $((X + WIDTH / 4 + $1 * WIDTH / 1280)); }
light_y=$((Y + 120 * HEIGHT / 960))
# The paused panel: a square a tenth of the width in the middle; its picture is light grey.
panel_x=$((X + WIDTH / 2 - WIDTH / 20 + 3)) panel_y=$((Y + HEIGHT / 2 - WIDTH / 20 + 3))

# A start light's colour: ready red, set amber, go green.
lit()
{
    local r=$1 g=$2 b=$3
    { [ "$r" -gt 180 ] && [ "$g" -lt 180 ] && [ "$b" -lt 120 ]; } || { [ "$g" -gt 180 ] && [ "$r" -lt 80 ]; }
}

kw_e2e_screenshot "$KW_RUN/before.png"
for at in 120 320 520; do
    read -r r g b < <(kw_e2e_pixel "$KW_RUN/before.png" "$(light_x $at)" "$light_y")
    lit "$r" "$g" "$b" && kw_e2e_fail "a start light is lit before ready at $at: $r $g $b"
done
read -r r g b < <(kw_e2e_pixel "$KW_RUN/before.png" "$panel_x" "$panel_y")
kw_e2e_expect "kw_e2e_near $r $g $b 245 245 245" "no paused panel in the middle: $r $g $b"
dark=$(convert "$KW_RUN/before.png" -crop $((WIDTH / 10 - 8))x$((WIDTH / 40))+$((panel_x + 1))+$((Y + HEIGHT / 2 - WIDTH / 80)) \
    -colorspace Gray -threshold 30% -negate -format "%[fx:round(mean*w*h)]" info:)
kw_e2e_expect "[ $dark -gt 20 ]" "no dark PAUSED text on the panel ($dark dark pixels)"

# The mirror, while the cars stand on the grid and the cameras behind the player's car.
grep -qF "[BaseRaceMode::initCamera]: the mirror's viewport added (RearViewCamera)" "$log" \
    || kw_e2e_fail "no mirror viewport with the mirror on"
white=$(kw_e2e_mirror_pixels "$KW_RUN/before.png" all "r > 0.9 && g > 0.9 && b > 0.9")
all=$(kw_e2e_mirror_pixels "$KW_RUN/before.png" all "1")
kw_e2e_expect "[ $((white * 2)) -lt $all ]" "the mirror panel is white: $white of $all pixels"
# The desert sky is yellow (green well above blue); the pillar is not.
pillar='g - b < 0.12'
left=$(kw_e2e_mirror_pixels "$KW_RUN/before.png" left "$pillar")
right=$(kw_e2e_mirror_pixels "$KW_RUN/before.png" right "$pillar")
kw_e2e_expect "[ $left -gt 20 ] && [ $left -gt $((right * 4)) ]" \
    "the pillar on the cars' left does not rise in the mirror's left half: $left pixels left, $right right"

# Running again: "go" comes at 8 s of race time, where the race holds the go lights.
kw_e2e_held_at_go
kw_e2e_screenshot "$KW_RUN/go.png"
expected=("120 20 220 60" "320 50 240 20" "520 10 200 110")
for entry in "${expected[@]}"; do
    read -r at er eg eb <<<"$entry"
    read -r r g b < <(kw_e2e_pixel "$KW_RUN/go.png" "$(light_x "$at")" "$light_y")
    kw_e2e_expect "kw_e2e_near $r $g $b $er $eg $eb" "the go light at $at is not green after go: $r $g $b"
done
read -r r g b < <(kw_e2e_pixel "$KW_RUN/go.png" "$panel_x" "$panel_y")
kw_e2e_expect "kw_e2e_near $r $g $b 245 245 245" "no paused panel after go: $r $g $b"

# Racing on for a second: the frame statistics with the mirror on.
from=$(wc -l <"$log")
kw_e2e_key Return
kw_e2e_log_after "$from" "[BaseRaceMode::frameStatistics]: average frame " 60 \
    || kw_e2e_fail "no frame statistics after go"
grep -F "[BaseRaceMode::frameStatistics]" "$log" | tail -n 1 >&2

# ESC pauses, ESC again leaves the race; closing the window while the race
# gives way to the menu (no frame is drawn then) still ends the game.
kw_e2e_pause
kw_e2e_key Escape
kw_e2e_wait_log "game mode switching started [4-0]"
kw_e2e_close_game
exit 0
