#!/usr/bin/env bash
# Two time trials on the sample data, unattended ("Main.lua" lets the track's
# computer driver steer the player's car): T on the menu's "Game Mode" screen
# chooses the time trial and "Race" starts it at once, without start lights.
# After the first lap the lap is the ghost and the ghost file stands in the
# player's folder (read back with kwdata); ESC twice goes back to the time
# trial's menu, whose "Race" starts the second time trial, which replays that
# ghost beside the player's car. Closing the window ends the game with 0, without a
# critical line.
# usage: time_trial.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 kwdata=$3

# "Race" on the menu's screen starts the time trial chosen there.
start_time_trial()
{
    local from=$1 x y
    read -r x y < <(kw_e2e_menu_point 475 433)
    kw_e2e_click "$x" "$y"
    kw_e2e_log_after "$from" "game mode switching started [0-6]" 30 || kw_e2e_fail "\"Race\" did not start a time trial"
    kw_e2e_log_after "$from" "[BaseRaceMode::initCamera]: the race's viewport added" 60 \
        || kw_e2e_fail "the time trial did not load"
}

kw_e2e_begin time_trial
kw_e2e_race_folder "$data"
printf 'Main.ComputerDrivesPlayer = true\n' >>"$KW_RUN/config/Main.lua"
kw_e2e_start "$kartwell"
kw_e2e_wait_window "Kartwell Vavura"
kw_e2e_wait_log "[BaseApp::setup]: Exit"
log=$KW_RUN/Ogre.log
for try in 1 2 3 4 5 6; do
    kw_e2e_key Return
    kw_e2e_log_after 0 '[UIMainMenu::switchState]: screen 0 "Game Mode"' 5 && break
    [ $try -eq 6 ] && kw_e2e_fail "Return on the name entry did not lead to \"Game Mode\""
done
kw_e2e_key t
kw_e2e_log_after 0 "[UIMainMenu::keyUp]: the time trial chosen" 10 \
    || kw_e2e_fail "T on \"Game Mode\" did not choose the time trial"
start_time_trial 0
grep -qF "[BaseRaceMode::initGhostCars]: the stored ghost" "$log" && kw_e2e_fail "a ghost before the first lap"

# A lap of the sample track takes the computer about 45 s.
kw_e2e_log_after 0 "[BaseRaceMode::onLapFinished]: lap 1 in " 150 || kw_e2e_fail "no first lap after 150 s"
kw_e2e_log "$(grep -F "[BaseRaceMode::onLapFinished]: lap 1 in " "$log")"
kw_e2e_wait_log "[BaseRaceMode::onLapFinished]: the lap is the new ghost"
ghosts=$KW_RUN/user/hiscores.dat
[ -s "$ghosts" ] || kw_e2e_fail "no ghost file in the player's folder after the first lap"
"$kwdata" ghosts "$ghosts" >"$KW_RUN/ghosts.txt" 2>&1 || kw_e2e_fail "kwdata cannot read the ghost file: $(cat "$KW_RUN/ghosts.txt")"
kw_e2e_log "the ghost file: $(head -n 3 "$KW_RUN/ghosts.txt" | tr '\n' '|')"
grep -qF "frantic" "$KW_RUN/ghosts.txt" || kw_e2e_fail "the ghost file holds no lap of frantic"

# ESC pauses, ESC again leaves for the menu.
kw_e2e_key Escape
sleep 1
kw_e2e_key Escape
kw_e2e_log_after 0 "game mode switching started [6-" 30 || kw_e2e_fail "ESC twice did not leave the time trial"
# The time trial's menu comes back on its track screen, the time trial still chosen.
from=$(wc -l <"$log")
kw_e2e_log_after "$from" '[UIMainMenu::switchState]: screen ' 30 || kw_e2e_fail "the menu did not come back"
sleep 2
start_time_trial "$from"
kw_e2e_log_after "$from" "[BaseRaceMode::initGhostCars]: the stored ghost of frantic" 5 \
    || kw_e2e_fail "the second time trial shows no ghost"
kw_e2e_log "$(tail -n +"$((from + 1))" "$log" | grep -F "[BaseRaceMode::initGhostCars]")"
kw_e2e_log_after "$from" "[BaseRaceMode::frameStatistics]: player's car at" 30 || kw_e2e_fail "the time trial does not run"
sleep 3
kw_e2e_screenshot "$KW_RUN/ghost.png"

kw_e2e_close_game
exit 0
