#!/usr/bin/env bash
# The player's car driven off the sample desert's grid by its throttle key,
# under Xvfb on the OpenGL render system: every check of the program passes (the
# chase camera follows, both back wheels throw particles that show on screen,
# the cockpit view hides the car, a dropped camera stays), the particle
# resources load without a word in Ogre.log, and the last picture holds the
# particles' magenta in its lower half, behind the car.
# usage: driven_car.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3
title="Kartwell Vavura driven car check"

kw_e2e_begin driven_car
kw_e2e_start "$check" "$config/plugins.cfg" "$data" --max-seconds 230
kw_e2e_wait_window "$title"
# Software drawing on a busy machine can take minutes to get there.
waited=0
until grep -qF "[DrivenCarCheck]: failures" "$KW_RUN/Ogre.log" 2>/dev/null; do
    kw_e2e_running || kw_e2e_fail "the program ended before its checks were done"
    waited=$((waited + 1))
    [ $waited -gt 2000 ] && kw_e2e_fail "the checks were not done within 200 s"
    sleep 0.1
done
# The program draws its last picture, the particles held still, until stopped.
kw_e2e_wait_log "[DrivenCarCheck]: frame rendered"
kw_e2e_screenshot "$KW_RUN/particles.png"
read -r cx cy < <(kw_e2e_window_centre "$title")
magenta=$(convert "$KW_RUN/particles.png" -crop "640x240+$((cx - 320))+$cy" +repage \
    -fx "(r - g > 0.25 && b - g > 0.25) ? 1 : 0" -format "%[fx:round(mean * w * h)]" info:)
kw_e2e_log "magenta pixels in the lower half: $magenta"
kw_e2e_expect "[ $magenta -ge 50 ]" "the particles do not show behind the car ($magenta pixels)"

kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect_checks DrivenCarCheck
warnings=$(grep -i "warning" "$KW_RUN/Ogre.log" | grep -iE "particle|wheel")
kw_e2e_expect "[ -z \"\$warnings\" ]" "the particle resources do not load cleanly: $warnings"
exit 0
