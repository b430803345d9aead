#!/usr/bin/env bash
# The rear-view mirror on the sample data, as a player sees it. With the mirror
# option on (the default) the panel at the top centre shows the track behind
# the car, not a white panel, and as a mirror does: the pillar that stands
# behind the grid on the cars' left rises into the sky of the panel's left half. The race
# runs on to "go" with its frame statistics. With the option off
# ("player.str" says mirror = 0) there is no mirror camera and no panel.
# usage: race_mirror.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 kwdata=$3

# Pixels of the mirror panel (a quarter of the width, a tenth of the height,
# centred, a fortieth down) that pass the ImageMagick expression, in the left
# or the right half of its upper 40 % (above the track's walls and sand), or in all of it.
panel_count()
{
    local file=$1 half=$2 expr=$3 X Y WIDTH HEIGHT SCREEN WINDOW w h x y
    eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
    w=$((WIDTH / 4)) h=$((HEIGHT / 10)) x=$((X + (WIDTH - WIDTH / 4) / 2)) y=$((Y + HEIGHT / 40))
    # A pixel in from each edge: the panel's border blends with the race.
    x=$((x + 2)) y=$((y + 2)) w=$((w - 4)) h=$((h - 4))
    case $half in
        left) w=$((w / 2)) h=$((h * 2 / 5)) ;;
        right) x=$((x + w / 2)) w=$((w / 2)) h=$((h * 2 / 5)) ;;
    esac
    convert "$file" -crop "${w}x${h}+${x}+${y}" -fx "$expr" -format "%[fx:round(mean*w*h)]" info:
}

kw_e2e_begin race_mirror
kw_e2e_race_folder "$data"
kw_e2e_hold_start
# Held at the race's first frame, before "ready" hides the mirror: the cars
# stand on the grid and the cameras behind the player's car.
kw_e2e_race_held "$kartwell"
log=$KW_RUN/Ogre.log
grep -qF "[BaseRaceMode::initCamera]: the mirror's viewport added (RearViewCamera)" "$log" \
    || kw_e2e_fail "no mirror viewport with the mirror on"
grep -qF "[BaseRaceMode::beforeStartSequence]: go" "$log" && kw_e2e_fail "the race said go before it was held"
kw_e2e_screenshot "$KW_RUN/mirror.png"
white=$(panel_count "$KW_RUN/mirror.png" all "r > 0.9 && g > 0.9 && b > 0.9")
all=$(panel_count "$KW_RUN/mirror.png" all "1")
kw_e2e_expect "[ $((white * 2)) -lt $all ]" "the mirror panel is white: $white of $all pixels"
# The desert sky is yellow (green well above blue); the pillar is not.
pillar='g - b < 0.12'
left=$(panel_count "$KW_RUN/mirror.png" left "$pillar")
right=$(panel_count "$KW_RUN/mirror.png" right "$pillar")
kw_e2e_expect "[ $left -gt 20 ] && [ $left -gt $((right * 4)) ]" \
    "the pillar on the cars' left does not rise in the mirror's left half: $left pixels left, $right right"

# On to "go" and a second of racing: the frame statistics with the mirror on.
kw_e2e_held_at_go
from=$(wc -l <"$log")
kw_e2e_key Return
kw_e2e_log_after "$from" "[BaseRaceMode::frameStatistics]: average frame " 60 \
    || kw_e2e_fail "no frame statistics after go"
grep -F "[BaseRaceMode::frameStatistics]" "$log" | tail -n 1 >&2
kw_e2e_close_game
kw_e2e_cleanup
trap - EXIT

# The mirror off: the race builds no mirror camera and shows no panel.
kw_e2e_begin race_without_mirror
kw_e2e_race_folder "$data"
mkdir -p "$KW_RUN/user"
printf 'mirror = 0\r\n' | "$kwdata" str encode >"$KW_RUN/user/player.str" \
    || kw_e2e_fail "kwdata could not write player.str"
kw_e2e_hold_start
kw_e2e_race_held "$kartwell"
log=$KW_RUN/Ogre.log
kw_e2e_screenshot "$KW_RUN/no-mirror.png"
grep -F "RearViewCamera" "$log" && kw_e2e_fail "a mirror camera with the mirror off"
white=$(panel_count "$KW_RUN/no-mirror.png" all "r > 0.9 && g > 0.9 && b > 0.9")
kw_e2e_expect "[ $white -lt 20 ]" "a white mirror panel with the mirror off: $white pixels"
kw_e2e_close_game
# The race's picture and the display's were the window's only viewports.
grep -qF "[BaseRaceMode::clearScene]: the race's scene manager and 2 viewports destroyed" "$log" \
    || kw_e2e_fail "the race without a mirror did not clear its two viewports"
exit 0
