#!/usr/bin/env bash
# kw-sim on the sample data's desert track: a car at rest stays at its rest
# height, the sample car laps with the test-only driver and stops when braking,
# a car dropped on its roof is righted, the same run gives the same hash, twelve
# cars lap without a value that is not a number, a fireball shoves the car it
# reaches, a bomb goes off after its fuse, the weapon pools hold 100 each, and
# bad usage is refused.
# usage: kwsim_race.sh KWSIM SAMPLE_DATA_DIR
set -u
sim=$1 data=$2
# shellcheck source=kwsim_common.sh
. "$(dirname "$0")/kwsim_common.sh"

# At rest: after a second to settle, ten seconds at the same height, on four wheels.
run --steps 720 >"$tmp/rest"
[ "$(wc -l <"$tmp/rest")" = 13 ] || fail "not one line per second and a summary: $(cat "$tmp/rest")"
holds '.[1:12] | map(.cars[0]) | (map(.position[1]) | max - min) < 0.001 and all(.wheels == 4 and .resets == 0)' \
    "a car at rest moved: $(cat "$tmp/rest")" <"$tmp/rest"
holds '.[1:12] | map(.cars[0].position) | (map(.[0]) | max - min) < 0.01 and (map(.[2]) | max - min) < 0.01' \
    "a car at rest crept" <"$tmp/rest"
holds '.[0].cars[0].position[1] | . > 0.65 and . < 0.8' "the rest height is off: $(head -1 "$tmp/rest")" <"$tmp/rest"

# Full throttle along the lap line: three laps, no reset, in fourth gear at speed.
echo "0 accelerate 1" >"$tmp/full"
run --steps 8400 --autosteer --input "$tmp/full" >"$tmp/laps"
holds 'last | .laps == [3] and .fallOffResets == 0 and .turnOverResets == 0' "three clean laps: $(tail -1 "$tmp/laps")" <"$tmp/laps"
holds '.[20:-1] | map(.cars[0]) | all(.wheels >= 3 and .gear == 4 and .speed > 50)' "the car did not keep racing" <"$tmp/laps"

# Braking from speed: stopped within three seconds and 40 units.
printf '0 accelerate 1\n1200 accelerate 0\n1200 brake 1\n' >"$tmp/brake"
run --steps 1500 --autosteer --input "$tmp/brake" >"$tmp/stop"
holds '.[19].cars[0].speed > 60 and .[22].cars[0].speed < 1
       and ([.[19].cars[0].position, .[22].cars[0].position] | (.[0][0] - .[1][0]) as $x | (.[0][2] - .[1][2]) as $z
            | ($x * $x + $z * $z) < 1600)' "braking: $(sed -n '20,23p' "$tmp/stop")" <"$tmp/stop"

# Dropped on its roof: righted within five seconds, once, and stays on its wheels.
run --steps 600 --upside-down >"$tmp/roof"
holds '.[0].cars[0].up < -0.9 and (.[-2].cars[0] | .up > 0.99 and .wheels == 4)
       and .[-1].turnOverResets == 1 and .[-1].fallOffResets == 0' "not righted: $(cat "$tmp/roof")" <"$tmp/roof"

# The same inputs give the same race; other inputs another.
printf '0 accelerate 1\n30 left 1\n90 left 0\n200 gearup 1\n300 nitro 1\n400 right 1\n450 handbrake 1\n500 handbrake 0\n' >"$tmp/mixed"
run --steps 900 --cars 3 --input "$tmp/mixed" | tail -1 >"$tmp/a"
run --steps 900 --cars 3 --input "$tmp/mixed" | tail -1 >"$tmp/b"
cmp -s "$tmp/a" "$tmp/b" || fail "two runs differ: $(cat "$tmp/a" "$tmp/b")"
run --steps 900 --cars 3 --input "$tmp/full" | tail -1 >"$tmp/c"
[ "$(jq -r .hash "$tmp/a")" != "$(jq -r .hash "$tmp/c")" ] || fail "other inputs, same hash"

# Twelve cars on the grid, three laps each, every number a number.
run --steps 8400 --cars 12 --autosteer --input "$tmp/full" >"$tmp/grid"
holds 'map(.. | select(. == null)) | length == 0' "a value that is not a number" <"$tmp/grid"
holds 'last | (.laps | length == 12 and all(. >= 3)) and .fallOffResets == 0' "the grid: $(tail -1 "$tmp/grid")" <"$tmp/grid"
holds '.[0].cars | length == 12' "not twelve cars a line" <"$tmp/grid"

# Weapons. The third car on the grid stands behind the player's: its fireball
# shoves the player's car forward (-z) and no other car moves.
printf '60 burn 1\n' >"$tmp/burn"
run --steps 300 --cars 3 --shooter 3 --input "$tmp/burn" >"$tmp/shot"
holds '.[-1].burnsFired == 1 and .[0].burns == 0 and (.[1].cars[0].position[2] < .[0].cars[0].position[2] - 5)
       and ([.[0], .[-2]] | map(.cars[1:] | map(.position | map(. * 100 | round))) | .[0] == .[1])' \
    "the fireball: $(cat "$tmp/shot")" <"$tmp/shot"
# A bomb thrown at step 60 goes off at step 260 and is gone 30 steps later.
printf '60 bomb 1\n' >"$tmp/bomb"
run --steps 300 --input "$tmp/bomb" >"$tmp/bombed"
holds '(map(.bombs) | .[0:5] == [0, 1, 1, 1, 0]) and .[-1].bombsThrown == 1' "the bomb: $(cat "$tmp/bombed")" <"$tmp/bombed"
# 101 of each in one step: the 101st finds its pool empty.
for _ in $(seq 0 100); do echo "50 burn 1"; echo "50 bomb 1"; done >"$tmp/many"
run --steps 60 --input "$tmp/many" >"$tmp/pools"
holds '.[-1] | .burnsFired == 100 and .bombsThrown == 100' "the pools: $(tail -1 "$tmp/pools")" <"$tmp/pools"
holds '.[0] | .bombs == 100 and .burns == 100' "weapons in use: $(head -1 "$tmp/pools")" <"$tmp/pools"

# Wrong usage (2), and data that will not load (1).
for bad in "" "--track" "--cars 13" "--cars 0" "--steps x" "--seed -1" "--wobble" "--shooter 0" "--shooter 2"; do
    # shellcheck disable=SC2086
    "$sim" "$data" --track "desert track" --car "feral max" $bad >/dev/null 2>&1
    [ $? = 2 ] || [ -z "$bad" ] || fail "'$bad' was not refused as wrong usage"
done
"$sim" "$data" --car "feral max" >/dev/null 2>&1; [ $? = 2 ] || fail "a run without a track was accepted"
printf '0 accelerate 1\n5 sideways 1\n' >"$tmp/badscript"
"$sim" "$data" --track "desert track" --car "feral max" --input "$tmp/badscript" >/dev/null 2>"$tmp/err"
[ $? = 1 ] && grep -q "line 2" "$tmp/err" || fail "a bad script line was not reported: $(cat "$tmp/err")"
"$sim" "$data" --track "desert track" --car "no such car" >/dev/null 2>&1; [ $? = 1 ] || fail "an unknown car raced"
"$sim" "$data" --track "no such track" --car "feral max" >/dev/null 2>&1; [ $? = 1 ] || fail "an unknown track raced"
exit 0
