#!/usr/bin/env bash
# Start-up failures end the game with 1 and say why: without "data.pf" the
# error box says "Packed file not found!"; with a broken "Main.lua" or a
# settings key that is no number from 0 to 255 no window opens; a data folder
# that does not exist is not made. A damaged player name in "player.str" is no
# failure: the game starts.
# usage: game_start_failures.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-120}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 kwdata=$3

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
printf '\nMain = { LevelLogDetailed = \n' >>"$KW_RUN/config/Main.lua"
kw_e2e_start "$kartwell"
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 1 ]" "exit status $KW_EXIT with a broken Main.lua"
grep -qF "Lua Main Script File Error [Main.lua]" "$KW_RUN/stdout" || kw_e2e_fail "stdout does not report the Lua error"
grep -qF "[CRITICAL]: Lua Main Script File Error: " "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log does not report the Lua error"
grep -qF "Creating resources for group General" "$KW_RUN/Ogre.log" && kw_e2e_fail "the game went on after Main.lua failed"
grep -qF "_createRenderWindow" "$KW_RUN/Ogre.log" && kw_e2e_fail "a window was opened although Main.lua failed"
kw_e2e_cleanup
trap - EXIT

for key in '"abc"' 256; do
    kw_e2e_begin "game_with_settings_key_$(tr -dc 'a-z0-9' <<<"$key")"
    kw_e2e_game_folder "$data"
    printf '\nData = { SettingsKey = %s }\n' "$key" >>"$KW_RUN/config/Main.lua"
    kw_e2e_start "$kartwell"
    kw_e2e_wait_exit
    kw_e2e_expect "[ $KW_EXIT -eq 1 ]" "exit status $KW_EXIT with the settings key $key"
    grep -qF "[CRITICAL]: [BaseApp::setup]: Data.SettingsKey must be a whole number from 0 to 255, not \"${key//\"/}\"" \
        "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log does not refuse the settings key $key"
    grep -qF "_createRenderWindow" "$KW_RUN/Ogre.log" && kw_e2e_fail "a window was opened with the settings key $key"
    kw_e2e_cleanup
    trap - EXIT
done

kw_e2e_begin game_with_missing_data_folder
kw_e2e_game_folder "$KW_RUN/no-such-data"
kw_e2e_start "$kartwell"
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 1 ]" "exit status $KW_EXIT without the data folder"
grep -qF "Packed file not found!" "$KW_RUN/stderr" || kw_e2e_fail "stderr does not say the packed file is missing"
[ -e "$KW_RUN/no-such-data" ] && kw_e2e_fail "the game made the missing data folder"
[ -d "$KW_RUN/user" ] || kw_e2e_fail "the game did not make the player's folder"
kw_e2e_cleanup
trap - EXIT

kw_e2e_begin game_with_damaged_player_name
kw_e2e_game_folder "$data"
mkdir -p "$KW_RUN/user"
printf 'player name = Mo\377r\303\r\n' | "$kwdata" str encode >"$KW_RUN/user/player.str" \
    || kw_e2e_fail "kwdata could not write player.str"
kw_e2e_start_game "$kartwell"
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT with a damaged player name"
exit 0
