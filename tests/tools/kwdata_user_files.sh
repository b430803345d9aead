#!/usr/bin/env bash
# kwdata shows the player's settings and the hiscore tables as the game reads
# them: the player's hiscores.str replaces the store's tables.
# usage: kwdata_user_files.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
player=$(mktemp -d)
trap 'rm -rf "$player"' EXIT

printf 'player name = Ada\r\nnum opponents = 5\r\n\r\n[Ada parameters]\r\nLevel = 2\r\n' \
    | "$kwdata" str encode >"$player/player.str" || fail "str encode"
out=$("$kwdata" player "$player") || fail "player exited $?"
grep -qx 'player name = Ada' <<<"$out" || fail "player name not shown: $out"
grep -qx '\[Ada parameters\]' <<<"$out" || fail "player section not shown: $out"
grep -qx 'Level = 2' <<<"$out" || fail "level not shown: $out"

out=$("$kwdata" hiscores "$data/store.pf" 2>/dev/null) || fail "hiscores exited $?"
grep -q '^\[desert track parameters\] 10 entries' <<<"$out" || fail "store tables not shown: ${out:0:300}"

printf '[desert track parameters]\r\nNumber of Entries = 1\r\nnames = {Zed}\r\nlap times = {12.5}\r\ncharacters = {cyber}\r\n4th dimension coefficient = {1}\r\n' \
    | "$kwdata" str encode >"$player/hiscores.str"
out=$("$kwdata" hiscores "$data/store.pf" "$player") || fail "hiscores with a player folder exited $?"
grep -qE '^ 1\. Zed +12\.5 +cyber' <<<"$out" || fail "the player's table did not replace the store's: $out"
grep -q 'speedway track' <<<"$out" && fail "the store's other tables should be replaced as a whole"
exit 0
