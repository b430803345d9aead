#!/usr/bin/env bash
# The options as a player sets them on the sample data. First run: the music
# goes three steps down on the Sound screen and "Accelerate" is bound to W on
# the Input Devices screen; the game is left. "player.str" then holds both.
# Second run (with a hiscore table and a ghost written beforehand into the
# player's folder): both screens show what the first run left, the High Scores
# screen shows that table and ghost, and a race is driven with W.
# usage: options_menu.sh KARTWELL SAMPLE_DATA_DIR HISCORE_FILES_TOOL KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 hiscore_files=$3 kwdata=$4

kw_e2e_begin options_menu
kw_e2e_race_folder "$data"
log=$KW_RUN/Ogre.log
user=$KW_RUN/user

mark() { marked=$(wc -l <"$log"); }
since_mark()
{
    kw_e2e_log_after "$marked" "$1" 60 || kw_e2e_fail "Ogre.log did not say \"$1\" within 60 s"
}
# click X Y: a click at a point of the 640 x 480 menu.
click()
{
    local x y
    read -r x y < <(kw_e2e_menu_point "$1" "$2")
    kw_e2e_click "$x" "$y"
}
# screen N TITLE X Y: a click that must lead to that screen.
screen()
{
    mark
    click "$3" "$4"
    since_mark "[UIMainMenu::switchState]: screen $1 \"$2\""
    kw_e2e_wait_drawn
}
# crop SHOT NAME X Y W H: the part of a screenshot at a design rectangle.
crop()
{
    local x y right bottom
    read -r x y < <(kw_e2e_menu_point "$3" "$4")
    read -r right bottom < <(kw_e2e_menu_point "$(($3 + $5))" "$(($4 + $6))")
    convert "$KW_RUN/$1.png" -crop "$((right - x))x$((bottom - y))+${x}+${y}" +repage "$KW_RUN/$2.png"
}
differ() { compare -metric AE -fuzz 5% "$KW_RUN/$1.png" "$KW_RUN/$2.png" null: 2>&1 | cut -d' ' -f1; }
# shot NAME: the screen with the pointer out of the way.
shot()
{
    local x y
    read -r x y < <(kw_e2e_menu_point 620 250)
    kw_e2e_move "$x" "$y"
    kw_e2e_shot_drawn "$KW_RUN/$1.png"
}
start_game()
{
    kw_e2e_start_game "$kartwell"
    kw_e2e_name_entry
    # The "Options" control, then the list's entries at (333, 64 + 25 i).
    screen 9 "Options: Graphics" 372 433
}
# The music value and the accelerator's key caption.
music_value() { crop "$1" "$2" 140 80 60 22; }
accelerate_key() { crop "$1" "$2" 198 121 80 20; }

# First run: music from 9 to 6, W for "Accelerate".
start_game
screen 11 "Options: Sound" 350 124
shot sound_before
# One click at a time, each taken and shown before the next.
for _ in 1 2 3; do click 256 88; kw_e2e_wait_drawn; done
shot sound_after
screen 10 "Options: Input Devices" 350 99
shot input_before
click 204 127
kw_e2e_wait_drawn
kw_e2e_key w
shot input_after
mark
kw_e2e_key Escape
since_mark '[UIMainMenu::switchState]: screen 23 ""'
kw_e2e_key Return
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after leaving the first run"
mv "$log" "$KW_RUN/Ogre-first.log"

settings=$("$kwdata" player "$user") || kw_e2e_fail "kwdata cannot read $user/player.str"
echo "$settings" >"$KW_RUN/player-first.txt"
music=$(echo "$settings" | sed -n 's/^sound cd volume = //p')
accelerate=$(echo "$settings" | sed -n 's/^key mappers = {\([^,]*\),\([^,]*\),\([^,]*\),.*/\3/p')
kw_e2e_expect "[ \"$music\" = 6 ]" "player.str keeps music level \"$music\", not 6"
kw_e2e_expect "[ \"$accelerate\" = 17 ]" "player.str binds accelerate to key \"$accelerate\", not W (17)"

# Second run, with a hiscore table and a ghost of the first track.
"$hiscore_files" "$user" "desert track" frantic || kw_e2e_fail "the hiscore files were not written"
start_game
screen 11 "Options: Sound" 350 124
shot sound_again
screen 10 "Options: Input Devices" 350 99
shot input_again
for pair in "sound music_value" "input accelerate_key"; do
    read -r name part <<<"$pair"
    $part "${name}_before" "${name}_before_part"
    $part "${name}_after" "${name}_after_part"
    $part "${name}_again" "${name}_again_part"
    changed=$(differ "${name}_before_part" "${name}_after_part")
    kept=$(differ "${name}_after_part" "${name}_again_part")
    kw_e2e_expect "[ \"${changed%.*}\" -gt 20 ]" "the $part did not change on screen ($changed pixels)"
    kw_e2e_expect "[ \"${kept%.*}\" -lt 20 ]" "the $part differs after the restart ($kept pixels)"
done

screen 13 "Options: High Scores" 350 174
shot hiscores
since_mark '[UIMainMenuLabels::fillHighScoreTable]: "desert track": 12 rows, first Racer1 00:41.25'
since_mark '[UIMainMenuLabels::fillReplayStat]: "desert track": ghost 00:47.50'

# The race, driven with W.
mark
click 475 433
since_mark '[UIMainMenu::switchState]: screen 19 "Starting Grid"'
kw_e2e_log_after "$marked" "game mode switching started [0-4]" 60 || kw_e2e_fail "the grid did not start the race"
kw_e2e_log_after "$marked" "[BaseRaceMode::beforeStartSequence]: go" 90 || kw_e2e_fail "the race did not start"
# W held until the car has gone more than 10 from where it stood on the grid.
from=$(wc -l <"$log")
kw_e2e_log_after 0 "[BaseRaceMode::frameStatistics]: player's car at " 60 || kw_e2e_fail "no position of the player's car in Ogre.log"
read -r x0 _ z0 _ < <(kw_e2e_car_positions 0 | tail -n 1)
kw_e2e_drive w "sqrt((\$1 - $x0) ^ 2 + (\$3 - $z0) ^ 2) > 10"
read -r x1 _ z1 _ < <(kw_e2e_car_positions "$from" | tail -n 1)
kw_e2e_key_up w
kw_e2e_log "with W held the player's car went from $x0 $z0 to $x1 $z1"

kw_e2e_close_window
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after the window was closed"
kw_e2e_no_unexpected_errors "$KW_RUN/Ogre-first.log" "$log"
exit 0
