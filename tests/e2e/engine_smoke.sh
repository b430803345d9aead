#!/usr/bin/env bash
# The engine draws through our plug-in list under Xvfb: an orange quad sits in
# the middle of the window, and the program stops cleanly on SIGTERM.
# usage: engine_smoke.sh SMOKE_PROGRAM CONFIG_DIR
source "$(dirname "$0")/harness.sh"
smoke=$1 config=$2
title="Kartwell Vavura engine smoke"

kw_e2e_begin engine_smoke
kw_e2e_start "$smoke" "$config/plugins.cfg" --max-seconds 90
kw_e2e_wait_window "$title"
# The program draws the same picture from its first frame on.
kw_e2e_wait_log "[EngineSmoke]: frame rendered"
kw_e2e_screenshot
read -r cx cy < <(kw_e2e_window_centre "$title")
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$cx" "$cy")
kw_e2e_log "centre ($cx, $cy) is $r $g $b"
kw_e2e_expect "[ $r -ge 230 ] && [ $g -ge 100 ] && [ $g -le 155 ] && [ $b -le 30 ]" \
    "the window's centre is $r $g $b, not the quad's orange"
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$((cx - 250))" "$((cy - 200))")
kw_e2e_expect "[ $r -le 30 ] && [ $g -le 30 ] && [ $b -ge 100 ]" \
    "the window's corner is $r $g $b, not the dark blue background"
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
grep -q "RenderSystem_GL" "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log does not show the GL render system loading"
