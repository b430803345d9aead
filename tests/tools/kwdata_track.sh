#!/usr/bin/env bash
# kwdata track on the sample data: every track reader finds the desert track's
# files, and a track without them reads nothing and says so.
# usage: kwdata_track.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
err=$(mktemp) empty=$(mktemp -d)
trap 'rm -rf "$err" "$empty"' EXIT

out=$("$kwdata" track "$data" "desert track" --strength 3 2>"$err") || fail "track exited $?: $(cat "$err")"
expect() { grep -qx -- "$1" <<<"$out" || fail "no line '$1' in: $out"; }
expect 'track "desert track" in data/tracks/desert, strength 3'
expect 'lap line: 32 points, closed, checkpoints 0 8 16 24'
expect 'terrain: 16 surfaces'
expect 'exclusions: 5 groups'
expect '  group 0 (Lamp_1): 0 boxes'
expect 'particles: 16 surfaces'
expect 'start records: 12'
expect 'AI slots (charinsane): 12'
[ "$(grep -c 'network slots 20  tables 5  links 20  points 128  driver mode 3' <<<"$out")" = 12 ] \
    || fail "AI slots: $out"
# Only the first-run lines of a missing player folder may be critical.
grep -v 'no stream available\|patch.pf' "$err" | grep -q . && fail "unexpected errors: $(cat "$err")"

out=$("$kwdata" track "$data" "dam" 2>/dev/null) || fail "dam exited $?"
grep -qx 'lap line: no file' <<<"$out" || fail "dam lap line: $out"
grep -qx 'start records: 0' <<<"$out" || fail "dam start records: $out"

"$kwdata" track "$data" >/dev/null 2>&1 && fail "a missing track name was accepted"
"$kwdata" track "$empty" "desert track" >/dev/null 2>&1 && fail "a folder without the archives was accepted"
exit 0
