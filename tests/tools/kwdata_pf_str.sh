#!/usr/bin/env bash
# kwdata reads the sample data with the game's own readers: the store lists the
# catalogue, and the catalogue unscrambles to INI text.
# usage: kwdata_pf_str.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

listing=$("$kwdata" pf list "$data/store.pf") || fail "pf list exited $?"
grep -qP '^kartwell\.str\t[1-9][0-9]*\t[1-9][0-9]*$' <<<"$listing" || fail "no kartwell.str in: $listing"
grep -qP '^data/misc/racetimes\.str\t' <<<"$listing" || fail "no data/misc/racetimes.str in: $listing"

text=$("$kwdata" pf cat "$data/store.pf" "" kartwell.str | "$kwdata" str decode) || fail "pf cat | str decode failed"
grep -q '^available tracks = {desert track,' <<<"$text" || fail "the catalogue did not decode: ${text:0:200}"
grep -q '^\[desert track parameters\]' <<<"$text" || fail "no track section in the decoded catalogue"

# encode and decode with any key give the bytes back
round=$(printf 'a = 1\r\n' | "$kwdata" str encode --key 0x7f | "$kwdata" str decode --key 127 | od -An -c | tr -s ' ')
[ "$round" = " a = 1 \r \n" ] || fail "encode/decode round trip gave: $round"

"$kwdata" pf cat "$data/store.pf" data/misc missing.str >/dev/null 2>&1 && fail "pf cat of a missing file succeeded"
"$kwdata" str decode --key 300 </dev/null >/dev/null 2>&1; [ $? -eq 2 ] || fail "a key above 255 was not refused"
exit 0
