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
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2
title="Kartwell Vavura"

kw_e2e_begin main_menu
kw_e2e_game_folder "$data"
kw_e2e_start "$kartwell"
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[BaseApp::setup]: Exit"
log=$KW_RUN/Ogre.log

# The first screen is the name entry, with the stored name (the default one).
grep -qF '[UIMainMenu::switchState]: screen 14 ""' "$log" || kw_e2e_fail "the game did not open on the name entry"
kw_menu_shot name
player=$KW_RUN/user/player.str
before=$(md5sum "$player" 2>/dev/null)
# A new name, then Return, "Race" and the grid's countdown; the screens on the
# way are shot and the new player is saved by "Game Mode".
on_screen()
{
    kw_menu_shot "$1"
    [ "$1" = game_mode ] || return 0
    kw_e2e_expect "[ -f \"$player\" ] && [ \"\$(md5sum \"$player\")\" != \"$before\" ]" \
        "the new player was not saved in $player"
}
kw_menu_mark
kw_e2e_key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace T e s t e r
kw_e2e_start_race on_screen
grid_at=$(kw_e2e_elapsed)
kw_menu_since_mark "[GameModeSwitcher::frameEnded]"
sleep 3
kw_menu_shot race

# ESC pauses, ESC again leaves the race for the podium.
kw_menu_mark
kw_e2e_key Escape
sleep 1
kw_e2e_key Escape
kw_menu_since_mark "game mode switching started [4-0]"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 20 "Podium"'
kw_menu_shot podium

# ESC asks, Return answers: the game ends.
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 23 ""'
kw_menu_shot exit_question
kw_e2e_key Return
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after Return on the exit question"
unexpected=$(grep -E -e '\[CRITICAL\]|EXCEPTION|Exception|Error' "$log" \
    | grep -v -F -e 'Cannot locate resource patch.pf' -e '[WritableSettings::parse]: Error - no stream available')
kw_e2e_expect "[ -z \"\$unexpected\" ]" "unexpected errors in Ogre.log: $unexpected"
kw_e2e_log "the grid started the race $grid_at ms after the game started"
exit 0
