#!/usr/bin/env bash
# A single race on the sample data run to its finish, unattended, by a player
# holding no fruit: "Main.lua" lets the track's computer driver steer the
# player's car and makes the race two laps long. After the first lap its
# message stands at the top left (the race paused for the picture: the lap
# clock stands still meanwhile); after the second the finish sign shows the
# player's place and the hiscore table in the player's folder holds the best
# lap (read back with kwdata). The best lap beats Tarnwick's hot lap on the
# first track (60 s), so on its way back to the menu, which the race takes by
# itself, the game saves the track's raspberry (fruit 22) in "player.str", and
# no other fruit. "Options" then "Trophies" shows the raspberry and no other
# fruit; a click on it plays its video, then the award sentence. ESC leads to
# the options, "Mode" to "Game Mode", ESC and Return end the game with 0,
# without a critical line, and the race left no resource group behind.
# usage: race_finish.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-400}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
source "$(dirname "$0")/video_screens.sh"
kartwell=$1 data=$2 kwdata=$3

kw_e2e_begin race_finish
kw_e2e_race_folder "$data"
kw_video_player "$kwdata"
kw_e2e_computer_race "$kartwell" 2
log=$KW_RUN/Ogre.log

eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
# White text (the sample desert's lap colour) in the message lines at the top left.
message_pixels()
{
    convert "$1" -crop 200x80+"$X"+$((Y + 10)) -fx "r > 0.94 && g > 0.94 && b > 0.94" \
        -format "%[fx:round(mean*w*h)]" info:
}
kw_e2e_shot_drawn "$KW_RUN/racing.png"
before=$(message_pixels "$KW_RUN/racing.png")

# A lap of the sample track takes the computer about 45 s.
kw_e2e_log_after 0 "[BaseRaceMode::onLapFinished]: lap 1 in " 150 || kw_e2e_fail "no first lap after 150 s"
kw_e2e_pause
kw_e2e_screenshot "$KW_RUN/lap.png"
after=$(message_pixels "$KW_RUN/lap.png")
kw_e2e_log "$(grep -F "[BaseRaceMode::onLapFinished]: lap 1 in " "$log"); message pixels $before, then $after"
kw_e2e_expect "[ $after -gt $((before + 30)) ]" "no lap message at the top left ($before, then $after white pixels)"
grep -qF "[BaseRaceMode::onLapFinished]: finished" "$log" && kw_e2e_fail "the race finished after one of two laps"
kw_e2e_key Return

kw_e2e_log_after 0 "[BaseRaceMode::onLapFinished]: finished " 150 || kw_e2e_fail "no finish after 150 s more"
kw_menu_mark
# The sign stays for the ten seconds before the race leaves.
kw_e2e_shot_drawn "$KW_RUN/finish.png"
finished=$(grep -F "[BaseRaceMode::onLapFinished]: finished " "$log")
kw_e2e_log "$finished"
# The finish sign, a square a tenth of the width a third from the left, in the colour of the place.
case "$finished" in
*"finished 1st "*) colour="255 200 0" ;;
*"finished 2nd "*) colour="190 190 200" ;;
*"finished 3rd "*) colour="180 100 40" ;;
*) colour="80 110 160" ;;
esac
read -r r g b < <(kw_e2e_pixel "$KW_RUN/finish.png" $((X + WIDTH / 3 + WIDTH / 20)) $((Y + HEIGHT / 2)))
read -r er eg eb <<<"$colour"
for d in $((r - er)) $((g - eg)) $((b - eb)); do
    [ ${d#-} -le 40 ] || kw_e2e_fail "no finish sign ($colour) in the picture: $r $g $b"
done

# The best lap in the player's hiscore table, as the game wrote it.
best=$(echo "$finished" | sed -E 's/.*best lap ([0-9:.]+).*/\1/')
seconds=$(kw_e2e_best_lap_seconds "$finished")
[ -s "$KW_RUN/user/hiscores.str" ] || kw_e2e_fail "no hiscores.str in the player's folder"
"$kwdata" hiscores "$data/store.pf" "$KW_RUN/user" >"$KW_RUN/hiscores.txt" 2>&1 \
    || kw_e2e_fail "kwdata could not read the hiscores: $(cat "$KW_RUN/hiscores.txt")"
table=$(sed -n '/^\[desert track parameters\]/,/^\[/p' "$KW_RUN/hiscores.txt")
kw_e2e_log "best lap $best ($seconds s); the desert table: $(echo "$table" | head -n 4 | tr '\n' '|')"
# Compared as numbers: the table writes "48" for 48.00, and the finish shows the
# stored time cut to hundredths (48.039 shows as 48.03, 48.01 stored as
# 48.00999 as 48.00).
echo "$table" | awk -v s="$seconds" '{ for(i = 1; i < NF; ++i) if($(i + 1) == "frantic" && $i + 0 >= s - 0.0005 && $i + 0 < s + 0.0105) found = 1 }
    END { exit !found }' || kw_e2e_fail "the desert track's hiscores do not hold frantic's $seconds s"

kw_e2e_expect "awk -v s=\"$seconds\" 'BEGIN { exit !(s > 0 && s <= 60) }'" \
    "the best lap of $seconds s does not beat the hot lap of 60 s"

# Ten seconds after the finish the race gives way to the podium by itself; the
# trophy is saved on the way.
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
# Every resource group the game let go was made as often (the race's "tempRes" each race).
groups=$(grep -oE "Destroying resource group [A-Za-z0-9_]+" "$log" | awk '{ print $4 }' | sort -u)
kw_e2e_expect "[ -n \"$groups\" ]" "no resource group was let go"
for group in $groups; do
    created=$(grep -cF "Creating resource group $group" "$log")
    destroyed=$(grep -cF "Destroying resource group $group" "$log")
    kw_e2e_expect "[ $created -eq $destroyed ]" "\"$group\" made $created times, destroyed $destroyed times"
done
exit 0
