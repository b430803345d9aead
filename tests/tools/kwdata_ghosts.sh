#!/usr/bin/env bash
# kwdata ghosts on a ghost file made byte by byte here: the sections as listed,
# a file cut short (the whole sections, then failure), no file, wrong usage.
# usage: kwdata_ghosts.sh KWDATA
set -u
kwdata=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Little-endian 32-bit words given in hex (floats as their bits).
word() { local h; h=$(printf %08x "$1"); printf "\\x${h:6:2}\\x${h:4:2}\\x${h:2:2}\\x${h:0:2}"; }
text() { word "${#1}"; printf %s "$1"; }
sample() { word "$1"; head -c 140 /dev/zero; }   # time bits, then a pose of zeros

{
    word 2
    text "desert track"; word 0x42760000; word 2; sample 0x3f000000; sample 0x3f800000; text "frantic"
    text "dam"; word 0x42350000; word 0; text "cyber"
} >"$dir/hiscores.dat"
[ "$(stat -c %s "$dir/hiscores.dat")" -eq $((4 + 16 + 4 + 4 + 2 * 144 + 11 + 7 + 4 + 4 + 9)) ] || fail "fixture size"

out=$("$kwdata" ghosts "$dir/hiscores.dat" 2>"$dir/err") || fail "exited $?: $(cat "$dir/err")"
expected='2 sections
"desert track": best 01:01.50 (61.500 s), 2 samples from 0.500 to 1.000 s, character frantic
"dam": best 00:45.25 (45.250 s), 0 samples, character cyber'
[ "$out" = "$expected" ] || fail "listing: $out"

head -c 340 "$dir/hiscores.dat" >"$dir/short.dat"
out=$("$kwdata" ghosts "$dir/short.dat" 2>"$dir/err") && fail "a file cut short was accepted"
grep -qx '1 sections' <<<"$out" || fail "cut short: $out"
grep -q 'short.dat is damaged at byte' "$dir/err" || fail "cut short, error: $(cat "$dir/err")"

"$kwdata" ghosts "$dir/none.dat" >/dev/null 2>&1 && fail "a missing file was accepted"
"$kwdata" ghosts >/dev/null 2>&1; [ $? -eq 2 ] || fail "usage"
exit 0
