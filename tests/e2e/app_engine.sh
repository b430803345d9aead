#!/usr/bin/env bash
# The game's engine layer on a real window under Xvfb: the custom scene manager
# made by type name records its lights, a mode releases only its own viewport,
# overlay text drawn through the custom font's shaders shows on screen, the
# tray cursor hides and shows, and the keyboard and mouse of the window deliver
# a key and a click.
# usage: app_engine.sh CHECK_PROGRAM CONFIG_DIR
source "$(dirname "$0")/harness.sh"
check=$1 config=$2
title="Kartwell Vavura app engine check"

kw_e2e_begin app_engine
kw_e2e_start "$check" "$config/plugins.cfg" "$config" --max-seconds 90
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[AppEngineCheck]: frame rendered"

expect_log()
{
    grep -qE -- "$1" "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log lacks a line matching: $1"
}
expect_log "scene manager type: CustomSceneManager$"
expect_log "lights in creation order: a, [^,]+, b$"
expect_log "particle system from template: quota 7$"
expect_log "a mode's clearData leaves the other viewports$"
expect_log "font pass of SdkTrays/Caption: font_basicVS/font_basicFS$"
expect_log "font pass of SdkTrays/Value: font_basicVS/font_basicFS$"
expect_log "tray cursor hidden$"
expect_log "tray cursor shown at 200 150$"
expect_log "keyboard and mouse open$"

# The white caption lies in the box from (40, 40), 64 pixels high, on dark blue;
# the program draws the same picture from its third frame on.
kw_e2e_screenshot
read -r cx cy < <(kw_e2e_window_centre "$title")
x0=$((cx - 320)) y0=$((cy - 240))
bright_share()   # X Y W H: the share of nearly white pixels in that box, in percent
{
    convert "$KW_RUN/screenshot.png" -crop "$3x$4+$(($1 + x0))+$(($2 + y0))" +repage \
        -colorspace Gray -threshold 75% -format "%[fx:round(100*mean)]" info:
}
text=$(bright_share 40 40 420 70)
below=$(bright_share 40 200 420 70)
kw_e2e_log "bright pixels: $text% in the caption's box, $below% below it"
kw_e2e_expect "[ $text -ge 3 ] && [ $text -le 70 ]" "the caption's box is $text% bright: no text drawn"
kw_e2e_expect "[ $below -eq 0 ]" "the empty panel below the caption is $below% bright"

kw_e2e_key a
kw_e2e_wait_log "[AppEngineCheck]: key pressed 30 text a"
kw_e2e_click "$cx" "$cy"
kw_e2e_wait_log "[AppEngineCheck]: mouse pressed 0 at 320 240"

kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
grep -q "CRITICAL" "$KW_RUN/Ogre.log" && kw_e2e_fail "Ogre.log holds a critical line"
exit 0
