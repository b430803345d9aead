#!/usr/bin/env bash
# The graphics options' resolution and full screen on a real window, on a
# 1024 x 768 X screen without a window manager. The game opens its 800 x 600
# window in the middle; on "Options: Graphics" a click on the resolution offers
# the screen's own mode, "apply" makes the window that size on the screen (not
# only in the engine's picture), rebuilds the menu, which still draws and takes
# clicks in its lower part, and saves the mode in "player.str". The
# "Fullscreen" tick asks for full screen: with no window manager to give it the
# engine says so in Ogre.log and the window, the tick and "player.str" stay
# windowed. A second run opens its window at the saved size.
# usage: options_video_mode.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
KW_E2E_SCREEN=1024x768x24
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2 kwdata=$3
title="Kartwell Vavura"

kw_e2e_begin options_video_mode
kw_e2e_game_folder "$data"
log=$KW_RUN/Ogre.log

# "WIDTHxHEIGHT+X+Y" of the game's window.
geometry()
{
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# until the window has the geometry, 60 s at most
wait_geometry()
{
    local tries=0
    until [ "$(geometry)" = "$1" ]; do
        tries=$((tries + 1))
        [ $tries -gt 600 ] && kw_e2e_fail "the window is $(geometry), not $1, after 60 s"
        sleep 0.1
    done
}
saved_like() { "$kwdata" player "$KW_RUN/user" 2>/dev/null | grep -qxE -- "$1"; }
# The mean brightness, 0 to 100, of a screenshot inside the window.
brightness()
{
    convert "$KW_RUN/$1.png" -crop "$(geometry)" +repage -colorspace Gray -format "%[fx:round(100*mean)]" info:
}
start_game()
{
    kw_e2e_start "$kartwell"
    kw_e2e_wait_window "$title"
    kw_e2e_wait_log "[BaseApp::setup]: Exit"
    kw_e2e_name_entry
}
options()
{
    kw_menu_pick 372 433 '9 "Options: Graphics"' "$1"
}

start_game
kw_e2e_expect "[ \"$(geometry)\" = 800x600+112+84 ]" "the window opened as $(geometry), not 800 x 600 in the middle"
options options
# A click on "800 x 600": the screen's mode in its place, "apply" right of it.
kw_menu_click 210 168
kw_menu_shot next_mode
read -r x0 y0 < <(kw_e2e_menu_point 194 162)
read -r x1 y1 < <(kw_e2e_menu_point 330 178)
# The mode and "apply" are grey or white on the coloured background: the
# right end of that text is the end of "apply".
box=$(convert "$KW_RUN/next_mode.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage \
    -fx "abs(r - g) < 0.08 && abs(g - b) < 0.08 && r > 0.4" -trim -format "%@" info:)
right=$(echo "$box" | sed -E 's/^([0-9]+)x[0-9]+\+([0-9]+)\+.*/\1 + \2/' | bc)
kw_e2e_log "the resolution's text ends $right pixels right of its start ($box)"

kw_menu_mark
kw_e2e_click $((x0 + right - 12)) $(((y0 + y1) / 2))
kw_menu_since_mark '[UIMainMenu::switchState]: screen 0 "Game Mode"'
wait_geometry 1024x768+0+0
kw_menu_shot applied
kw_e2e_expect "saved_like 'resolution = 1024 x +768'" "player.str does not hold the resolution 1024 x 768"
lit=$(brightness applied)
kw_e2e_expect "[ $lit -gt 10 ]" "the menu is black after the resolution changed (brightness $lit)"
kw_e2e_log "the window is $(geometry) after apply, brightness $lit"

# Full screen: the tick, on the menu rebuilt for the new size (its "Options"
# lies below the old window's height).
options options_again
kw_menu_mark
kw_menu_click 200 148
kw_menu_since_mark '[UIMainMenu::switchState]: screen 0 "Game Mode"'
kw_menu_since_mark 'GLXWindow::switchFullScreen: Your WM has no fullscreen support'
kw_menu_shot fullscreen
kw_e2e_expect "saved_like 'fullscreen = 0'" "player.str holds a full screen the window did not get"
kw_e2e_expect "[ \"$(geometry)\" = 1024x768+0+0 ]" "asking for full screen left the window at $(geometry)"
lit=$(brightness fullscreen)
kw_e2e_expect "[ $lit -gt 10 ]" "the menu is black after full screen was asked for (brightness $lit)"
kw_menu_exit_game
mv "$log" "$KW_RUN/Ogre-first.log"

# The second run opens at the saved size, in full screen as saved.
KW_MENU_LAST_SHOT=""
start_game
wait_geometry 1024x768+0+0
kw_menu_shot second_run
lit=$(brightness second_run)
kw_e2e_expect "[ $lit -gt 10 ]" "the menu is black at the saved size (brightness $lit)"
kw_menu_exit_game
exit 0
