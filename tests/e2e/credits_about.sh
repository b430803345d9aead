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
kartwell=$1 data=$2

kw_e2e_begin credits_about
kw_e2e_game_folder "$data"
kw_e2e_start "$kartwell"
kw_e2e_wait_window "Kartwell Vavura"
kw_e2e_wait_log "[BaseApp::setup]: Exit"

# Pure white pixels where the texts stand (the screen's left nine tenths, above
# the controls): the texts are white, the videos' brightest grey is 235.
text_white()
{
    local x1 y1 x2 y2
    read -r x1 y1 < <(kw_e2e_menu_point 10 10)
    read -r x2 y2 < <(kw_e2e_menu_point 580 380)
    convert "$KW_RUN/$1.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage -channel RGB -threshold 96% \
        +channel -separate -evaluate-sequence Min -format "%[fx:round(mean*w*h)]" info:
}
# The pointer out of the way, where no label is (a click ends a video screen).
park() { move_to 630 250; }
move_to()
{
    local x y
    read -r x y < <(kw_e2e_menu_point "$1" "$2")
    kw_e2e_move "$x" "$y"
}

kw_menu_shot name
kw_e2e_name_entry
kw_menu_shot game_mode
kw_menu_pick 372 433 '9 "Options: Graphics"' options
park
sleep 0.5
kw_e2e_screenshot "$KW_RUN/options.png"
options_white=$(text_white options)

# video_moves NAME: shots as fast as they come for three seconds (the video
# lasts two), then true when two shots in a row before the text differ.
video_moves()
{
    local name=$1 count=0 i differ ends
    ends=$(($(date +%s%N) + 3000000000))
    while [ "$(date +%s%N)" -lt "$ends" ]; do
        count=$((count + 1))
        kw_e2e_screenshot "$KW_RUN/$name-$count.png"
    done
    for i in $(seq 2 "$count"); do
        [ "$(text_white "$name-$i")" -gt $((options_white * 2)) ] && break
        differ=$(compare -metric AE -fuzz 5% "$KW_RUN/$name-$((i - 1)).png" "$KW_RUN/$name-$i.png" null: 2>&1 | cut -d' ' -f1)
        kw_e2e_log "$name: shot $i of $count differs from the one before in $differ pixels"
        [ "${differ%.*}" -gt 500 ] && return 0
    done
    return 1
}

# screen NAME NUMBER Y: the option list's entry at Y opens screen NUMBER; its
# video plays (Space plays it again, should a busy machine have missed it),
# then its text shows; ESC goes back to the options.
screen()
{
    local name=$1 number=$2 y=$3 try white=0
    kw_menu_mark
    kw_menu_click 345 "$y"
    kw_menu_since_mark "[UIMainMenu::switchState]: screen $number \"\""
    park
    for try in 1 2 3; do
        video_moves "$name-$try" && break
        [ $try -eq 3 ] && kw_e2e_fail "the $name video did not move in three plays"
        kw_e2e_key space
    done
    for try in $(seq 1 20); do
        sleep 1
        kw_e2e_screenshot "$KW_RUN/$name.png"
        white=$(text_white "$name")
        [ "$white" -gt $((options_white * 2)) ] && break
    done
    kw_e2e_log "$name: $white white pixels of text ($options_white on the options)"
    kw_e2e_expect "[ $white -gt $((options_white * 2)) ]" "no $name text after the video ($white white pixels)"
    KW_MENU_LAST_SHOT=$name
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
