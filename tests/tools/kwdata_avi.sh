#!/usr/bin/env bash
# kwdata avi against ffmpeg, the outside oracle: every picture it decodes from
# videos written by ffmpeg (sizes, frame rates, mono and stereo sound, a file
# patched to sides that are not multiples of 4, a strip above 64 KiB) and from
# the sample data's videos (our own writer) matches ffmpeg's decoding of the same
# file (exactly, or above 45 dB), and the ADPCM samples match exactly. The files
# are made here, at test time, and thrown away.
# usage: kwdata_avi.sh KWDATA SAMPLE_DATA_DIR
set -u
kwdata=$1 data=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
command -v ffmpeg >/dev/null || fail "ffmpeg is missing: run scripts/setup"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
ff() { ffmpeg -nostdin -hide_banner -v error -y "$@"; }

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
patch32() { le32 "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
offset() { grep -obUa "$2" "$1" | head -n 1 | cut -d: -f1; }

# Decodes FILE with both and compares every picture and the whole sound.
compare() {
    local file=$1 name work
    name=$(basename "$file")
    work=$tmp/$name.d
    mkdir -p "$work/ffmpeg"
    "$kwdata" avi "$file" --frames "$work/ours" --audio "$work/ours.wav" >"$work/json" || fail "kwdata avi $name exited $?"
    ff -i "$file" -fps_mode passthrough -pix_fmt rgb24 -start_number 0 "$work/ffmpeg/frame_%04d.ppm" \
        || fail "ffmpeg cannot decode $name"
    local ours theirs
    ours=$(ls "$work/ours" | wc -l) theirs=$(ls "$work/ffmpeg" | wc -l)
    [ "$ours" -gt 0 ] && [ "$ours" -eq "$theirs" ] || fail "$name: $ours pictures, ffmpeg $theirs"
    local different=0 frame
    for frame in "$work"/ours/*.ppm; do
        cmp -s "$frame" "$work/ffmpeg/$(basename "$frame")" || different=$((different + 1))
    done
    if [ $different -gt 0 ]; then
        ff -i "$work/ours/frame_%04d.ppm" -i "$work/ffmpeg/frame_%04d.ppm" \
            -lavfi "psnr=stats_file=$work/psnr.log" -f null - || fail "$name: no PSNR"
        awk '{ for(i = 1; i <= NF; ++i) if($i ~ /^psnr_avg:/) { split($i, v, ":"); if(v[2] != "inf" && v[2] + 0 <= 45) exit 1 } }' \
            "$work/psnr.log" || fail "$name: a picture below 45 dB: $(grep -m 3 psnr_avg "$work/psnr.log")"
    fi
    ff -i "$file" -map 0:a -f s16le "$work/ffmpeg.raw" || fail "ffmpeg cannot decode the sound of $name"
    ff -i "$work/ours.wav" -f s16le "$work/ours.raw" || fail "$name: our WAV file does not read"
    cmp -s "$work/ours.raw" "$work/ffmpeg.raw" \
        || fail "$name: sound differs ($(stat -c %s "$work/ours.raw") and $(stat -c %s "$work/ffmpeg.raw") bytes)"
    echo "$name: $ours pictures ($different not exact), sound exact"
}

# Videos written by ffmpeg: Cinepak with Microsoft ADPCM.
ff -f lavfi -i testsrc=size=160x120:rate=15 -f lavfi -i sine=frequency=440:sample_rate=22050 -t 1 \
    -c:v cinepak -c:a adpcm_ms -ac 1 "$tmp/small.avi" || fail "ffmpeg cannot write a Cinepak video"
ff -f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i sine=frequency=300:sample_rate=44100 -t 0.2 \
    -c:v cinepak -c:a adpcm_ms -ac 2 "$tmp/large.avi"
ff -f lavfi -i testsrc2=size=96x64:rate=30 -f lavfi -i sine=frequency=900:sample_rate=11025 -t 0.5 \
    -c:v cinepak -c:a adpcm_ms -ac 2 "$tmp/fast.avi"
# Noise leaves nothing to share: one strip of a 640 x 480 key frame passes 64 KiB.
ff -f lavfi -i "nullsrc=size=640x480:rate=10,geq=lum='random(1)*255':cb=128:cr=128" \
    -f lavfi -i sine=sample_rate=22050 -t 0.1 -c:v cinepak -c:a adpcm_ms -ac 1 "$tmp/noise.avi"
# The encoder wants sides that are multiples of 4: the headers are changed to 158 x 118 afterwards.
ff -f lavfi -i testsrc2=size=160x120:rate=12 -f lavfi -i sine=frequency=300:sample_rate=11025 -t 1 \
    -c:v cinepak -c:a adpcm_ms -ac 1 "$tmp/odd.avi"
avih=$(offset "$tmp/odd.avi" avih) strf=$(offset "$tmp/odd.avi" strf)
patch32 "$tmp/odd.avi" $((avih + 8 + 32)) 158; patch32 "$tmp/odd.avi" $((avih + 8 + 36)) 118
patch32 "$tmp/odd.avi" $((strf + 8 + 4)) 158; patch32 "$tmp/odd.avi" $((strf + 8 + 8)) 118

for video in small large fast noise odd; do
    compare "$tmp/$video.avi"
done
grep -q '"width": 158' "$tmp/odd.avi.d/json" || fail "the patched width was not read"
grep -q '"framesPerSecond": 12.0' "$tmp/odd.avi.d/json" || fail "12 frames per second not read"
grep -q '"headerSize": 56' "$tmp/small.avi.d/json" || fail "ffmpeg's 56-byte stream headers not listed"

# The sample data's videos (our own writer, the older game's layout).
for video in intro.avi brussel.avi tarnwick.avi; do
    "$kwdata" pf cat "$data/gameshell.pf" data/gameshell "$video" >"$tmp/$video" || fail "pf cat $video exited $?"
    compare "$tmp/$video"
done

# A video read out of the archive reads as the same file on its own.
"$kwdata" avi "$data" brussel.avi >"$tmp/archive.json" || fail "avi DATA_DIR NAME exited $?"
sed 's/"file": .*//' "$tmp/archive.json" >"$tmp/a"; sed 's/"file": .*//' "$tmp/brussel.avi.d/json" >"$tmp/b"
cmp -s "$tmp/a" "$tmp/b" || fail "brussel.avi reads differently out of the archive"
grep -q '"headerSize": 64' "$tmp/archive.json" || fail "the older 64-byte audio header not listed"
grep -q '"width": 150' "$tmp/archive.json" || fail "brussel.avi is not 150 wide"

# What is not a video: JSON still, exit 1; a wrong call exits 2.
head -c 300 "$tmp/intro.avi" >"$tmp/cut.avi"
out=$("$kwdata" avi "$tmp/cut.avi" 2>/dev/null); [ $? -eq 1 ] || fail "a video cut short was accepted"
grep -q '"usable": false' <<<"$out" || fail "no JSON for a video cut short: $out"
"$kwdata" avi "$tmp/none.avi" >/dev/null 2>&1; [ $? -eq 1 ] || fail "a missing file did not fail"
"$kwdata" avi "$data" none.avi >/dev/null 2>&1; [ $? -eq 1 ] || fail "a missing archive video did not fail"
"$kwdata" avi >/dev/null 2>&1; [ $? -eq 2 ] || fail "avi without a file was not a usage error"
"$kwdata" avi "$tmp/intro.avi" --colour >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option was not a usage error"
exit 0
