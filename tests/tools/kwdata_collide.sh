#!/usr/bin/env bash
# kwdata collide on the sample data's desert track: a sphere resting on the road
# and on the hill's top, segments that meet the road, the tunnel's roof above it,
# and one that misses; bad queries are refused before anything is read.
# usage: kwdata_collide.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# File coordinates: the road's centre line at angle a is (120 cos a, height, 120 sin a).
out=$("$kwdata" collide "$data" "desert track" \
    --sphere 120,0.5,0,1 --sphere -120,6.5,0,1 \
    --segment 120,20,0,0,-40,0 --segment 61.44,20,-103.08,0,-40,0 --segment 0,100,0,0,10,0 2>"$err") \
    || fail "collide exited $?: $(cat "$err")"
[ "$(wc -l <<<"$out")" = 5 ] || fail "not one line per query: $out"
line() { sed -n "${1}p" <<<"$out"; }
check() { jq -e "$2" <<<"$(line "$1")" >/dev/null || fail "query $1: $2 does not hold for $(line "$1")"; }

check 1 '.query == "sphere" and (.candidates | length) >= 1 and .chosen.part == 0'
check 1 '(.chosen.value + 0.5 | fabs) < 1e-4 and .chosen.normal[1] > 0.999 and .chosen.terrain == "road.tra"'
check 1 '(.overlaps | length) >= 1'
check 2 '.chosen.part == 2 and (.chosen.value + 0.5 | fabs) < 1e-3'
check 3 '.hit and .part == 0 and (.fraction - 0.5 | fabs) < 1e-5 and (.point[1] | fabs) < 1e-5'
check 4 '.hit and .part == 4 and (.point[1] - 6.5 | fabs) < 1e-4 and (.fraction - 0.3375 | fabs) < 1e-5'
check 5 '.hit == false and .query == "segment"'
[ -s "$err" ] && grep -v 'no stream available\|patch.pf' "$err" | grep -q . && fail "unexpected errors: $(cat "$err")"

# The same model as a file on its own answers the same.
tmp=$(mktemp -d)
trap 'rm -rf "$err" "$tmp"' EXIT
"$kwdata" pf cat "$data/data.pf" data/tracks/desert desert.de2 >"$tmp/desert.de2" || fail "pf cat"
again=$("$kwdata" collide "$tmp/desert.de2" --sphere 120,0.5,0,1 2>/dev/null) || fail "collide on a file"
[ "$again" = "$(line 1)" ] || fail "the file answers otherwise: $again"

for bad in "--sphere 1,2,3" "--sphere 1,2,3,x" "--segment 1,2,3,4,5" "--cube 1,2,3,4" "--sphere"; do
    # shellcheck disable=SC2086
    "$kwdata" collide "$data" "desert track" $bad >/dev/null 2>&1
    [ $? = 2 ] || fail "the query '$bad' was not refused as wrong usage"
done
"$kwdata" collide "$tmp/missing.de2" --sphere 0,0,0,1 >/dev/null 2>&1 && fail "a missing file was accepted"
exit 0
