#!/usr/bin/env bash
# The desert track's scene is built as a race builds it, under Xvfb on the
# OpenGL render system: every check of the program passes, and from a driver's
# eye behind the start line the road shows its grey texture below and the sky
# colour of the track above.
# usage: scene_check.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3
title="Kartwell Vavura scene check"

kw_e2e_begin scene_check
kw_e2e_start "$check" "$config/plugins.cfg" "$data" --max-seconds 120
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[SceneCheck]: frame rendered"
grep -q "\[SceneCheck\]: failures 0$" "$KW_RUN/Ogre.log" || kw_e2e_fail "checks failed: $(grep 'FAILED' "$KW_RUN/Ogre.log")"
grep -q "CRITICAL" "$KW_RUN/Ogre.log" && kw_e2e_fail "critical lines: $(grep CRITICAL "$KW_RUN/Ogre.log")"

# The program draws the same picture from its first frame on.
kw_e2e_screenshot
read -r cx cy < <(kw_e2e_window_centre "$title")
# The road right of the centre line's dashes, near the bottom.
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$((cx + 160))" "$((cy + 200))")
kw_e2e_log "road is $r $g $b"
kw_e2e_expect "[ $r -ge 60 ] && [ $r -le 130 ] && [ $g -ge 60 ] && [ $g -le 130 ] && [ $b -ge 65 ] && [ $b -le 135 ]" \
    "the road shows $r $g $b, not its grey"
# The sky (233, 201, 133) above the horizon.
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$cx" "$((cy - 200))")
kw_e2e_log "sky is $r $g $b"
kw_e2e_expect "[ $r -ge 223 ] && [ $g -ge 191 ] && [ $g -le 211 ] && [ $b -ge 123 ] && [ $b -le 143 ]" \
    "the sky shows $r $g $b, not the track's sky colour"
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
