#!/usr/bin/env bash
# The weapons on the desert track under Xvfb on the OpenGL render system with
# the particle plug-in: every check of the program passes (the fireball's flame
# and explosion and the bomb's glow and blast each change the picture) and
# nothing is logged as critical; then fireballs fly past the camera.
# usage: weapons_check.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3
title="Kartwell Vavura weapons check"

kw_e2e_begin weapons_check
kw_e2e_start "$check" "$config/plugins.cfg" "$data" --max-seconds 120
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[WeaponsCheck]: frame rendered"
grep "\[WeaponsCheck\]: .* pixels" "$KW_RUN/Ogre.log" | while read -r line; do kw_e2e_log "$line"; done
grep -q "\[WeaponsCheck\]: failures 0$" "$KW_RUN/Ogre.log" || kw_e2e_fail "checks failed: $(grep 'FAILED' "$KW_RUN/Ogre.log")"
grep -q "CRITICAL" "$KW_RUN/Ogre.log" && kw_e2e_fail "critical lines: $(grep CRITICAL "$KW_RUN/Ogre.log")"

# Kept for a person to look at: fireballs on their way past the camera.
kw_e2e_screenshot
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
