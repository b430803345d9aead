#!/usr/bin/env bash
# The sample cars on the desert track's grid, under Xvfb on the OpenGL render
# system: every check of the program passes (the cars stand on their four
# wheels at the road's height, the player's car drove off, the others stayed),
# and from above the grid each car's skin colour shows where the program says
# the car is, while the player's car's slot shows the road again.
# usage: cars_check.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3
title="Kartwell Vavura cars check"

kw_e2e_begin cars_check
kw_e2e_start "$check" "$config/plugins.cfg" "$data" --max-seconds 180
kw_e2e_wait_window "$title"
kw_e2e_wait_log "[CarsCheck]: frame rendered"
grep -q "\[CarsCheck\]: failures 0$" "$KW_RUN/Ogre.log" || kw_e2e_fail "checks failed: $(grep 'FAILED' "$KW_RUN/Ogre.log")"
grep -q "CRITICAL" "$KW_RUN/Ogre.log" && kw_e2e_fail "critical lines: $(grep CRITICAL "$KW_RUN/Ogre.log")"

# The program draws the same picture from its first frame on.
kw_e2e_screenshot
read -r cx cy < <(kw_e2e_window_centre "$title")
left=$((cx - 320)) top=$((cy - 240))

# True when the pixel's colour has the hue of R G B (within 20 degrees) and is
# a colour, not a grey: the lights make a skin brighter or darker and the
# specular light paler, but they do not turn it.
same_hue()
{
    awk -v r="$1" -v g="$2" -v b="$3" -v R="$4" -v G="$5" -v B="$6" '
    function hue(r, g, b,   hi, lo, h) {
        hi = r; if(g > hi) hi = g; if(b > hi) hi = b
        lo = r; if(g < lo) lo = g; if(b < lo) lo = b
        if(hi == lo) return -1
        if(hi == r) h = 60 * (g - b) / (hi - lo)
        else if(hi == g) h = 60 * (2 + (b - r) / (hi - lo))
        else h = 60 * (4 + (r - g) / (hi - lo))
        return h < 0 ? h + 360 : h
    }
    function saturation(r, g, b,   hi, lo) {
        hi = r; if(g > hi) hi = g; if(b > hi) hi = b
        lo = r; if(g < lo) lo = g; if(b < lo) lo = b
        return hi > 0 ? (hi - lo) / hi : 0
    }
    BEGIN {
        h = hue(r, g, b); H = hue(R, G, B)
        if(h < 0 || H < 0 || saturation(r, g, b) < 0.25) exit 1
        d = h - H; if(d < 0) d = -d; if(d > 180) d = 360 - d
        exit !(d < 20)
    }'
}

cars=0
while read -r name x y R G B; do
    read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$((left + x))" "$((top + y))")
    kw_e2e_log "$name's car at $x $y shows $r $g $b (skin $R $G $B)"
    same_hue "$r" "$g" "$b" "$R" "$G" "$B" || kw_e2e_fail "$name's car at $x $y shows $r $g $b, not its skin $R $G $B"
    [ "$name" = frantic ] && player="$R $G $B"
    cars=$((cars + 1))
done < <(sed -n 's/.*\[CarsCheck\]: car \([a-z]*\) at \([0-9]*\) \([0-9]*\) colour \([0-9]*\) \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4 \5 \6/p' "$KW_RUN/Ogre.log")
kw_e2e_expect "[ $cars -ge 5 ]" "only $cars cars in the picture"

# Where the player's car stood the road shows again.
read -r x y < <(sed -n 's/.*\[CarsCheck\]: left \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$KW_RUN/Ogre.log")
[ -n "$x" ] || kw_e2e_fail "the program did not say where the player's car stood"
read -r r g b < <(kw_e2e_pixel "$KW_RUN/screenshot.png" "$((left + x))" "$((top + y))")
kw_e2e_log "the player's slot at $x $y shows $r $g $b"
[ -n "$player" ] && same_hue "$r" "$g" "$b" $player && kw_e2e_fail "the player's car is still on its slot ($r $g $b)"

kw_e2e_stop
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after SIGTERM"
