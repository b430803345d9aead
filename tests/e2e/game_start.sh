#!/usr/bin/env bash
# The game starts on the sample data: its window opens, the first screen is
# drawn, Ogre.log shows the start-up in order without errors beyond those of a
# first run, and closing the window ends the game with 0 after its teardown.
# usage: game_start.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-120}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2

kw_e2e_begin game_start
kw_e2e_game_folder "$data"
kw_e2e_start_game "$kartwell"
kw_e2e_log "start-up to the first screen: $(kw_e2e_elapsed) ms"
kw_e2e_shot_drawn
read -r cx cy < <(kw_e2e_window_centre "Kartwell Vavura")
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$cx" "$cy")
colours=$(convert "$KW_RUN/screenshot.png" -format %k info:)
kw_e2e_expect "[ $((r + g + b)) -gt 30 ] && [ $colours -gt 2 ]" \
    "the first screen looks blank: centre $r $g $b, $colours colours"

# Keys reach the menus: letters typed on the name entry show up on the screen.
kw_e2e_key a b c
kw_e2e_shot_drawn "$KW_RUN/typed.png"
difference=$(compare -metric AE "$KW_RUN/screenshot.png" "$KW_RUN/typed.png" null: 2>&1 || true)
kw_e2e_expect "[ \"\${difference%% *}\" != 0 ]" "typing on the name entry changed nothing on the screen"

log=$KW_RUN/Ogre.log
order=("[BaseApp::setup]: Enter" "to resource group 'PF'" "[GameState::initOriginalData]: 1.21.0 Build df301ec"
       "_createRenderWindow \"Kartwell Vavura\"" "SceneManagerFactory for type 'CustomSceneManager' registered."
       "Creating resources for group General" "[BaseApp::setup]: Exit")
last=0
for line in "${order[@]}"; do
    at=$(grep -nF -- "$line" "$log" | head -n 1 | cut -d: -f1)
    kw_e2e_expect "[ -n \"$at\" ] && [ \"$at\" -gt $last ]" "Ogre.log does not show \"$line\" in its place"
    last=$at
done
kw_e2e_no_unexpected_errors

kw_e2e_close_window
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after the window was closed"
# The overlay system goes before the engine root, as the teardown orders them.
fonts=$(grep -nF "Unregistering ResourceManager for type Font" "$log" | head -n 1 | cut -d: -f1)
shutdown=$(grep -nF "*-*-* OGRE Shutdown" "$log" | head -n 1 | cut -d: -f1)
kw_e2e_expect "[ -n \"$fonts\" ] && [ -n \"$shutdown\" ] && [ \"$fonts\" -lt \"$shutdown\" ]" \
    "the engine was not shut down in order"
[ -d "$KW_RUN/user" ] || kw_e2e_fail "the player's folder was not made"
