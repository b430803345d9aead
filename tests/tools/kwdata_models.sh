#!/usr/bin/env bash
# kwdata reads the sample data's models and textures with the game's readers:
# the desert track, a car and the arrow, and a texture of each pixel layout,
# from the archive and as files on their own.
# usage: kwdata_models.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

track=$("$kwdata" de2 "$data/data.pf" data/tracks/desert desert.de2) || fail "de2 of the track exited $?"
grep -qx 'parts 5' <<<"$track" || fail "the track has not 5 parts: $track"
grep -qP '^  part 0\t1088 triangles\tcollision tree$' <<<"$track" || fail "no triangles in part 0: $track"
grep -qP '^  mesh 0\tpart 0\t1088 triangles\t.*textures road\.tex sand\.tex wall\.tex\(coloured\)$' <<<"$track" \
    || fail "mesh 0 does not list its sorted textures: $track"
grep -qP '^  0\tTextures\\Road\.BMP$' <<<"$track" || fail "texture names not as stored: $track"
grep -qP '^  2\twall\.tra$' <<<"$track" || fail "terrain names not lower-case base names: $track"
grep -qx 'lights 5' <<<"$track" || fail "the track's lights are missing: $track"

car=$("$kwdata" de2 "$data/data.pf" data/cars/feral car.de2) || fail "de2 of the car exited $?"
grep -qx 'mesh parts 5' <<<"$car" || fail "the car has not 5 mesh parts: $car"
"$kwdata" de2 "$data/data.pf" data arrow.de2 | grep -qx 'parts 1' || fail "the arrow has not 1 part"

[ "$("$kwdata" tex "$data/data.pf" data/tracks/desert/textures road_m_1.tex)" = "32 x 32 PF_R5G6B5" ] \
    || fail "road_m_1.tex is not 32 x 32 R5G6B5"
[ "$("$kwdata" tex "$data/data.pf" data/misc arrow_m_3.tex)" = "32 x 32 PF_A8R8G8B8" ] \
    || fail "arrow_m_3.tex is not 32 x 32 A8R8G8B8"

# A file on its own, copied out of the archive, reads the same.
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
"$kwdata" pf cat "$data/data.pf" data arrow.de2 >"$tmp/arrow.de2" || fail "pf cat of the arrow exited $?"
[ "$("$kwdata" de2 "$tmp/arrow.de2")" = "$("$kwdata" de2 "$data/data.pf" data arrow.de2)" ] \
    || fail "the arrow on its own does not read as in the archive"
"$kwdata" pf cat "$data/data.pf" data/misc arrow_m_3.tex >"$tmp/arrow.tex" || fail "pf cat of a texture exited $?"
[ "$("$kwdata" tex "$tmp/arrow.tex")" = "32 x 32 PF_A8R8G8B8" ] || fail "arrow_m_3.tex on its own is not 32 x 32 A8R8G8B8"
head -c 40 "$tmp/arrow.tex" >"$tmp/cut.tex"
"$kwdata" tex "$tmp/cut.tex" >/dev/null 2>&1; [ $? -eq 1 ] || fail "a texture cut short was read"
"$kwdata" de2 "$tmp/none.de2" >/dev/null 2>&1; [ $? -eq 1 ] || fail "a missing file did not fail"

# Not models: refused with a message and exit 1; a wrong call exits 2.
err=$("$kwdata" de2 "$data/data.pf" data/tracks/desert/terrains road.tra 2>&1 >/dev/null); [ $? -eq 1 ] || fail "a terrain map read as a model"
grep -q 'CRITICAL' <<<"$err" || fail "no critical line for a refused model: $err"
"$kwdata" tex "$data/data.pf" data/cars/feral car.sus >/dev/null 2>&1; [ $? -eq 1 ] || fail "a suspension file read as a texture"
"$kwdata" de2 "$data/data.pf" data missing.de2 >/dev/null 2>&1; [ $? -eq 1 ] || fail "a missing model did not fail"
"$kwdata" tex "$data/data.pf" data >/dev/null 2>&1; [ $? -eq 2 ] || fail "tex with two arguments was not a usage error"
exit 0
