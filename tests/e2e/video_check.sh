#!/usr/bin/env bash
# A video plays into "VideoTexture" over the whole window: every check of the
# program passes (the texture received each picture as decoded, the sound was
# the video's tone from start to end), and a screenshot of the window matches
# the decoder's last picture scaled to the window, and not its first one.
# usage: video_check.sh CHECK_PROGRAM CONFIG_DIR MEDIA_DIR SAMPLE_DATA_DIR
KW_E2E_SOUND=wave
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 media=$3 data=$4
title="Kartwell Vavura video check"

kw_e2e_begin video_check
ln -s "$data" "$KW_RUN/kartwell"
kw_e2e_start "$check" "$config/plugins.cfg" "$media" "$KW_RUN" "$KW_RUN/sound.wav" --max-seconds 90
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[VideoCheck]: showing the last picture"
grep '\[VideoCheck\]' "$KW_RUN/Ogre.log" >&2
grep -q "\[VideoCheck\]: failures 0$" "$KW_RUN/Ogre.log" || kw_e2e_fail "checks failed: $(grep 'FAILED' "$KW_RUN/Ogre.log")"

# Said once the last picture reached the window, which shows it from then on.
kw_e2e_screenshot
read -r cx cy < <(kw_e2e_window_centre "$title")
convert "$KW_RUN/screenshot.png" -crop "640x480+$((cx - 320))+$((cy - 240))" +repage "$KW_RUN/window.png" \
    || kw_e2e_fail "cannot cut the window out of the screenshot"
# The decoder's pictures, stretched bilinearly to the window as the engine does.
psnr() {
    convert "$KW_RUN/$1.ppm" -filter Triangle -resize '640x480!' "$KW_RUN/$1.png"
    compare -metric PSNR "$KW_RUN/window.png" "$KW_RUN/$1.png" null: 2>&1 | cut -d' ' -f1
}
last=$(psnr last) first=$(psnr first)
kw_e2e_log "window against the last picture: $last dB, against the first: $first dB"
kw_e2e_expect "awk 'BEGIN { exit !($last >= 30) }'" "the window is not the last picture ($last dB)"
kw_e2e_expect "awk 'BEGIN { exit !($last >= $first + 6) }'" "the window is as near the first picture ($first dB) as the last ($last dB)"
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
