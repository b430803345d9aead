#!/usr/bin/env bash
# One widget of each kind under the real mouse and keyboard: the button shows
# its over, pressed and over bands as the pointer hovers, presses and releases;
# the label, tick box and table report their clicks; the table lights the row
# with text under the pointer; the edit box takes the focus on a click, takes
# typed letters and Backspace, and shows its text; the narrow edit box shows the
# end of a long text measured with the real font.
# usage: ui_widgets.sh CHECK_PROGRAM CONFIG_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-240}
KW_FRAME_MARK="[CheckEngine::runFrames]: frame "
source "$(dirname "$0")/harness.sh"
check=$1 config=$2
title="Kartwell Vavura widgets check"

kw_e2e_begin ui_widgets
kw_e2e_start "$check" "$config/plugins.cfg" "$config" --max-seconds 200
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[UIWidgetsCheck]: ready"
read -r cx cy < <(kw_e2e_window_centre "$title")
x0=$((cx - 320)) y0=$((cy - 240))

move() { kw_e2e_move $(($1 + x0)) $(($2 + y0)); }
event() { kw_e2e_wait_log "[UIWidgetsCheck]: $1"; }
shot=0
# expect_colour WHAT X Y R G B: the window pixel at (X, Y) within 40 of that colour.
expect_colour()
{
    local what=$1 x=$2 y=$3 r g b
    shot=$((shot + 1))
    kw_e2e_shot_drawn "$KW_RUN/shot$shot.png"
    read -r r g b < <(kw_e2e_pixel "$KW_RUN/shot$shot.png" $((x + x0)) $((y + y0)))
    local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
    kw_e2e_expect "[ \${dr#-} -le 40 ] && [ \${dg#-} -le 40 ] && [ \${db#-} -le 40 ]" \
        "$what: pixel ($x, $y) is $r $g $b, not $4 $5 $6 (shot$shot.png)"
    kw_e2e_log "$what: $r $g $b"
}

expect_colour "button, normal" 100 120 255 0 0
expect_colour "tick box, ticked" 220 120 255 255 0
expect_colour "table row 0, normal" 460 50 0 77 77

move 100 120
event "button over"
expect_colour "button, cursor over" 100 120 0 255 0
kw_e2e_button down
event "button pressed"
expect_colour "button, pressed" 100 120 0 0 255
kw_e2e_button up
event "button released"
expect_colour "button, released over it" 100 120 0 255 0
move 100 300
expect_colour "button, cursor gone" 100 120 255 0 0

move 60 45
event "label over"
kw_e2e_button down
event "label pressed"
kw_e2e_button up
event "label released"

move 220 120
kw_e2e_button down
kw_e2e_button up
event "tick pressed ticked=0"
event "tick released ticked=0"
expect_colour "tick box, not ticked" 220 120 255 0 255

move 460 50
expect_colour "table row 0 with text, under the cursor" 460 50 0 255 255
move 460 70
expect_colour "table row 1 without text, under the cursor" 460 70 0 77 77
expect_colour "table row 0, cursor gone" 460 50 0 77 77
move 460 90
kw_e2e_button down
kw_e2e_button up
event "table pressed 2"
event "table released 2"

move 100 212
kw_e2e_button down
kw_e2e_button up
event "edit focus 1"
kw_e2e_key a b c
event "edit text 'abc'"
kw_e2e_key BackSpace
event "edit text 'ab'"
kw_e2e_shot_drawn "$KW_RUN/typed.png"
bright=$(convert "$KW_RUN/typed.png" -crop "196x24+$((42 + x0))+$((200 + y0))" +repage \
    -colorspace Gray -threshold 75% -format "%[fx:round(1000*mean)]" info:)
kw_e2e_log "bright pixels in the edit box: $bright per mille"
kw_e2e_expect "[ $bright -ge 5 ]" "the edit box shows no text ($bright per mille bright)"

grep -qE "narrow caption '[A-Z]+' " "$KW_RUN/Ogre.log" || kw_e2e_fail "no caption fitting line"
kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
grep -qE "CRITICAL|Exception" "$KW_RUN/Ogre.log" && kw_e2e_fail "Ogre.log holds a critical line or an exception"
exit 0
