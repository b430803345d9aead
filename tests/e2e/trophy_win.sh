#!/usr/bin/env bash
# A trophy won in play: a player holding no fruit races a single race of one
# lap on the sample data's first track, the computer driving the player's car
# ("Main.lua"); its lap beats Tarnwick's hot lap there (60 s), so on the way
# back to the menu the game saves the track's raspberry (fruit 22) in
# "player.str" (read back with kwdata), and no other fruit. "Options" then
# "Trophies" shows the raspberry and no other fruit; a click on it plays its
# video, then the award sentence. ESC leads to the options, "Mode" to "Game
# Mode", ESC and Return end the game with 0.
# usage: trophy_win.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
source "$(dirname "$0")/video_screens.sh"
kartwell=$1 data=$2 kwdata=$3

kw_e2e_begin trophy_win
kw_e2e_race_folder "$data"
kw_video_player "$kwdata"
kw_e2e_computer_race "$kartwell" 1
log=$KW_RUN/Ogre.log

# A lap of the sample track takes the computer about 45 s.
kw_e2e_log_after 0 "[BaseRaceMode::onLapFinished]: finished " 150 || kw_e2e_fail "no finish after 150 s"
finished=$(grep -F "[BaseRaceMode::onLapFinished]: finished " "$log")
kw_e2e_log "$finished"
seconds=$(kw_e2e_best_lap_seconds "$finished")
kw_e2e_expect "awk -v s=\"$seconds\" 'BEGIN { exit !(s > 0 && s <= 60) }'" \
    "the best lap of $seconds s does not beat the hot lap of 60 s"

# Ten seconds after the finish the race gives way to the podium; the trophy is
# saved on the way.
kw_menu_mark
kw_menu_since_mark "game mode switching started [4-"
kw_menu_since_mark "[GameState::savePlayerData]: save sucess"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 20 "Podium"'
"$kwdata" player "$KW_RUN/user" >"$KW_RUN/player.txt" 2>&1 \
    || kw_e2e_fail "kwdata could not read player.str: $(cat "$KW_RUN/player.txt")"
fruit=$(sed -n '/^\[Mordane parameters\]/,/^\[/p' "$KW_RUN/player.txt" | sed -n -E 's/^fruit = \{(.*)\}$/\1/p')
kw_e2e_log "Mordane's fruit after the race: {$fruit}"
# The game writes every flag it keeps, more than the 31 fruits: only number 22 is set.
kw_e2e_expect "echo '$fruit' | awk -F, '{ for(i = 1; i <= NF; ++i) if(\$i != (i == 23)) exit 1; exit NF <= 22 }'" \
    "player.str holds fruit {$fruit}, not the raspberry alone"
kw_menu_shot podium

# The raspberry on the Trophies screen, its video and its sentence.
kw_menu_pick 372 433 '9 "Options: Graphics"' options
kw_menu_pick 345 224 '15 ""' trophies
kw_video_park
kw_e2e_shot_drawn "$KW_RUN/trophies.png"
kw_video_fruits trophies "raspberry 264 184 1" "apple 86 175 0" "banana 126 170 0" "mango 270 226 0"
kw_video_trophy raspberry 264 184 "$(kw_video_white trophies)"
# The sentence runs along the top from the left edge and names the track: it
# reaches past nine tenths of the width (without "Sandglass Loop" it would end
# short of 700 of 800 pixels).
box=$(kw_video_text_box raspberry 0 0 640 60)
read -r right bottom < <(kw_e2e_menu_point 640 60)
read -r left top < <(kw_e2e_menu_point 0 0)
kw_e2e_log "the award sentence's white pixels: $box of $((right - left)) x $((bottom - top))"
read -r w h x y <<<"${box//[x+]/ }"
kw_e2e_expect "[ $x -lt $(((right - left) / 20)) ] && [ $((x + w)) -gt $(((right - left) * 9 / 10)) ]" \
    "no award sentence across the top of the screen (its white pixels: $box)"
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 9 "Options: Graphics"'
kw_menu_shot options_again
kw_menu_pick 55 433 '0 "Game Mode"' back
kw_menu_exit_game
exit 0
