#!/usr/bin/env bash
# The texture readers make real textures under Xvfb: every check of the program
# passes, and its keyed texture, drawn over the whole window, lets the blue
# background through its keyed half and shows orange in the other.
# usage: texture_check.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3
title="Kartwell Vavura texture check"

kw_e2e_begin texture_check
kw_e2e_start "$check" "$config/plugins.cfg" "$data" --max-seconds 90
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[TextureCheck]: frame rendered"
grep -q "\[TextureCheck\]: failures 0$" "$KW_RUN/Ogre.log" || kw_e2e_fail "checks failed: $(grep 'FAILED' "$KW_RUN/Ogre.log")"
grep -q "\[TEXLoader::load\]: \[OriginalGrey\]" "$KW_RUN/Ogre.log" || kw_e2e_fail "no TEXLoader log line"
grep -q "\[TextureLoader::loadChroma\]: \[key.BMP\]" "$KW_RUN/Ogre.log" || kw_e2e_fail "no loadChroma log line with the file name"
grep -q "\[CRITICAL\]: \[TextureLoader::loadPicture\]: bad.bmp is not a whole bmp picture" "$KW_RUN/Ogre.log" \
    || kw_e2e_fail "the damaged bitmap was not logged"

# The program draws the same picture from its first frame on.
kw_e2e_screenshot
read -r cx cy < <(kw_e2e_window_centre "$title")
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$((cx - 200))" "$cy")
kw_e2e_log "keyed half is $r $g $b"
kw_e2e_expect "[ $r -le 30 ] && [ $g -le 30 ] && [ $b -ge 120 ]" "the keyed half shows $r $g $b, not the blue background"
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$((cx + 200))" "$cy")
kw_e2e_log "opaque half is $r $g $b"
kw_e2e_expect "[ $r -ge 230 ] && [ $g -ge 100 ] && [ $g -le 155 ] && [ $b -le 30 ]" "the opaque half shows $r $g $b, not orange"
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
