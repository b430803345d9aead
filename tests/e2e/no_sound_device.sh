#!/usr/bin/env bash
# The game on a machine without a sound device: OpenAL Soft given a driver list
# that opens nothing. The game says so once in Ogre.log and once on standard
# error, its menu shows and leads to a race, which runs to "go" and on, and
# standard error stays a few lines. No thread of the game spins: idle on the menu, no thread but the
# render threads (the main thread and Mesa's "llvmpipe-N" rasterisers) takes
# half as much processor time as the main thread over the same window. A thread
# that never sleeps gets at least as much as the main thread, which waits on
# its rasterisers, on a fast idle machine as on two loaded cores; a thread that
# only wakes to work (the sound mixer, the music's stream) stays far below. The
# same game on the silent output (a device that plays) is measured first, as the
# reference: there the measurement must see its sound threads at work (which a
# loaded machine drives up against the main thread, so the rule is not put to
# them), and the game must not say that a device is missing.
# Without a device the Sound options still work: the music level steps down on
# screen and is saved in "player.str".
# usage: no_sound_device.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-300}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2 kwdata=$3

no_device_line="[SoundDevice]: no sound device could be opened: the game plays without sound and music"
max_stderr_lines=20
# A game that fails an audio call on every step writes some 100 MB a second:
# only the first 64 KiB of its standard error are kept, the rest is read and dropped.
stderr_bytes=65536
ticks_per_second=$(getconf CLK_TCK)

start_game()
{
    kw_e2e_start bash -c 'exec "$0" 2> >(head -c '"$stderr_bytes"' >&2; exec cat >/dev/null)' "$kartwell"
    kw_e2e_wait_window "Kartwell Vavura"
    kw_e2e_wait_log "[BaseApp::setup]: Exit"
}

