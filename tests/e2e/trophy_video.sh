#!/usr/bin/env bash
# The trophies a player holds and their videos, on the sample data. The
# player's "player.str" is written beforehand with two fruits: the novice
# championship's apple and the first track's hot-lap raspberry (winning them
# in play takes a championship of three races or a lap faster than any
# computer driver drives). "Trophies" on the options shows both; a click on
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
mkdir -p "$KW_RUN/user"
# Fruit 0 (apple) and 22 (the first raspberry) of the 31.
fruit=$(seq 0 30 | awk '{ printf "%s%d", (NR > 1 ? "," : ""), ($1 == 0 || $1 == 22) }')
printf 'player name = Mordane\r\n\r\n[Mordane parameters]\r\nLevel = 1\r\nfruit = {%s}\r\n' "$fruit" \
    | "$kwdata" str encode >"$KW_RUN/user/player.str" || kw_e2e_fail "kwdata could not write player.str"
kw_video_options "$kartwell"
kw_menu_pick 345 224 '15 ""' trophies
kw_video_park
sleep 0.5
kw_e2e_screenshot "$KW_RUN/trophies.png"
trophies_white=$(kw_video_white trophies)
# The two fruits held stand out of the background; a fruit not held does not.
pixel_at() { read -r x y < <(kw_e2e_menu_point "$2" "$3"); kw_e2e_pixel "$KW_RUN/$1.png" "$x" "$y"; }
read -r br bg bb < <(pixel_at trophies 40 120)
for fruit in "apple 86 175 1" "raspberry 264 184 1" "banana 126 170 0" "mango 270 226 0"; do
    read -r name x y held <<<"$fruit"
    read -r r g b < <(pixel_at trophies "$x" "$y")
    if kw_e2e_near "$r" "$g" "$b" "$br" "$bg" "$bb"; then shown=0; else shown=1; fi
    kw_e2e_expect "[ $shown = $held ]" "the $name is $([ $shown = 1 ] || echo not) shown ($r $g $b on $br $bg $bb)"
done

# trophy NAME X Y: a click on the fruit at the design point plays its video,
# then its sentence shows.
trophy()
{
    kw_menu_mark
    kw_menu_click "$2" "$3"
    kw_menu_since_mark '[UIMainMenu::switchState]: screen 18 ""'
    kw_video_park
    kw_video_plays "$1" "$trophies_white"
    kw_video_text "$1" "$trophies_white"
    kw_menu_not_since_mark "[CRITICAL]"
}
trophy apple 86 175
kw_menu_mark
kw_e2e_key Return
kw_menu_since_mark '[UIMainMenu::switchState]: screen 15 ""'

# The raspberry's video; ESC leaves it for the options.
trophy raspberry 264 184
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 9 "Options: Graphics"'
kw_menu_shot options_again
differ=$(compare -metric AE -fuzz 5% "$KW_RUN/apple.png" "$KW_RUN/raspberry.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${differ%.*}\" -gt 5000 ]" "the raspberry's video and sentence look like the apple's ($differ pixels differ)"

kw_menu_pick 55 433 '0 "Game Mode"' back
kw_menu_exit_game
exit 0
