# Steps of a walk through the game's menus, sourced after harness.sh by the
# scripts that walk them; they use $log, the run's Ogre.log.
#
#   mark                      log lines from here on are the next step's
#   since_mark TEXT           until Ogre.log holds TEXT after the mark (90 s at most)
#   shot NAME                 a screenshot NAME.png, which must differ from the one before
#   click_menu X Y            a click on a point of the menu's 640 x 480 design space
#   white_in X1 Y1 X2 Y2 NAME near-white pixels of NAME.png inside a rectangle of the
#                             design space (text of the menus is white)
#   no_unexpected_errors      Ogre.log holds no error beyond those every run has
#   enter_game_mode           Return on the name entry, until "Game Mode" shows

mark() { marked=$(wc -l <"$log"); }

since_mark()
{
    local tries=0
    until tail -n +"$((marked + 1))" "$log" | grep -qF -- "$1"; do
        kw_e2e_running || kw_e2e_fail "the program ended before Ogre.log said \"$1\""
        tries=$((tries + 1))
        [ $tries -gt 900 ] && kw_e2e_fail "Ogre.log did not say \"$1\" within 90 s"
        sleep 0.1
    done
}

last=""
shot()
{
    sleep 1
    kw_e2e_screenshot "$KW_RUN/$1.png"
    if [ -n "$last" ]; then
        local differ
        differ=$(compare -metric AE -fuzz 5% "$KW_RUN/$last.png" "$KW_RUN/$1.png" null: 2>&1 | cut -d' ' -f1)
        kw_e2e_expect "[ \"$differ\" -gt 500 ]" "$1.png looks like $last.png ($differ pixels differ)"
    fi
    last=$1
}

click_menu()
{
    local x y
    read -r x y < <(kw_e2e_menu_point "$1" "$2")
    kw_e2e_click "$x" "$y"
}

white_in()
{
    local x1 y1 x2 y2
    read -r x1 y1 < <(kw_e2e_menu_point "$1" "$2")
    read -r x2 y2 < <(kw_e2e_menu_point "$3" "$4")
    convert "$KW_RUN/$5.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage \
        -fx "r > 0.9 && g > 0.9 && b > 0.9" -format "%[fx:round(mean*w*h)]" info:
}

no_unexpected_errors()
{
    local unexpected
    unexpected=$(grep -E -e '\[CRITICAL\]|EXCEPTION|Exception|Error' "$log" \
        | grep -v -F -e 'Cannot locate resource patch.pf' -e '[WritableSettings::parse]: Error - no stream available')
    kw_e2e_expect "[ -z \"\$unexpected\" ]" "unexpected errors in Ogre.log: $unexpected"
}

# From the name entry to "Game Mode": Return, again until the menu takes keys
# (on a busy machine it may take them a little after its first screen shows).
enter_game_mode()
{
    local try
    mark
    for try in 1 2 3 4 5 6; do
        kw_e2e_key Return
        kw_e2e_log_after "$marked" '[UIMainMenu::switchState]: screen 0 "Game Mode"' 5 && return 0
    done
    kw_e2e_fail "Return on the name entry did not lead to \"Game Mode\""
}
