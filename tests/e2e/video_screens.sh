# What the walks to the menu's video screens share (Credits, About, a trophy),
# sourced after harness.sh and menu_walk.sh once the game's window is up. A
# video screen plays its two-second video over the whole window, then shows
# its text in pure white (the videos' brightest grey is 235).
#
#   kw_video_player KWDATA FRUIT...  $KW_RUN/user/player.str for the player
#                                  "Mordane" at level 1 holding the fruits
#                                  numbered (0 to 30)
#   kw_video_options PROGRAM       starts the game, Return on its name entry, then
#                                  "Options": shots name, game_mode and options
#   kw_video_white NAME            pure white pixels of $KW_RUN/NAME.png inside
#                                  the design rectangle KW_VIDEO_TEXT ("x1 y1 x2 y2")
#   kw_video_text_box NAME X1 Y1 X2 Y2  "WxH+X+Y": the box around the pure white
#                                  pixels of NAME.png inside a design rectangle,
#                                  in screen pixels from its top left corner
#   kw_video_park                  the pointer where no label is (a click would
#                                  end a video screen)
#   kw_video_plays NAME BASELINE   the video moves: shots NAME-1-1.png, ... as
#                                  fast as they come for three seconds (two at
#                                  least), two in a row differing before the
#                                  text shows (more than twice BASELINE white
#                                  pixels); Space plays it again, three times at
#                                  most
#   kw_video_text NAME BASELINE    until NAME.png shows the text (60 s at most)
#   kw_video_fruits SHOT FRUIT...  on the Trophies screen's shot SHOT, each FRUIT
#                                  ("name x y held", a design point inside it)
#                                  stands out of the background when held (1)
#                                  and does not when not held (0)
#   kw_video_trophy NAME X Y BASELINE  on the Trophies screen, a click on the fruit
#                                  at the design point plays its video, then its
#                                  award sentence shows (shots NAME...)

KW_VIDEO_TEXT="10 10 580 380"

kw_video_player()
{
    local kwdata=$1 fruit
    shift
    fruit=$(seq 0 30 | awk -v held=" $* " '{ printf "%s%d", (NR > 1 ? "," : ""), (index(held, " " $1 " ") > 0) }')
    mkdir -p "$KW_RUN/user"
    printf 'player name = Mordane\r\n\r\n[Mordane parameters]\r\nLevel = 1\r\nfruit = {%s}\r\n' "$fruit" \
        | "$kwdata" str encode >"$KW_RUN/user/player.str" || kw_e2e_fail "kwdata could not write player.str"
}

kw_video_options()
{
    kw_e2e_start "$1"
    kw_e2e_wait_window "Kartwell Vavura"
    kw_e2e_wait_log "[BaseApp::setup]: Exit"
    kw_menu_shot name
    kw_e2e_name_entry
    kw_menu_shot game_mode
    kw_menu_pick 372 433 '9 "Options: Graphics"' options
}

# kw_video_pure_white NAME FORMAT X1 Y1 X2 Y2: ImageMagick's FORMAT of the pure
# white pixels of NAME.png inside a design rectangle.
kw_video_pure_white()
{
    local left top right bottom
    read -r left top < <(kw_e2e_menu_point "$3" "$4")
    read -r right bottom < <(kw_e2e_menu_point "$5" "$6")
    convert "$KW_RUN/$1.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        -channel RGB -threshold 96% +channel -separate -evaluate-sequence Min -format "$2" info:
}

kw_video_white()
{
    # shellcheck disable=SC2086 # the rectangle's four numbers
    kw_video_pure_white "$1" "%[fx:round(mean*w*h)]" $KW_VIDEO_TEXT
}

kw_video_text_box()
{
    kw_video_pure_white "$1" "%@" "$2" "$3" "$4" "$5"
}

kw_video_park()
{
    local x y
    read -r x y < <(kw_e2e_menu_point 630 250)
    kw_e2e_move "$x" "$y"
}

# One play: true when two shots in a row before the text differ.
kw_video_moves()
{
    local name=$1 baseline=$2 count=0 i differ ends
    ends=$(($(date +%s%N) + 3000000000))
    # Two shots however long one takes on a busy machine: one alone shows no motion.
    while [ $count -lt 2 ] || [ "$(date +%s%N)" -lt "$ends" ]; do
        count=$((count + 1))
        kw_e2e_screenshot "$KW_RUN/$name-$count.png"
    done
    for i in $(seq 2 "$count"); do
        [ "$(kw_video_white "$name-$i")" -gt $((baseline * 2)) ] && break
        differ=$(compare -metric AE -fuzz 5% "$KW_RUN/$name-$((i - 1)).png" "$KW_RUN/$name-$i.png" null: 2>&1 \
            | cut -d' ' -f1)
        kw_e2e_log "$name: shot $i of $count differs from the one before in $differ pixels"
        [ "${differ%.*}" -gt 500 ] && return 0
    done
    return 1
}

kw_video_plays()
{
    local try
    for try in 1 2 3; do
        kw_video_moves "$1-$try" "$2" && return 0
        kw_e2e_key space
    done
    kw_e2e_fail "the $1 video did not move in three plays"
}

kw_video_text()
{
    local try white=0
    # The video plays at most a picture a frame: a busy machine draws it slowly.
    for try in $(seq 1 60); do
        sleep 1
        kw_e2e_screenshot "$KW_RUN/$1.png"
        white=$(kw_video_white "$1")
        [ "$white" -gt $(($2 * 2)) ] && break
    done
    kw_e2e_log "$1: $white white pixels of text ($2 before the video)"
    kw_e2e_expect "[ $white -gt $(($2 * 2)) ]" "no $1 text after the video ($white white pixels)"
    KW_MENU_LAST_SHOT=$1
}

kw_video_fruits()
{
    local shot=$1 fruit name x y held r g b br bg bb shown
    shift
    read -r x y < <(kw_e2e_menu_point 40 120)
    read -r br bg bb < <(kw_e2e_pixel "$KW_RUN/$shot.png" "$x" "$y")
    for fruit in "$@"; do
        read -r name x y held <<<"$fruit"
        read -r x y < <(kw_e2e_menu_point "$x" "$y")
        read -r r g b < <(kw_e2e_pixel "$KW_RUN/$shot.png" "$x" "$y")
        if kw_e2e_near "$r" "$g" "$b" "$br" "$bg" "$bb"; then shown=0; else shown=1; fi
        kw_e2e_expect "[ $shown = $held ]" "the $name is $([ $shown = 1 ] || echo not) shown ($r $g $b on $br $bg $bb)"
    done
}

kw_video_trophy()
{
    kw_menu_mark
    kw_menu_click "$2" "$3"
    kw_menu_since_mark '[UIMainMenu::switchState]: screen 18 ""'
    kw_video_park
    kw_video_plays "$1" "$4"
    kw_video_text "$1" "$4"
    kw_menu_not_since_mark "[CRITICAL]"
}
