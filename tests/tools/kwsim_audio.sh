#!/usr/bin/env bash
# kw-sim --audio on the sample data's desert track: the player's car idles for a
# second, accelerates from rest for four, then brakes to a stop. The WAV that
# OpenAL Soft's wave output writes holds the whole run (at least its simulated
# time, and no more than kw-sim lived); from the moment the engine starts it is
# loud throughout, and its pitch (zero crossings in the quarter second before
# each simulated second, counted from that moment) is clearly higher wherever
# the revs are. The sound does not change the race, and a WAV that cannot be
# written is refused.
# usage: kwsim_audio.sh KWSIM WAV_PROBE SAMPLE_DATA_DIR
set -u
sim=$1 probe=$2 data=$3
fail() { echo "FAILED: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# 510 steps: the run goes on half a second past its eighth second, so the quarter
# second before each whole second is in the recording however late its sound began.
steps=510
run() { "$sim" "$data" --track "desert track" --car "feral max" --steps $steps --autosteer --input "$tmp/script" "$@"; }

printf '60 accelerate 1\n300 accelerate 0\n300 brake 1\n' >"$tmp/script"
started=$(date +%s.%N)
run --audio "$tmp/run.wav" >"$tmp/heard" 2>"$tmp/err" || fail "kw-sim --audio exited $?: $(cat "$tmp/err")"
ended=$(date +%s.%N)
run >"$tmp/silent" 2>/dev/null || fail "kw-sim without sound exited $?"
cmp -s "$tmp/heard" "$tmp/silent" || fail "the sound changed the race"

"$probe" "$tmp/run.wav" 0.01 >"$tmp/hundredths" || fail "the WAV cannot be read"
jq -e -s --argjson steps $steps --argjson started "$started" --argjson ended "$ended" \
    '.[0].seconds | . >= $steps / 60 and . <= $ended - $started' "$tmp/hundredths" >/dev/null ||
    fail "the sound does not hold the run's $steps steps, or outlasts kw-sim: $(head -1 "$tmp/hundredths")"
# The device opens while the car's sounds load, a moment that a busy machine
# stretches; the loops start with the run's first step.
began=$(jq -s 'first(.[1:][] | select(.rms > 0.01) | .from) // empty' "$tmp/hundredths")
[ -n "$began" ] || fail "the WAV is silent"
"$probe" "$tmp/run.wav" 0.25 "$began" >"$tmp/windows" || fail "the WAV cannot be read"
jq -e -s '.[1:] | all(.rms > 0.05)' "$tmp/windows" >/dev/null || fail "the engine went silent"
jq -e -s '.[:-1] | map(.cars[0].revs) | min < 1500 and max > 4500' "$tmp/heard" >/dev/null ||
    fail "the run did not idle and rev up"

# The revs at the end of each simulated second against the pitch heard in the
# quarter second before it: every two seconds whose revs are 1500 apart are a
# quarter apart in pitch at least, the right way.
jq -e -s --slurpfile w "$tmp/windows" '
    .[:-1] | map({revs: .cars[0].revs, hz: $w[4 * .second].hz?})
    | all(.hz != null) and ([.[] as $a | .[] | select($a.revs > .revs + 1500 and $a.hz < 1.25 * .hz)] | length == 0)
    ' "$tmp/heard" >/dev/null ||
    fail "the pitch does not rise with the revs: $(jq -c -s '.[1:] | map(.hz)' "$tmp/windows")"

# No value and an unwritable file: wrong usage (2), no sound (3).
run --audio >/dev/null 2>&1; [ $? = 2 ] || fail "--audio without a file was not refused as wrong usage"
run --audio "$tmp/no/such/folder/run.wav" >/dev/null 2>"$tmp/err"
[ $? = 3 ] && grep -q "cannot write" "$tmp/err" || fail "an unwritable WAV was not refused: $(cat "$tmp/err")"
exit 0
