#!/usr/bin/env bash
# The rear-view mirror off on the sample data ("player.str" says mirror = 0):
# the race, held at its first frame ("Main.HoldStart") while the mirror would
# show, builds no mirror camera and shows no panel, and clears only its own two
# viewports. (race_display.sh looks at the mirror on, in the same held frame.)
# usage: race_mirror.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 kwdata=$3

# The mirror off: the race builds no mirror camera and shows no panel.
kw_e2e_begin race_mirror
kw_e2e_race_folder "$data"
mkdir -p "$KW_RUN/user"
printf 'mirror = 0\r\n' | "$kwdata" str encode >"$KW_RUN/user/player.str" \
    || kw_e2e_fail "kwdata could not write player.str"
kw_e2e_hold_start
kw_e2e_race_held "$kartwell"
log=$KW_RUN/Ogre.log
kw_e2e_screenshot "$KW_RUN/no-mirror.png"
grep -F "RearViewCamera" "$log" && kw_e2e_fail "a mirror camera with the mirror off"
white=$(kw_e2e_mirror_pixels "$KW_RUN/no-mirror.png" all "r > 0.9 && g > 0.9 && b > 0.9")
kw_e2e_expect "[ $white -lt 20 ]" "a white mirror panel with the mirror off: $white pixels"
kw_e2e_close_game
# The race's picture and the display's were the window's only viewports.
grep -qF "[BaseRaceMode::clearScene]: the race's scene manager and 2 viewports destroyed" "$log" \
    || kw_e2e_fail "the race without a mirror did not clear its two viewports"
exit 0
