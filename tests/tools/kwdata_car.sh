#!/usr/bin/env bash
# kwdata car on the sample data: a light and a heavy car filled from their three
# levels of files, the start pose of a track's slot, and a car without files
# refused with a critical line.
# usage: kwdata_car.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT

out=$("$kwdata" car "$data" "feral max" 2>"$err") || fail "feral max exited $?: $(cat "$err")"
check() { jq -e "$1" <<<"$out" >/dev/null || fail "not true: $1 in: $(jq -c "${2:-.setup}" <<<"$out")"; }
check '.accepted == true and .car == "feral max"'
check '.setup.mass == 50 and .setup.inverseMass == 0.02'
check '.setup.wheelRadius == [0.35, 0.35, 0.35, 0.35]'
# Wheel 0 is the back right one: +x, and +z behind the car in the scene.
check '.setup.wheelPosition[0] == [0.85, -0.2, 1.05] and .setup.wheelPosition[3] == [-0.85, -0.2, -1.05]'
check '.setup.roofPosition[1][0] < 0 and .setup.cockpit[2] < 0'
check '(.setup.revPower.samples | length) == 11 and .setup.revPower.xScale > 0 and .setup.revPower.yScale == 1'
check '[.setup.tractionForVelocity[] | .xScale > 0] | all'
check '.setup.gravityForce > 0 and .setup.oversteer == 0.9 and .setup.aimTilt == -0.01'
check '(.collisionDD.samples | length) > 0 and .collisionVDV.xScale > 0' '.'
grep -v "no stream available\|patch.pf" "$err" | grep -q . && fail "unexpected errors: $(cat "$err")"

out=$("$kwdata" car "$data" "pickup" 2>/dev/null) || fail "pickup exited $?"
check '.setup.mass == 70 and .setup.revPower.yScale == 1.2 and .setup.velocityScale == 0.25'
out=$("$kwdata" car "$data" "supercar" 2>/dev/null) || fail "supercar exited $?"
check '.setup.aimTilt == 0.02'

out=$("$kwdata" car "$data" "feral max" --track "desert track" --slot 3 2>/dev/null) || fail "slot 3 exited $?"
check '.track == "desert track" and (.setup.position | map(fabs) | add) > 1'
check '.setup.position == [.setup.startTransform[0][3], .setup.startTransform[1][3], .setup.startTransform[2][3]]'

"$kwdata" car "$data" "no such car" >"$err.out" 2>"$err" && fail "a car without files was accepted"
jq -e '.accepted == false' "$err.out" >/dev/null || fail "refusal not in the JSON: $(cat "$err.out")"
grep -q '"no such car": "params.str" is missing' "$err" || fail "no critical line naming the car and the key: $(cat "$err")"
rm -f "$err.out"
"$kwdata" car "$data" "feral max" --track "desert track" --slot 12 >/dev/null 2>&1 && fail "slot 12 was accepted"
"$kwdata" car "$data" >/dev/null 2>&1 && fail "a missing car was accepted"
exit 0
