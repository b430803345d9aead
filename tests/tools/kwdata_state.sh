#!/usr/bin/env bash
# kwdata state on the sample data (with its patch archive) and an empty player
# folder: the defaults, and nothing written into the player folder.
# usage: kwdata_state.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
player=$(mktemp -d)
trap 'rm -rf "$player"' EXIT

out=$("$kwdata" state "$data" --user "$player" 2>"$player.err") || fail "state exited $?: $(cat "$player.err")"
grep -qx 'archives: data.pf yes, gameshell.pf yes, store.pf yes, patch.pf yes' <<<"$out" || fail "archives: $out"
grep -qx 'original data found: yes' <<<"$out" || fail "not found: $out"
grep -q '^player: Mordane, level 0, trophies 0\{34\}$' <<<"$out" || fail "player: $out"
grep -qx 'options: resolution "800 x 600", vsync no, fullscreen no, shadows yes, mirror yes, ghost yes' <<<"$out" \
    || fail "options: $out"
grep -qx '         gamma 1.0, fx volume 1.00, music volume 1.00, input 0, transmission 1, camera 2' <<<"$out" \
    || fail "options: $out"
grep -q '^race: track "desert track" (Sandglass Loop), strength 0, laps 3, opponents 3 of 3, character frantic$' <<<"$out" \
    || fail "race: $out"
[ -z "$(ls -A "$player")" ] || fail "start-up wrote into the player folder: $(ls -A "$player")"
rm -f "$player.err"

"$kwdata" state "$player" >/dev/null 2>&1 && fail "a folder without the archives was accepted"
exit 0
