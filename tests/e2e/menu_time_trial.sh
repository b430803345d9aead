#!/usr/bin/env bash
# A time trial chosen with the mouse on the menu's labels: Single Player, Time
# Trial (no strength), the first track, car and driver; the race starts at once,
# with no starting grid and no start lights; ESC pauses, ESC again leaves it
# for the track list. Every step is checked in Ogre.log and on a screenshot.
# usage: menu_time_trial.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2

kw_e2e_begin menu_time_trial
kw_e2e_race_folder "$data"
kw_e2e_start_game "$kartwell"

# The driver starts the time trial: no grid, and the race runs without lights.
kw_menu_start_time_trial
kw_menu_since_mark "[GameModeSwitcher::frameEnded]"
kw_menu_not_since_mark '[UIMainMenu::switchState]: screen 19'
# Longer than the lights of a race take to go green (8 s of race time): nine
# frame statistics lines, each after a second of the race's frames.
waited=0
until [ "$(tail -n +"$((KW_MENU_MARK + 1))" "$KW_RUN/Ogre.log" \
    | grep -cF "[BaseRaceMode::frameStatistics]: average frame ")" -ge 9 ]; do
    kw_e2e_running || kw_e2e_fail "the game ended during the time trial"
    waited=$((waited + 1))
    [ $waited -gt 1200 ] && kw_e2e_fail "no nine seconds of the time trial within 120 s"
    sleep 0.1
done
kw_menu_not_since_mark "[BaseRaceMode::beforeStartSequence]: go"
kw_menu_shot race

kw_menu_leave_race 6-2 '[UIMainMenu::switchState]: screen 6 "Select Track"' track_list
kw_e2e_stop
kw_e2e_wait_exit
unexpected=$(grep -E -e '\[CRITICAL\]|EXCEPTION|Exception|Error' "$KW_RUN/Ogre.log" \
    | grep -v -F -e '[WritableSettings::parse]: Error - no stream available')
kw_e2e_expect "[ -z \"\$unexpected\" ]" "unexpected errors in Ogre.log: $unexpected"
exit 0
