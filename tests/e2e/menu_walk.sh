# What the menu walks share, sourced after harness.sh once the game's window is
# up: each step is checked in Ogre.log (the lines after the last mark) and on a
# screenshot that must differ from the step before's.
#
#   kw_menu_mark                       the log's lines so far are the last step's
#   kw_menu_since_mark TEXT            until a line after the mark holds TEXT (90 s)
#   kw_menu_not_since_mark TEXT        fails when a line after the mark holds TEXT
#   kw_menu_shot NAME                  $KW_RUN/NAME.png once the window shows what
#                                      Ogre.log said, unlike the shot before it
#   kw_menu_pick X Y SCREEN NAME       a click at the design point (X, Y), then the
#                                      menu's "[UIMainMenu::switchState]: screen
#                                      SCREEN" line and the shot NAME
#   kw_menu_click X Y                  a click at the design point (X, Y)
#   kw_menu_leave_race SWITCH TEXT NAME  ESC pauses (the game says so), ESC again leaves: the
#                                      switch "[SWITCH]", then TEXT, then the shot NAME
#   kw_menu_start_time_trial           from the name entry, shot by shot: "Single
#                                      Player", "Time Trial", the first track, car
#                                      and driver; the driver starts the time trial
#                                      (the switch "[0-6]"); the mark stays before
#                                      that last click
#   kw_menu_exit_game                  ESC asks "Exit the game?", Return ends the
#                                      game with 0 and no unexpected error
#   kw_menu_pixels_in X1 Y1 X2 Y2 NAME EXPR  pixels of NAME.png inside a rectangle
#                                      of the design space that pass the ImageMagick EXPR
#   kw_menu_white_in X1 Y1 X2 Y2 NAME  the near-white ones (the menus' text is white)

KW_MENU_MARK=0
KW_MENU_LAST_SHOT=""
# Each game of a test walks its own menu.
KW_GAME_VARS+=(KW_MENU_MARK KW_MENU_LAST_SHOT)

kw_menu_mark() { KW_MENU_MARK=$(wc -l <"$KW_RUN/Ogre.log"); }

kw_menu_since_mark()
{
    kw_e2e_log_after "$KW_MENU_MARK" "$1" 90 || kw_e2e_fail "Ogre.log did not say \"$1\" within 90 s"
}

kw_menu_not_since_mark()
{
    if tail -n +"$((KW_MENU_MARK + 1))" "$KW_RUN/Ogre.log" | grep -qF -- "$1"; then
        kw_e2e_fail "Ogre.log said \"$1\""
    fi
}

kw_menu_shot()
{
    kw_e2e_shot_drawn "$KW_RUN/$1.png"
    if [ -n "$KW_MENU_LAST_SHOT" ]; then
        local differ
        differ=$(compare -metric AE -fuzz 5% "$KW_RUN/$KW_MENU_LAST_SHOT.png" "$KW_RUN/$1.png" null: 2>&1 | cut -d' ' -f1)
        kw_e2e_expect "[ \"$differ\" -gt 500 ]" "$1.png looks like $KW_MENU_LAST_SHOT.png ($differ pixels differ)"
    fi
    KW_MENU_LAST_SHOT=$1
}

kw_menu_pick()
{
    local x y
    kw_menu_mark
    read -r x y < <(kw_e2e_menu_point "$1" "$2")
    kw_e2e_click "$x" "$y"
    kw_menu_since_mark "[UIMainMenu::switchState]: screen $3"
    kw_menu_shot "$4"
}

kw_menu_click()
{
    local x y
    read -r x y < <(kw_e2e_menu_point "$1" "$2")
    kw_e2e_click "$x" "$y"
}

kw_menu_pixels_in()
{
    local x1 y1 x2 y2
    read -r x1 y1 < <(kw_e2e_menu_point "$1" "$2")
    read -r x2 y2 < <(kw_e2e_menu_point "$3" "$4")
    convert "$KW_RUN/$5.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage -fx "$6" \
        -format "%[fx:round(mean*w*h)]" info:
}

kw_menu_white_in() { kw_menu_pixels_in "$@" "r > 0.9 && g > 0.9 && b > 0.9"; }

kw_menu_leave_race()
{
    kw_menu_mark
    kw_e2e_pause
    kw_e2e_key Escape
    kw_menu_since_mark "game mode switching started [$1]"
    kw_menu_since_mark "$2"
    kw_menu_shot "$3"
}

kw_menu_start_time_trial()
{
    kw_menu_shot name
    kw_e2e_name_entry
    kw_menu_shot game_mode
    # Points inside each label's text, in the 640 x 480 design space.
    kw_menu_pick 340 110 '4 "Game Mode"' single_player
    kw_menu_pick 340 234 '6 "Select Track"' time_trial
    kw_menu_pick 345 68 '7 "Select Car"' track
    kw_menu_pick 345 76 '8 "Select Character"' car
    kw_menu_mark
    kw_menu_click 345 76
    kw_menu_since_mark "game mode switching started [0-6]"
}

kw_menu_exit_game()
{
    kw_menu_mark
    kw_e2e_key Escape
    kw_menu_since_mark '[UIMainMenu::switchState]: screen 23 ""'
    kw_e2e_key Return
    kw_e2e_wait_exit
    kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after Return on the exit question"
    kw_e2e_no_unexpected_errors
}
