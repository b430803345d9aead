#!/usr/bin/env bash
# kw-sim --audio on the sample data's desert track: the player's car idles for a
# second, accelerates from rest for four, then brakes to a stop. The WAV that
# OpenAL Soft's wave output writes lasts as long as the simulated run (longer
# only when the machine is busy: up to twice as long), is loud throughout, and its pitch (zero
# crossings before each simulated second) is clearly higher wherever the revs are. The sound does not
# change the race, and a WAV that cannot be written is refused.
# usage: kwsim_audio.sh KWSIM WAV_PROBE SAMPLE_DATA_DIR
set -u
sim=$1 probe=$2 data=$3
fail() { echo "FAILED: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { "$sim" "$data" --track "desert track" --car "feral max" --steps 480 --autosteer --input "$tmp/script" "$@"; }

printf '60 accelerate 1\n300 accelerate 0\n300 brake 1\n' >"$tmp/script"
run --audio "$tmp/run.wav" >"$tmp/heard" 2>"$tmp/err" || fail "kw-sim --audio exited $?: $(cat "$tmp/err")"
run >"$tmp/silent" 2>/dev/null || fail "kw-sim without sound exited $?"
cmp -s "$tmp/heard" "$tmp/silent" || fail "the sound changed the race"
"$probe" "$tmp/run.wav" 0.25 >"$tmp/windows" || fail "the WAV cannot be read"

jq -e -s '.[0].seconds | . > 7.25 and . < 16' "$tmp/windows" >/dev/null ||
    fail "the sound does not last the run's 8 simulated seconds: $(head -1 "$tmp/windows")"
jq -e -s '.[2:] | all(.rms > 0.05)' "$tmp/windows" >/dev/null || fail "the engine went silent"
jq -e -s '.[:-1] | map(.cars[0].revs) | min < 1500 and max > 4500' "$tmp/heard" >/dev/null ||
    fail "the run did not idle and rev up"

# The revs at the end of each simulated second against the pitch heard in the
# quarter second before it. On a busy machine the sound may start late, so the
# sound is tried at delays of up to 1.5 s: at one of them, every two seconds
# whose revs are 1500 apart are a quarter apart in pitch at least, the right way.
jq -e -s --slurpfile w "$tmp/windows" '
    (.[:-1] | map({second, revs: .cars[0].revs})) as $seconds
    | [range(0; 7) | . * 0.25] | any(. as $delay
        | $seconds | map(.second as $s | . + {hz: ($w[1:] | map(select(.from == $s - 0.25 + $delay)) | first | .hz?)})
        | all(.hz != null) and ([.[] as $a | .[] | select($a.revs > .revs + 1500 and $a.hz < 1.25 * .hz)] | length == 0))
    ' "$tmp/heard" >/dev/null ||
    fail "the pitch does not rise with the revs: $(jq -c -s '.[1:] | map(.hz)' "$tmp/windows")"

# No value and an unwritable file: wrong usage (2), no sound (3).
run --audio >/dev/null 2>&1; [ $? = 2 ] || fail "--audio without a file was not refused as wrong usage"
run --audio "$tmp/no/such/folder/run.wav" >/dev/null 2>"$tmp/err"
[ $? = 3 ] && grep -q "cannot write" "$tmp/err" || fail "an unwritable WAV was not refused: $(cat "$tmp/err")"
exit 0
