#!/usr/bin/env bash
# The Credits and About screens as a player opens them from the options on the
# sample data: each plays its video (the pictures move from one screenshot to
# the next), then shows its text in white over the whole screen, more white
# than the options screen had; ESC goes back to the options, "Mode" back to
# "Game Mode", ESC and Return end the game with 0 and no unexpected error.
# usage: credits_about.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
source "$(dirname "$0")/video_screens.sh"
kartwell=$1 data=$2

kw_e2e_begin credits_about
kw_e2e_game_folder "$data"
kw_video_options "$kartwell"
kw_video_park
kw_e2e_shot_drawn "$KW_RUN/options.png"
options_white=$(kw_video_white options)

# screen NAME NUMBER Y: the option list's entry at Y opens screen NUMBER; its
# video plays (Space plays it again, should a busy machine have missed it),
# then its text shows; ESC goes back to the options.
screen()
{
    local name=$1 number=$2 y=$3
    kw_menu_mark
    kw_menu_click 345 "$y"
    kw_menu_since_mark "[UIMainMenu::switchState]: screen $number \"\""
    kw_video_park
    kw_video_plays "$name" "$options_white"
    kw_video_text "$name" "$options_white"
    kw_menu_not_since_mark "[CRITICAL]"
    # ESC: back to the options.
    kw_menu_mark
    kw_e2e_key Escape
    kw_menu_since_mark '[UIMainMenu::switchState]: screen 9 "Options: Graphics"'
    kw_menu_shot "$name-left"
}
screen credits 16 249
screen about 17 274
differ=$(compare -metric AE -fuzz 5% "$KW_RUN/credits.png" "$KW_RUN/about.png" null: 2>&1 | cut -d' ' -f1)
kw_e2e_expect "[ \"${differ%.*}\" -gt 5000 ]" "the About screen looks like the Credits screen ($differ pixels differ)"

# "Mode": back to the main menu.
kw_menu_pick 55 433 '0 "Game Mode"' back
kw_menu_exit_game
exit 0