# The game itself: the time limit's child.
game_pid() { pgrep -P "$KW_PID" | head -n 1; }
# What copies the game's standard error into the file, which may still be
# copying when the game has ended.
stderr_copier() { pgrep -P "$(game_pid)" | head -n 1; }
wait_stderr_copied()
{
    local waited=0
    while kill -0 "$1" 2>/dev/null && [ $waited -lt 100 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
}

# "TID TICKS NAME" for each thread of the process: user and system time so far.
thread_ticks()
{
    local task stat rest name fields
    for task in /proc/"$1"/task/*; do
        stat=$(cat "$task/stat" 2>/dev/null) || continue
        # The name stands in parentheses and may hold anything: the fields follow the last ")".
        rest=${stat##*) }
        name=${stat#*(}
        name=${name%)*}
        read -r -a fields <<<"$rest"
        echo "${task##*/} $((fields[11] + fields[12])) ${name// /_}"
    done
}

# Until the game's main thread has had a second of processor time on the menu;
# then sets main_ticks, busiest (name of the busiest other thread, render threads
# aside) and busiest_ticks, for the same window.
measure_threads()
{
    local pid=$1 before=$KW_RUN/threads-before after=$KW_RUN/threads-after tries=0 start now
    thread_ticks "$pid" >"$before"
    start=$(awk -v pid="$pid" '$1 == pid { print $2 }' "$before")
    while :; do
        now=$(thread_ticks "$pid" | awk -v pid="$pid" '$1 == pid { print $2 }')
        [ -n "$now" ] || kw_e2e_fail "the game ended while its threads were measured"
        [ $((now - start)) -ge "$ticks_per_second" ] && break
        tries=$((tries + 1))
        [ $tries -gt 600 ] && kw_e2e_fail "the game's main thread had no second of processor time in 120 s"
        sleep 0.2
    done
    thread_ticks "$pid" >"$after"
    # Per thread, what the window added (a thread born in it counts from 0).
    awk 'NR == FNR { was[$1] = $2; next } { print $1, $2 - was[$1], $3 }' "$before" "$after" >"$KW_RUN/threads"
    main_ticks=$(awk -v pid="$pid" '$1 == pid { print $2 }' "$KW_RUN/threads")
    read -r busiest_ticks busiest < <(awk -v pid="$pid" '$1 != pid && $3 !~ /^llvmpipe-/ { print $2, $3 }' \
        "$KW_RUN/threads" | sort -n -r | head -n 1)
    busiest_ticks=${busiest_ticks:-0} busiest=${busiest:-none}
    kw_e2e_log "threads over the window (tid ticks name): $(tr '\n' ',' <"$KW_RUN/threads")"
}

expect_no_spinning_thread()
{
    kw_e2e_log "main thread $main_ticks ticks; busiest other thread: $busiest, $busiest_ticks ticks"
    kw_e2e_expect "[ $((2 * busiest_ticks)) -le $main_ticks ]" \
        "thread \"$busiest\" spins: $busiest_ticks ticks while the main thread had $main_ticks"
}

stderr_lines() { wc -l <"$KW_RUN/stderr"; }

# On the way to the race (kw_e2e_start_race's step on "Game Mode"): the Sound
# options, the music one level down.
sound_options()
{
    [ "$1" = game_mode ] || return 0
    local x y right bottom shot changed music
    kw_menu_pick 372 433 '9 "Options: Graphics"' options
    kw_menu_pick 350 124 '11 "Options: Sound"' sound_before
    kw_menu_click 256 88
    kw_e2e_shot_drawn "$KW_RUN/sound_after.png"
    # The music level's part of each shot.
    read -r x y < <(kw_e2e_menu_point 140 80)
    read -r right bottom < <(kw_e2e_menu_point 200 102)
    for shot in sound_before sound_after; do
        convert "$KW_RUN/$shot.png" -crop "$((right - x))x$((bottom - y))+${x}+${y}" +repage "$KW_RUN/${shot}_music.png"
    done
    changed=$(compare -metric AE -fuzz 5% "$KW_RUN/sound_before_music.png" "$KW_RUN/sound_after_music.png" null: 2>&1 |
        cut -d' ' -f1)
    kw_e2e_expect "[ \"${changed%.*}\" -gt 20 ]" "the music level did not change on screen ($changed pixels)"
    music=$("$kwdata" player "$KW_RUN/user" | sed -n 's/^sound cd volume = //p')
    kw_e2e_expect "[ \"$music\" = 8 ]" "player.str keeps music level \"$music\", not 8"
}

expect_few_stderr_lines()
{
    kw_e2e_expect "[ $(stderr_lines) -lt $max_stderr_lines ]" \
        "standard error holds $(stderr_lines) lines (the first: $(head -n 5 "$KW_RUN/stderr" | tr '\n' '|'))"
}

# The reference: the silent output, a device that plays.
kw_e2e_game with_device
KW_E2E_SOUND=null
kw_e2e_begin no_sound_device_reference
kw_e2e_game_folder "$data"
start_game
kw_e2e_wait_drawn
measure_threads "$(game_pid)"
kw_e2e_expect "[ $busiest_ticks -gt 0 ]" "no thread but the render threads worked: the sound threads were not seen"
grep -qF "$no_device_line" "$KW_RUN/Ogre.log" && kw_e2e_fail "the silent output was taken for no device"
kw_e2e_close_game
reference="$main_ticks/$busiest_ticks ($busiest)"

kw_e2e_game without_device
KW_E2E_SOUND=none
kw_e2e_begin no_sound_device
kw_e2e_game_folder "$data"
start_game
copier=$(stderr_copier)
kw_e2e_wait_drawn
expect_few_stderr_lines
measure_threads "$(game_pid)"
kw_e2e_log "main/busiest ticks with a device $reference, without $main_ticks/$busiest_ticks ($busiest)"
expect_no_spinning_thread
expect_few_stderr_lines

# The Sound options, then a race: its engine, surface and start sounds are all
# asked for, and none is made.
kw_e2e_start_race sound_options
kw_e2e_wait_log "[BaseRaceMode::beforeStartSequence]: go"
from=$(wc -l <"$KW_RUN/Ogre.log")
kw_e2e_until 120 "30 frames of the race after go" kw_e2e_frames_since "$from" 30
kw_e2e_close_game
wait_stderr_copied "$copier"

kw_e2e_expect "[ $(grep -cF "$no_device_line" "$KW_RUN/Ogre.log") -eq 1 ]" \
    "Ogre.log does not say once that there is no sound device"
kw_e2e_expect "[ $(grep -cF "$no_device_line" "$KW_RUN/stderr") -eq 1 ]" \
    "standard error does not say once that there is no sound device"
expect_few_stderr_lines
kw_e2e_log "standard error: $(stderr_lines) lines"
