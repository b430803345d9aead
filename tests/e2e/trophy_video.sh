#!/usr/bin/env bash
# The trophies a player holds and their videos, on the sample data. The
# player's "player.str" is written beforehand with two fruits: the novice
# championship's apple and the first track's hot-lap raspberry (winning them
# in play takes a championship of three races; race_finish.sh wins the
# raspberry in a race). "Trophies" on the options shows both; a click on
# the apple plays its video, then its award sentence; Return goes back, and
# the raspberry's video, left with ESC, leads to the options. "Mode" leads
# back to "Game Mode", ESC and Return end the game with 0.
# usage: trophy_video.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
source "$(dirname "$0")/video_screens.sh"
kartwell=$1 data=$2 kwdata=$3

kw_e2e_begin trophy_video
kw_e2e_game_folder "$data"
# Fruit 0 (apple) and 22 (the first raspberry) of the 31.
kw_video_player "$kwdata" 0 22
kw_video_options "$kartwell"
kw_menu_pick 345 224 '15 ""' trophies
kw_video_park
kw_e2e_shot_drawn "$KW_RUN/trophies.png"
trophies_white=$(kw_video_white trophies)
# The two fruits held stand out of the background; a fruit not held does not.
kw_video_fruits trophies "apple 86 175 1" "raspberry 264 184 1" "banana 126 170 0" "mango 270 226 0"

kw_video_trophy apple 86 175 "$trophies_white"
kw_menu_mark
kw_e2e_key Return
kw_menu_since_mark '[UIMainMenu::switchState]: screen 15 ""'

# The raspberry's video; ESC leaves it for the options.
kw_video_trophy raspberry 264 184 "$trophies_white"
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 9 "Options: Graphics"'
kw_menu_shot options_again
differ=$(compare -metric AE -fuzz 5% "$KW_RUN/apple.png" "$KW_RUN/raspberry.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${differ%.*}\" -gt 5000 ]" "the raspberry's video and sentence look like the apple's ($differ pixels differ)"

kw_menu_pick 55 433 '0 "Game Mode"' back
kw_menu_exit_game
exit 0
