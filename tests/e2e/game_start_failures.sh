#!/usr/bin/env bash
# Start-up failures end the game with 1 and say why: without "data.pf" the
# error box says "Packed file not found!"; with a broken "Main.lua" no window
# opens.
# usage: game_start_failures.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-60}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2

kw_e2e_begin game_without_data_pf
mkdir "$KW_RUN/data"
cp "$data"/gameshell.pf "$data"/store.pf "$data"/track_0.ogg "$KW_RUN/data/"
kw_e2e_game_folder "$KW_RUN/data"
kw_e2e_start "$kartwell"
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 1 ]" "exit status $KW_EXIT without data.pf"
grep -qF "An exception has occured!" "$KW_RUN/stderr" || kw_e2e_fail "no error box caption on stderr"
grep -qF "Packed file not found!" "$KW_RUN/stderr" || kw_e2e_fail "stderr does not say the packed file is missing"
grep -qF "[CRITICAL]: Unable to locate data.pf file" "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log does not name data.pf"
kw_e2e_cleanup
trap - EXIT

kw_e2e_begin game_with_broken_lua
kw_e2e_game_folder "$data"
rm "$KW_RUN/config"
mkdir "$KW_RUN/config"
cp "$(dirname "$0")/../../config/"* "$KW_RUN/config/"
printf '\nMain = { LevelLogDetailed = \n' >>"$KW_RUN/config/Main.lua"
kw_e2e_start "$kartwell"
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 1 ]" "exit status $KW_EXIT with a broken Main.lua"
grep -qF "Lua Main Script File Error [Main.lua]" "$KW_RUN/stdout" || kw_e2e_fail "stdout does not report the Lua error"
grep -qF "[CRITICAL]: Lua Main Script File Error: " "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log does not report the Lua error"
grep -qF "Creating resources for group General" "$KW_RUN/Ogre.log" && kw_e2e_fail "the game went on after Main.lua failed"
exit 0
