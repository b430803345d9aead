#!/usr/bin/env bash
# kw-sim with eleven computer cars behind the player's (which stands on its grid
# slot) on the sample data's desert track: at the easiest and the hardest
# strength every computer car laps three times on its wheels, on the road and
# without a reset, each hard driver finishes before its easy self, the same seed
# gives the same race and another seed another, and bad usage is refused.
# usage: kwsim_ai.sh KWSIM SAMPLE_DATA_DIR
set -u
sim=$1 data=$2
# shellcheck source=kwsim_common.sh
. "$(dirname "$0")/kwsim_common.sh"
# The second at which each computer car has done three laps (null: never).
finishes='.[:-1] as $s | [range(1; 12)] | map(. as $c | $s | map(select(.cars[$c].laps >= 3)) | first | .second)'

# The sample road is a ring of radius 120 and half-width 10 about the origin.
for strength in 0 3; do
    run --ai 11 --seed 1 --strength "$strength" --steps 9600 >"$tmp/race$strength"
    holds '.[:-1] | all(.cars | length == 12 and (map(.computer) == [false] + [range(11) | true]))' \
        "not the player's car and eleven computer cars a line" <"$tmp/race$strength"
    holds "last | .fallOffResets == 0 and .turnOverResets == 0 and (.laps[1:] | all(. >= 3))" \
        "strength $strength, three clean laps each: $(tail -1 "$tmp/race$strength")" <"$tmp/race$strength"
    holds '.[:-1] | map(.cars[1:][]) | all(.wheels == 4 and .up > 0.95
              and (.position | (.[0] * .[0] + .[2] * .[2]) | sqrt | . > 111 and . < 129))' \
        "strength $strength, a computer car left the road or its wheels" <"$tmp/race$strength"
done
jq -s -c "$finishes" "$tmp/race0" >"$tmp/easy"
jq -s -c "$finishes" "$tmp/race3" >"$tmp/hard"
jq -e -n --slurpfile e "$tmp/easy" --slurpfile h "$tmp/hard" \
    '[$e[0], $h[0]] | transpose | all(.[1] < .[0])' >/dev/null ||
    fail "the hardest drivers were not all faster: easy $(cat "$tmp/easy"), hard $(cat "$tmp/hard")"

# The default strength is the easiest; the same seed gives the same race.
run --ai 11 --seed 1 --steps 9600 | tail -1 >"$tmp/again"
cmp -s <(tail -1 "$tmp/race0") "$tmp/again" || fail "the same seed, another race: $(tail -1 "$tmp/race0") $(cat "$tmp/again")"
run --ai 11 --seed 1 --steps 600 | tail -1 >"$tmp/seed1"
run --ai 11 --seed 2 --steps 600 | tail -1 >"$tmp/seed2"
[ "$(jq -r .hash "$tmp/seed1")" != "$(jq -r .hash "$tmp/seed2")" ] || fail "another seed, the same race"

# Scripted cars and computer cars share the grid: two scripted, then ten computer cars.
run --cars 2 --ai 10 --steps 60 >"$tmp/mixed"
holds '.[0].cars | map(.computer) == [false, false] + [range(10) | true]' "the grid: $(head -1 "$tmp/mixed")" <"$tmp/mixed"

# Wrong usage (2).
for bad in "--ai 12" "--ai -1" "--ai x" "--cars 2 --ai 11" "--strength 4" "--strength" "--ai 1 --strength -1"; do
    # shellcheck disable=SC2086
    "$sim" "$data" --track "desert track" --car "feral max" $bad >/dev/null 2>&1
    [ $? = 2 ] || fail "'$bad' was not refused as wrong usage"
done
exit 0
