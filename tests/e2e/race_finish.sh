#!/usr/bin/env bash
# A single race on the sample data run to its finish, unattended: "Main.lua"
# lets the track's computer driver steer the player's car and makes the race
# two laps long. After the first lap its message stands at the top left (the
# race paused for the picture: the lap clock stands still meanwhile); after the
# second the finish sign shows the player's place, the hiscore table in the
# player's folder holds the best lap (read back with kwdata), and the race
# goes back to the menu by itself. Closing the window ends the game with 0,
# without a critical line, and the race left no resource group behind.
# usage: race_finish.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 kwdata=$3

kw_e2e_begin race_finish
kw_e2e_race_folder "$data"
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

# Ten seconds after the finish the race gives way to the menu.
kw_e2e_log_after 0 "game mode switching started [4-" 40 || kw_e2e_fail "the race did not go back to the menu"
kw_e2e_wait_log "[UIMainMenu::switchState]: screen 20 \"Podium\""
kw_e2e_shot_drawn "$KW_RUN/menu.png"

kw_e2e_close_game
# Every resource group the game let go was made as often (the race's "tempRes" each race).
groups=$(grep -oE "Destroying resource group [A-Za-z0-9_]+" "$log" | awk '{ print $4 }' | sort -u)
kw_e2e_expect "[ -n \"$groups\" ]" "no resource group was let go"
for group in $groups; do
    created=$(grep -cF "Creating resource group $group" "$log")
    destroyed=$(grep -cF "Destroying resource group $group" "$log")
    kw_e2e_expect "[ $created -eq $destroyed ]" "\"$group\" made $created times, destroyed $destroyed times"
done
exit 0
