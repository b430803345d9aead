#!/usr/bin/env bash
# The main menu as a player walks it on the sample data: the name entry comes
# first; a new name and Return save that player ("player.str") and give the
# "Game Mode" screen; the "Race" control opens the starting grid, whose
# countdown starts the race; ESC pauses it and a second ESC leaves it for the
# podium; ESC there asks "Exit the game?" and Return ends the game with 0. Each
# step is checked in Ogre.log and on a screenshot, kept in the run folder; the
# podium shows the race's results table.
# usage: main_menu.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2

kw_e2e_begin main_menu
kw_e2e_game_folder "$data"
kw_e2e_start_game "$kartwell"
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
kw_menu_since_mark "[BaseRaceMode::initCamera]: the race's viewport added"
kw_menu_shot race

# ESC pauses, ESC again leaves the race for the podium.
kw_menu_leave_race 4-0 '[UIMainMenu::switchState]: screen 20 "Podium"' podium
# The results table's titles and one row per car of the race (four) in white at
# the right, nothing in the rows below; the names stand on the podium's places.
table=$(kw_menu_white_in 335 56 640 168 podium)
below=$(kw_menu_white_in 335 170 640 344 podium)
places=$(kw_menu_white_in 60 170 300 350 podium)
kw_e2e_log "white pixels on the podium screen: table $table, below it $below, podium places $places"
kw_e2e_expect "[ $table -gt 1500 ]" "no results table on the podium screen ($table white pixels)"
kw_e2e_expect "[ $below -lt 100 ]" "rows below the race's four cars show text ($below white pixels)"
kw_e2e_expect "[ $places -gt 150 ]" "no names on the podium's places ($places white pixels)"

# ESC asks, Return answers: the game ends.
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 23 ""'
kw_menu_shot exit_question
kw_e2e_key Return
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after Return on the exit question"
kw_e2e_no_unexpected_errors
kw_e2e_log "the grid started the race $grid_at ms after the game started"
exit 0
