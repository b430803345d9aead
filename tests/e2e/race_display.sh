#!/usr/bin/env bash
# The race display on the sample data, as a player sees it: held paused at the
# race's first frame ("Main.HoldStart", as ESC pauses it), no start light is
# lit and the "PAUSED" panel stands in the middle; Return runs the race on to
# "go", where it holds again: the three green go lights stand in a row across
# the top (they stay 6 s of race time, and a pause holds them). ESC then leaves
# the race and closing the window at once ends the game. Each picture is taken
# while the race stands still and once the window shows it, so no step depends
# on how fast the machine is.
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

# ESC again leaves the race; closing the window while the race gives way to the
# menu (no frame is drawn then) still ends the game.
kw_e2e_key Escape
kw_e2e_wait_log "game mode switching started [4-0]"
kw_e2e_close_game
exit 0
