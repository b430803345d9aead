#!/usr/bin/env bash
# The main menu as a player walks it on the sample data: the name entry comes
# first; a new name and Return save that player ("player.str") and give the
# "Game Mode" screen; the "Race" control opens the starting grid, whose
# countdown starts the race; ESC pauses it and a second ESC leaves it for the
# podium; ESC there asks "Exit the game?" and Return ends the game with 0. Each
# step is checked in Ogre.log and on a screenshot, kept in the run folder.
# usage: main_menu.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2
title="Kartwell Vavura"

kw_e2e_begin main_menu
kw_e2e_game_folder "$data"
kw_e2e_start "$kartwell"
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[BaseApp::setup]: Exit"
log=$KW_RUN/Ogre.log
# Log lines from here on are the next step's.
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
# shot NAME: the screen as it stands, unlike the one before.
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

# The first screen is the name entry, with the stored name (the default one).
grep -qF '[UIMainMenu::switchState]: screen 14 ""' "$log" || kw_e2e_fail "the game did not open on the name entry"
shot name
player=$KW_RUN/user/player.str
before=$(md5sum "$player" 2>/dev/null)
# A new name, then Return, "Race" and the grid's countdown; the screens on the
# way are shot and the new player is saved by "Game Mode".
on_screen()
{
    shot "$1"
    [ "$1" = game_mode ] || return 0
    kw_e2e_expect "[ -f \"$player\" ] && [ \"\$(md5sum \"$player\")\" != \"$before\" ]" \
        "the new player was not saved in $player"
}
mark
kw_e2e_key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace T e s t e r
kw_e2e_start_race on_screen
grid_at=$(kw_e2e_elapsed)
since_mark "[GameModeSwitcher::frameEnded]"
sleep 3
shot race

# ESC pauses, ESC again leaves the race for the podium.
mark
kw_e2e_key Escape
sleep 1
kw_e2e_key Escape
since_mark "game mode switching started [4-0]"
since_mark '[UIMainMenu::switchState]: screen 20 "Podium"'
shot podium

# ESC asks, Return answers: the game ends.
mark
kw_e2e_key Escape
since_mark '[UIMainMenu::switchState]: screen 23 ""'
shot exit_question
kw_e2e_key Return
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after Return on the exit question"
unexpected=$(grep -E -e '\[CRITICAL\]|EXCEPTION|Exception|Error' "$log" \
    | grep -v -F -e 'Cannot locate resource patch.pf' -e '[WritableSettings::parse]: Error - no stream available')
kw_e2e_expect "[ -z \"\$unexpected\" ]" "unexpected errors in Ogre.log: $unexpected"
kw_e2e_log "the grid started the race $grid_at ms after the game started"
exit 0
