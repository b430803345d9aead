# Whole-program test harness, sourced by the scripts of tests/e2e/.
#
# Every test gets its own X server (Xvfb, with Mesa's software OpenGL), its own
# run folder as working directory, its own user folders, OpenAL Soft on its null
# output (or its wave output, KW_E2E_SOUND=wave) and a time limit. What the
# program left behind stays in the run folder: stdout, stderr, Ogre.log, the
# screenshots and the exit status.
#
#   kw_e2e_begin NAME                  run folder $KW_RUN, X server on $KW_DISPLAY
#   kw_e2e_start PROGRAM ARGS...       in $KW_RUN, in the background, time-limited
#   kw_e2e_wait_window TITLE           until a window of exactly that title shows
#   kw_e2e_wait_log TEXT               until $KW_RUN/Ogre.log holds the text
#   kw_e2e_screenshot [FILE]           the whole screen, default $KW_RUN/screenshot.png
#   kw_e2e_window_centre TITLE         "x y" of the window's centre on the screen
#   kw_e2e_pixel FILE X Y              "r g b" of one pixel, 0..255
#   kw_e2e_near R G B R2 G2 B2         true when each channel is within 40
#   kw_e2e_key KEY...                  xdotool key names, to the program's window
#   kw_e2e_click X Y [BUTTON]          a click at screen coordinates
#   kw_e2e_move X Y                    the pointer to screen coordinates, no click
#   kw_e2e_button down|up [BUTTON]     one half of a click where the pointer is
#   kw_e2e_close_window                the window's close button (WM_DELETE_WINDOW)
#   kw_e2e_stop                        SIGTERM: the program's polite stop
#   kw_e2e_wait_exit                   sets KW_EXIT to the program's exit status
#   (at the test's end)                a test that has not failed also stops each
#                                      program still running with SIGTERM and fails
#                                      unless it ends with 0 within 60 s: no crash
#                                      on the way out passes unseen
#   kw_e2e_close_game                  closes the window; the game must exit 0 with
#                                      no error in Ogre.log but the expected ones
#   kw_e2e_no_unexpected_errors [LOG...]  no critical line or error in the logs
#                                      (default Ogre.log) but those every run has
#                                      and those of KW_E2E_EXPECTED_ERRORS
#   kw_e2e_expect CONDITION MESSAGE    fails the test with MESSAGE unless CONDITION holds
#   kw_e2e_fail MESSAGE                ends the test as failed, with the evidence
#
#   kw_e2e_game_folder DATA_DIR        makes $KW_RUN a folder the game runs in (the
#                                      project's media, the given data, a copy of the
#                                      project's config whose "Main.lua" asks the game
#                                      to log each frame that reached the window)
#   kw_e2e_race_folder DATA_DIR        the same, and "Main.lua" asks for the race's
#                                      frame statistics (each second)
#   kw_e2e_hold_start                  "Main.lua" asks a race to pause itself before
#                                      its start lights and at "go" (Main.HoldStart)
#   kw_e2e_wait_drawn                  until the window shows what Ogre.log said so
#                                      far and the input sent so far: three frames
#                                      reached it since (the game in a
#                                      kw_e2e_game_folder; a check program whose
#                                      frame lines KW_FRAME_MARK names)
#   kw_e2e_shot_drawn [FILE]           kw_e2e_wait_drawn, then kw_e2e_screenshot
#   kw_e2e_pause                       ESC in a running race, until the game says it
#                                      paused and the window shows it
#   kw_e2e_elapsed                     milliseconds since kw_e2e_start
#   kw_e2e_menu_point X Y              "x y" on the screen of a point of the menu's
#                                      640 x 480 design space
#   kw_e2e_name_entry                  Return on the menu's name entry (the name as
#                                      typed) until "Game Mode" shows
#   kw_e2e_start_race [STEP]           from the menu's name entry to a race: Return
#                                      (the name as typed), "Race" on "Game Mode",
#                                      the starting grid's countdown; until the
#                                      race mode switch begins. STEP, a command,
#                                      is run with "game_mode" and with "grid"
#                                      when those screens show.
#   kw_e2e_start_game PROGRAM          kw_e2e_start, until the game's window shows and
#                                      Ogre.log says "[BaseApp::setup]: Exit" (the
#                                      menu's first screen is up)
#   kw_e2e_race_until PROGRAM TEXT     kw_e2e_start_game, kw_e2e_start_race, then
#                                      until Ogre.log holds TEXT
#   kw_e2e_race_until_go PROGRAM       the same until the start lights say "go"
#   kw_e2e_race_held PROGRAM           with kw_e2e_hold_start: kw_e2e_race_until the
#                                      race holds before its lights, shown on screen
#   kw_e2e_held_at_go                  Return on that hold, until the race holds at
#                                      "go", shown on screen
#   kw_e2e_computer_race PROGRAM LAPS  kw_e2e_race_until_go on a race of LAPS laps in
#                                      which the computer drives the player's car
#                                      ("Main.lua" of a kw_e2e_race_folder)
#   kw_e2e_car_positions FROM          "X Y Z SPEED" of the player's car from each
#                                      frame statistics line after the first FROM
#                                      lines of Ogre.log (a kw_e2e_race_folder)
#   kw_e2e_drive KEY CONDITION         KEY held down (it stays down: kw_e2e_key_up)
#                                      until a frame statistics line after the press
#                                      meets the awk CONDITION on $1..$4 = X Y Z SPEED
#   kw_e2e_key_up KEY                  releases a key kw_e2e_drive held
#   kw_e2e_mirror_pixels FILE PART EXPR  pixels of the race's mirror panel on a
#                                      screenshot that pass the ImageMagick EXPR, in
#                                      PART: all of it, or the left or right half
#                                      of its upper 40 % (above the walls and sand)
#   kw_e2e_best_lap_seconds LINE       the best lap of a "[BaseRaceMode::onLapFinished]:
#                                      finished ..." line (MM:SS.hh), in seconds
#
# Several games in one test (each with its own X server, run folder, user
# folder, program, window and logs):
#   kw_e2e_game NAME                   the helpers above work on game NAME from now
#                                      on (a new name: a game not begun yet, for
#                                      kw_e2e_begin); the test's end stops every
#                                      game and X server, and a failure shows the
#                                      last lines of each game's logs
#
# Settings: KW_E2E_TIME_LIMIT (seconds, default 120), KW_E2E_SCREEN (default
# 800x600x24), KW_E2E_OUT (where run folders go, default the working directory),
# KW_FRAME_MARK (the start of the program's line for each frame that reached the
# window, default the game's), KW_E2E_CORES=1 (a program that dies of a signal
# leaves its core in its run folder, and the test shows its threads' stacks,
# when the system writes cores there and gdb is installed), KW_E2E_SLOW (a whole
# factor for the time limit and every wait, default 1: a build that runs slower,
# such as the sanitizer build of the game, which sets 3).

set -u

KW_E2E_SLOW=${KW_E2E_SLOW:-1}
if [ -z "${KW_E2E_LIMIT_SCALED:-}" ]; then
    KW_E2E_LIMIT_SCALED=1
    KW_E2E_TIME_LIMIT=$(( ${KW_E2E_TIME_LIMIT:-120} * KW_E2E_SLOW ))
fi
KW_E2E_SCREEN=${KW_E2E_SCREEN:-800x600x24}
KW_E2E_OUT=${KW_E2E_OUT:-$PWD/e2e-runs}
KW_E2E_SOUND=${KW_E2E_SOUND:-null}
KW_E2E_TOOLS=${KW_E2E_TOOLS:-$(dirname "${BASH_SOURCE[0]}")}
KW_E2E_CORES=${KW_E2E_CORES:-0}
KW_FRAME_MARK=${KW_FRAME_MARK:-[GameModeSwitcher::markFrame]: frame }
KW_START_NS=0

KW_RUN=""
KW_DISPLAY=""
KW_E2E_EXPECTED_ERRORS=()
KW_PID=""
KW_EXIT=""
KW_XVFB_PID=""
KW_WINDOW=""

# What belongs to one game; a sourced helper that keeps its own per game adds its
# variables here.
KW_GAME_VARS=(KW_RUN KW_DISPLAY KW_PID KW_EXIT KW_XVFB_PID KW_WINDOW KW_START_NS KW_START_ARGS KW_RESTARTED
    KW_DATA_DIR KW_USER_DIR)
KW_GAME=""
KW_GAMES=()
declare -A KW_GAME_SAVED=()

# Each line says how long the program has run, so a slow run can be told from a
# hang (and, with several games, which game it is about).
kw_e2e_log()
{
    local who=${KW_GAME:+ $KW_GAME}
    if [ "$KW_START_NS" -gt 0 ]; then
        echo "[e2e$who $(( ($(date +%s%N) - KW_START_NS) / 1000000000 )) s] $*" >&2
    else
        echo "[e2e$who] $*" >&2
    fi
}

# The current game's variables into KW_GAME_SAVED under NAME, or back from it
# (as globals: a declaration run inside a function would be local to it).
kw_e2e_save_game()
{
    local var
    for var in "${KW_GAME_VARS[@]}"; do
        KW_GAME_SAVED[$1.$var]=$(declare -p "$var" 2>/dev/null)
    done
}

kw_e2e_load_game()
{
    local var saved
    for var in "${KW_GAME_VARS[@]}"; do
        saved=${KW_GAME_SAVED[$1.$var]:-}
        unset "$var"
        [ -z "$saved" ] && continue
        # "declare -- X=..." or "declare -x X=...", made global.
        saved=${saved/#declare --/declare -}
        eval "${saved/#declare -/declare -g}"
    done
}

kw_e2e_game()
{
    local name=$1 known
    # The first switch keeps the harness's fresh state for the games to come.
    [ ${#KW_GAMES[@]} -eq 0 ] && [ -z "$KW_GAME" ] && kw_e2e_save_game .fresh
    [ -n "$KW_GAME" ] && kw_e2e_save_game "$KW_GAME"
    for known in "${KW_GAMES[@]}"; do
        if [ "$known" = "$name" ]; then
            KW_GAME=$name
            kw_e2e_load_game "$name"
            return 0
        fi
    done
    KW_GAMES+=("$name")
    KW_GAME=$name
    kw_e2e_load_game .fresh
}

# The test's EXIT trap: kw_e2e_cleanup, and a test that passed so far fails
# after all when one of its programs did not end well.
kw_e2e_on_exit()
{
    local status=$?
    kw_e2e_cleanup "$status" || status=1
    exit "$status"
}

# Every game's program and X server, each game in turn when there are several.
# STATUS (default: that of the command before) 0 says the test has passed so
# far: then every program still running must end with 0 at SIGTERM, or this
# returns 1 once all are stopped.
kw_e2e_cleanup()
{
    local passed=${1:-$?} game failures=()
    if [ ${#KW_GAMES[@]} -eq 0 ]; then
        kw_e2e_cleanup_game "$passed" || failures+=("$KW_CLEANUP_FAILURE")
    else
        kw_e2e_save_game "$KW_GAME"
        for game in "${KW_GAMES[@]}"; do
            kw_e2e_load_game "$game"
            KW_GAME=$game
            kw_e2e_cleanup_game "$passed" || failures+=("$game: $KW_CLEANUP_FAILURE")
        done
    fi
    [ ${#failures[@]} -eq 0 ] && return 0
    for game in "${failures[@]}"; do
        kw_e2e_log "FAILED at the end: $game"
    done
    return 1
}

# The current game's program and X server. After a passed test the program
# gets SIGTERM and 60 s to end with 0 (false, KW_CLEANUP_FAILURE saying why,
# when it does not); after a failed one a second, then SIGKILL.
kw_e2e_cleanup_game()
{
    local passed=$1 waited=0 status
    KW_CLEANUP_FAILURE=""
    if [ -n "$KW_PID" ] && kill -0 "$KW_PID" 2>/dev/null; then
        kill -TERM "$KW_PID" 2>/dev/null
        if [ "$passed" -eq 0 ]; then
            while kill -0 "$KW_PID" 2>/dev/null && [ $waited -lt $((600 * KW_E2E_SLOW)) ]; do
                sleep 0.1
                waited=$((waited + 1))
            done
            if kill -0 "$KW_PID" 2>/dev/null; then
                KW_CLEANUP_FAILURE="still running $((60 * KW_E2E_SLOW)) s after SIGTERM"
                kill -KILL "$KW_PID" 2>/dev/null
            else
                wait "$KW_PID"
                status=$?
                echo "$status" >"$KW_RUN/exit-status"
                if [ "$status" -ne 0 ]; then
                    KW_CLEANUP_FAILURE="exit status $status after SIGTERM at the test's end"
                    kw_e2e_show_crash "$status"
                fi
            fi
        else
            sleep 1
            kill -KILL "$KW_PID" 2>/dev/null
        fi
    fi
    if [ -n "$KW_XVFB_PID" ]; then
        # Bounded: an X server slow to end under load must not hold the test
        # until ctest's own time limit.
        kill -TERM "$KW_XVFB_PID" 2>/dev/null
        waited=0
        while kill -0 "$KW_XVFB_PID" 2>/dev/null && [ $waited -lt 50 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        kill -KILL "$KW_XVFB_PID" 2>/dev/null
        wait "$KW_XVFB_PID" 2>/dev/null
    fi
    [ -z "$KW_CLEANUP_FAILURE" ]
}

# After a program ended with STATUS: when a signal killed it, the end of its
# logs, and with KW_E2E_CORES=1 the stacks of its threads from the core it left.
kw_e2e_show_crash()
{
    local status=$1 core program
    [ "$status" -gt 128 ] && [ "$status" -ne 137 ] || return 0
    kw_e2e_log "the program died of signal $((status - 128))"
    kw_e2e_show_logs
    # The game's own report names each frame as FILE(+OFFSET): where addr2line can, by its function.
    if grep -qF "[CRITICAL]: the game crashed" "$KW_RUN/stderr" 2>/dev/null && command -v addr2line >/dev/null; then
        kw_e2e_log "--- the stack of the crash, resolved"
        sed -n '/the game crashed/,$ s/^\([^( ]*\)(+\(0x[0-9a-f]*\)).*/\1 \2/p' "$KW_RUN/stderr" |
            while read -r file offset; do
                echo "$file: $(addr2line -f -C -p -e "$file" "$offset" 2>/dev/null)"
            done >&2
    fi
    [ "$KW_E2E_CORES" = 1 ] || return 0
    core=$(ls -t "$KW_RUN"/core* 2>/dev/null | head -n 1)
    program=${KW_START_ARGS[0]:-}
    if [ -n "$core" ] && [ -n "$program" ] && command -v gdb >/dev/null; then
        kw_e2e_log "--- the threads' stacks in $core"
        gdb -batch -nx -ex "thread apply all bt" "$program" "$core" 2>&1 | grep -v "^\[New LWP" >&2
    fi
    return 0
}

kw_e2e_fail()
{
    local game failed=$KW_GAME
    kw_e2e_log "FAILED: $*"
    if [ ${#KW_GAMES[@]} -gt 0 ]; then
        # The other games may hold the cause.
        kw_e2e_save_game "$KW_GAME"
        for game in "${KW_GAMES[@]}"; do
            [ "$game" = "$failed" ] && continue
            KW_GAME=$game
            kw_e2e_load_game "$game"
            kw_e2e_show_logs
        done
        KW_GAME=$failed
        kw_e2e_load_game "$failed"
    fi
    kw_e2e_show_logs
    exit 1
}

kw_e2e_show_logs()
{
    if [ -n "$KW_RUN" ]; then
        kw_e2e_log "run folder: $KW_RUN"
        for f in stderr stdout Ogre.log; do
            if [ -s "$KW_RUN/$f" ]; then
                kw_e2e_log "--- last lines of $f"
                # Without the frame marks, which would hide what happened.
                grep -vF -- "$KW_FRAME_MARK" "$KW_RUN/$f" | tail -n 25 >&2
            fi
        done
    fi
}

kw_e2e_expect()
{
    local condition=$1 message=$2
    eval "$condition" || kw_e2e_fail "$message"
}

kw_e2e_begin()
{
    local name=$1
    for tool in Xvfb xdotool import convert timeout; do
        command -v "$tool" >/dev/null || kw_e2e_fail "$tool is missing: run scripts/setup"
    done
    KW_RUN="$KW_E2E_OUT/$name"
    rm -rf "$KW_RUN"
    mkdir -p "$KW_RUN/xdg-data" "$KW_RUN/xdg-cache"
    trap kw_e2e_on_exit EXIT

    # Xvfb picks a free display itself and writes its number once it listens;
    # on a busy machine that has taken over 10 s.
    Xvfb -displayfd 3 -screen 0 "$KW_E2E_SCREEN" -nolisten tcp +extension GLX \
        3>"$KW_RUN/display" >"$KW_RUN/xvfb.log" 2>&1 &
    KW_XVFB_PID=$!
    local tries=0
    while [ ! -s "$KW_RUN/display" ]; do
        tries=$((tries + 1))
        [ $tries -gt 600 ] && kw_e2e_fail "Xvfb did not start within 60 s (see $KW_RUN/xvfb.log)"
        kill -0 "$KW_XVFB_PID" 2>/dev/null || kw_e2e_fail "Xvfb ended at start (see $KW_RUN/xvfb.log)"
        sleep 0.1
    done
    KW_DISPLAY=":$(head -n 1 "$KW_RUN/display")"

    if [ "$KW_E2E_SOUND" = wave ]; then
        printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$KW_RUN/sound.wav" >"$KW_RUN/alsoft.conf"
    else
        printf '[general]\ndrivers=null\n' >"$KW_RUN/alsoft.conf"
    fi
    kw_e2e_log "run folder $KW_RUN on display $KW_DISPLAY"
}

kw_e2e_start()
{
    KW_START_ARGS=("$@")
    (
        cd "$KW_RUN" || exit 1
        export DISPLAY="$KW_DISPLAY"
        export ALSOFT_CONF="$KW_RUN/alsoft.conf"
        export ALSOFT_DRIVERS="$KW_E2E_SOUND"
        export XDG_DATA_HOME="$KW_RUN/xdg-data"
        export XDG_CACHE_HOME="$KW_RUN/xdg-cache"
        export LIBGL_ALWAYS_SOFTWARE=1
        # Software OpenGL draws with as many threads as it sees cores; a test
        # declares two (ctest's PROCESSORS), so it takes two.
        export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
        [ "$KW_E2E_CORES" = 1 ] && ulimit -c unlimited
        exec timeout --kill-after=10 "$KW_E2E_TIME_LIMIT" "$@" >"$KW_RUN/stdout" 2>"$KW_RUN/stderr"
    ) &
    KW_PID=$!
    KW_START_NS=$(date +%s%N)
    kw_e2e_log "started $* (pid $KW_PID)"
}

kw_e2e_running() { kill -0 "$KW_PID" 2>/dev/null; }

kw_e2e_wait_window()
{
    local title=$1 tries=0 status
    KW_WINDOW=""
    while [ -z "$KW_WINDOW" ]; do
        if ! kw_e2e_running; then
            wait "$KW_PID"
            status=$?
            # Killed by a signal within its first seconds, before any window: a
            # rare crash while the engine starts on a busy machine (seen as a
            # SIGSEGV right after "OpenGL Rendering Subsystem created", nothing
            # on stderr: the X server, resetting as its last client left, had
            # dropped the render system's connection, and reading the engine's
            # error crashed; both are mended in the program's start-up). Kept
            # as a safety net: started once more, and said so; its logs are kept.
            if [ "$status" -gt 128 ] && [ $tries -lt 100 ] && [ -z "${KW_RESTARTED:-}" ]; then
                KW_RESTARTED=1
                kw_e2e_log "WARNING: the program died of signal $((status - 128)) while starting; starting it once more"
                for f in stdout stderr Ogre.log; do
                    [ -e "$KW_RUN/$f" ] && mv "$KW_RUN/$f" "$KW_RUN/$f.crashed-start"
                done
                kw_e2e_start "${KW_START_ARGS[@]}"
                tries=0
                continue
            fi
            kw_e2e_fail "the program ended before its window \"$title\" showed"
        fi
        tries=$((tries + 1))
        [ $tries -gt $((600 * KW_E2E_SLOW)) ] && kw_e2e_fail "no window \"$title\" after $((60 * KW_E2E_SLOW)) s"
        KW_WINDOW=$(DISPLAY=$KW_DISPLAY xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        [ -z "$KW_WINDOW" ] && sleep 0.1
    done
}

# Until the command succeeds, tried every 0.1 s while the program runs; after
# SECONDS the test fails: WHAT did not happen in time.
kw_e2e_until()
{
    local seconds=$1 what=$2 tries=0
    shift 2
    until "$@"; do
        kw_e2e_running || kw_e2e_fail "the program ended before $what"
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 10 * KW_E2E_SLOW)) ] && kw_e2e_fail "not within $((seconds * KW_E2E_SLOW)) s: $what"
        sleep 0.1
    done
    return 0
}

kw_e2e_wait_log()
{
    kw_e2e_until 60 "Ogre.log said \"$1\"" grep -qsF -- "$1" "$KW_RUN/Ogre.log"
}

kw_e2e_screenshot()
{
    local file=${1:-$KW_RUN/screenshot.png}
    import -display "$KW_DISPLAY" -window root "$file" || kw_e2e_fail "screenshot failed"
}

kw_e2e_window_centre()
{
    local title=$1 window
    window=$(DISPLAY=$KW_DISPLAY xdotool search --onlyvisible --name "^${title}\$" | head -n 1)
    [ -n "$window" ] || kw_e2e_fail "no window \"$title\""
    eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$window")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

kw_e2e_pixel()
{
    local file=$1 x=$2 y=$3
    convert "$file" -format "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:
}

kw_e2e_near()
{
    local d
    for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do
        [ ${d#-} -le 40 ] || return 1
    done
}

kw_e2e_key()
{
    [ -n "$KW_WINDOW" ] || kw_e2e_fail "kw_e2e_key needs kw_e2e_wait_window first"
    DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" key --delay 50 "$@" \
        || kw_e2e_fail "xdotool key $* failed"
}

kw_e2e_click()
{
    local x=$1 y=$2 button=${3:-1}
    DISPLAY=$KW_DISPLAY xdotool mousemove --sync "$x" "$y" click "$button" \
        || kw_e2e_fail "xdotool click at $x $y failed"
}

kw_e2e_move()
{
    DISPLAY=$KW_DISPLAY xdotool mousemove --sync "$1" "$2" || kw_e2e_fail "xdotool mousemove to $1 $2 failed"
}

kw_e2e_button()
{
    DISPLAY=$KW_DISPLAY xdotool "mouse$1" "${2:-1}" || kw_e2e_fail "xdotool mouse$1 failed"
}

kw_e2e_close_window()
{
    [ -n "$KW_WINDOW" ] || kw_e2e_fail "kw_e2e_close_window needs kw_e2e_wait_window first"
    DISPLAY=$KW_DISPLAY "$KW_E2E_TOOLS/kw-close-window" "$KW_WINDOW" || kw_e2e_fail "closing the window failed"
    # A close that the game has not taken within 30 s is pressed once more, and
    # said so: under heavy load the game has been seen to miss one (see the
    # window's close watcher), which should not cost a whole run's other checks.
    local waited=0
    while kw_e2e_running && [ $waited -lt 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kw_e2e_running; then
        kw_e2e_log "WARNING: the game did not take the close within 30 s; pressing close again"
        DISPLAY=$KW_DISPLAY "$KW_E2E_TOOLS/kw-close-window" "$KW_WINDOW" 2>/dev/null
    fi
}

# Closes the game's window: the game ends with 0 and its Ogre.log holds no
# critical line or error beyond those every run has.
kw_e2e_close_game()
{
    kw_e2e_close_window
    kw_e2e_wait_exit
    kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after the window was closed"
    kw_e2e_no_unexpected_errors
}

# The logs (Ogre.log unless given) hold no critical line or error beyond those
# every run has (no patch archive in the sample data, a player without settings
# yet) and those holding a text of KW_E2E_EXPECTED_ERRORS, which a test sets when
# it brings errors about.
kw_e2e_no_unexpected_errors()
{
    local unexpected logs=("$@") allowed=() text
    [ ${#logs[@]} -eq 0 ] && logs=("$KW_RUN/Ogre.log")
    for text in 'Cannot locate resource patch.pf' '[WritableSettings::parse]: Error - no stream available' \
        "${KW_E2E_EXPECTED_ERRORS[@]}"; do
        allowed+=(-e "$text")
    done
    unexpected=$(cat "${logs[@]}" | grep -E -e '\[CRITICAL\]|EXCEPTION|Exception|Error' | grep -v -F "${allowed[@]}")
    kw_e2e_expect "[ -z \"\$unexpected\" ]" "unexpected errors in Ogre.log: $unexpected"
}

kw_e2e_game_folder()
{
    local data=$1 top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    mkdir "$KW_RUN/config"
    cp "$top/config/"* "$KW_RUN/config/"
    printf '\nMain.LogFrames = true\n' >>"$KW_RUN/config/Main.lua"
    ln -s "$top/media" "$KW_RUN/media"
    cp "$top/config/plugins.cfg" "$top/config/resources.cfg" "$KW_RUN/"
    export KW_DATA_DIR=$data
    export KW_USER_DIR=$KW_RUN/user
}

kw_e2e_race_folder()
{
    kw_e2e_game_folder "$1"
    printf 'Main.FrameStatistics = 1\n' >>"$KW_RUN/config/Main.lua"
}

kw_e2e_hold_start()
{
    printf 'Main.HoldStart = true\n' >>"$KW_RUN/config/Main.lua"
}

# True once N frames reached the window after the first FROM lines of Ogre.log.
kw_e2e_frames_since()
{
    [ "$(tail -n +"$(($1 + 1))" "$KW_RUN/Ogre.log" | grep -cF -- "$KW_FRAME_MARK")" -ge "$2" ]
}

kw_e2e_wait_drawn()
{
    # The first frame to end after the last line may have been drawn before it,
    # and may have read its input before the last key or click came; the next
    # reads it, the one after that shows what it did.
    kw_e2e_until 60 "the window showed what Ogre.log said" kw_e2e_frames_since "$(wc -l <"$KW_RUN/Ogre.log")" 3
}

kw_e2e_shot_drawn()
{
    kw_e2e_wait_drawn
    kw_e2e_screenshot "$@"
}

kw_e2e_pause()
{
    local from
    from=$(wc -l <"$KW_RUN/Ogre.log")
    kw_e2e_key Escape
    kw_e2e_log_after "$from" "[GameState::setGamePaused]: paused" 60 || kw_e2e_fail "ESC did not pause the race"
    kw_e2e_wait_drawn
}

kw_e2e_elapsed()
{
    echo $(( ($(date +%s%N) - KW_START_NS) / 1000000 ))
}

kw_e2e_menu_point()
{
    [ -n "$KW_WINDOW" ] || kw_e2e_fail "kw_e2e_menu_point needs kw_e2e_wait_window first"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
    echo "$((X + $1 * WIDTH / 640)) $((Y + $2 * HEIGHT / 480))"
}

# Until Ogre.log holds TEXT after its first FROM lines; 0 once it does, 1 after
# SECONDS.
kw_e2e_log_after()
{
    local from=$1 text=$2 tries=$(($3 * 10 * KW_E2E_SLOW))
    until tail -n +"$((from + 1))" "$KW_RUN/Ogre.log" | grep -qF -- "$text"; do
        kw_e2e_running || kw_e2e_fail "the program ended before Ogre.log said \"$text\""
        tries=$((tries - 1))
        [ $tries -le 0 ] && return 1
        sleep 0.1
    done
    return 0
}

kw_e2e_name_entry()
{
    local from try
    from=$(wc -l <"$KW_RUN/Ogre.log")
    # The menu may take keys a little after its first screen shows on a busy
    # machine: Return again until "Game Mode" comes (Return there does nothing).
    for try in 1 2 3 4 5 6; do
        kw_e2e_key Return
        kw_e2e_log_after "$from" '[UIMainMenu::switchState]: screen 0 "Game Mode"' 5 && break
        [ $try -eq 6 ] && kw_e2e_fail "Return on the name entry did not lead to \"Game Mode\""
    done
    return 0
}

kw_e2e_start_race()
{
    local step=${1:-} from x y
    from=$(wc -l <"$KW_RUN/Ogre.log")
    kw_e2e_name_entry
    [ -n "$step" ] && $step game_mode
    read -r x y < <(kw_e2e_menu_point 475 433)
    kw_e2e_click "$x" "$y"
    kw_e2e_log_after "$from" '[UIMainMenu::switchState]: screen 19 "Starting Grid"' 30 \
        || kw_e2e_fail "\"Race\" did not open the starting grid"
    [ -n "$step" ] && $step grid
    kw_e2e_log_after "$from" "game mode switching started [0-4]" 60 \
        || kw_e2e_fail "the starting grid did not start the race"
    return 0
}

kw_e2e_start_game()
{
    kw_e2e_start "$1"
    kw_e2e_wait_window "Kartwell Vavura"
    kw_e2e_wait_log "[BaseApp::setup]: Exit"
}

kw_e2e_race_until()
{
    kw_e2e_start_game "$1"
    kw_e2e_start_race
    kw_e2e_wait_log "$2"
}

kw_e2e_race_until_go()
{
    kw_e2e_race_until "$1" "[BaseRaceMode::beforeStartSequence]: go"
}

kw_e2e_race_held()
{
    kw_e2e_race_until "$1" "[BaseRaceMode::beforeStartSequence]: held before the start lights"
    kw_e2e_wait_drawn
}

kw_e2e_held_at_go()
{
    kw_e2e_key Return
    kw_e2e_wait_log "[BaseRaceMode::beforeStartSequence]: held at go"
    kw_e2e_wait_drawn
}

kw_e2e_computer_race()
{
    printf 'Main.ComputerDrivesPlayer = true\nMain.LapsCount = %d\n' "$2" >>"$KW_RUN/config/Main.lua"
    kw_e2e_race_until_go "$1"
    grep -qF "drives the player's car" "$KW_RUN/Ogre.log" || kw_e2e_fail "the computer does not drive the player's car"
}

kw_e2e_car_positions()
{
    tail -n +"$(($1 + 1))" "$KW_RUN/Ogre.log" | sed -n -E \
        's/.*\[BaseRaceMode::frameStatistics\]: player.s car at ([-0-9.]+) ([-0-9.]+) ([-0-9.]+), speed ([-0-9.]+)$/\1 \2 \3 \4/p'
}

kw_e2e_drive()
{
    local key=$1 condition=$2 from tries=0
    from=$(wc -l <"$KW_RUN/Ogre.log")
    DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" keydown "$key" || kw_e2e_fail "xdotool keydown $key failed"
    until kw_e2e_car_positions "$from" | awk "$condition { found = 1 } END { exit !found }"; do
        kw_e2e_running || kw_e2e_fail "the program ended while $key was held"
        tries=$((tries + 1))
        if [ $tries -gt $((900 * KW_E2E_SLOW)) ]; then
            kw_e2e_key_up "$key"
            kw_e2e_fail "with $key held $((90 * KW_E2E_SLOW)) s the player's car never met: $condition (last: $(kw_e2e_car_positions "$from" | tail -n 1))"
        fi
        sleep 0.1
    done
}

kw_e2e_key_up()
{
    DISPLAY=$KW_DISPLAY xdotool windowfocus --sync "$KW_WINDOW" keyup "$1" || kw_e2e_fail "xdotool keyup $1 failed"
}

# The mirror panel: a quarter of the width, a tenth of the height, centred, a fortieth down.
kw_e2e_mirror_pixels()
{
    local file=$1 half=$2 expr=$3 X Y WIDTH HEIGHT SCREEN WINDOW w h x y
    eval "$(DISPLAY=$KW_DISPLAY xdotool getwindowgeometry --shell "$KW_WINDOW")"
    w=$((WIDTH / 4)) h=$((HEIGHT / 10)) x=$((X + (WIDTH - WIDTH / 4) / 2)) y=$((Y + HEIGHT / 40))
    # A pixel in from each edge: the panel's border blends with the race.
    x=$((x + 2)) y=$((y + 2)) w=$((w - 4)) h=$((h - 4))
    case $half in
        left) w=$((w / 2)) h=$((h * 2 / 5)) ;;
        right) x=$((x + w / 2)) w=$((w / 2)) h=$((h * 2 / 5)) ;;
    esac
    convert "$file" -crop "${w}x${h}+${x}+${y}" -fx "$expr" -format "%[fx:round(mean*w*h)]" info:
}

kw_e2e_best_lap_seconds()
{
    echo "$1" | sed -E 's/.*best lap ([0-9:.]+).*/\1/' | awk -F'[:.]' '{ printf "%d.%s", $1 * 60 + $2, $3 }'
}

kw_e2e_stop()
{
    kill -TERM "$KW_PID" 2>/dev/null
}

kw_e2e_wait_exit()
{
    wait "$KW_PID"
    KW_EXIT=$?
    echo "$KW_EXIT" >"$KW_RUN/exit-status"
    KW_PID=""
    [ "$KW_EXIT" -eq 124 ] && kw_e2e_fail "the program ran over its time limit of ${KW_E2E_TIME_LIMIT} s"
    kw_e2e_show_crash "$KW_EXIT"
    return 0
}

# After a check program that logs "[NAME]: ok: ..." / "[NAME]: FAILED: ..." and
# "[NAME]: failures N" has exited: every check passed, the exit status is 0 and
# Ogre.log holds no error beyond those every run has.
kw_e2e_expect_checks()
{
    local name=$1 log=$KW_RUN/Ogre.log unexpected
    grep -F "[$name]: FAILED" "$log" >&2
    kw_e2e_expect "grep -qF '[$name]: failures 0' '$log'" "checks failed (exit status $KW_EXIT)"
    kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT"
    kw_e2e_log "$(grep -cF "[$name]: ok:" "$log") checks passed"
    unexpected=$(grep -E -e 'CRITICAL|Exception|Error' "$log" | grep -v -F -e 'GL_EXT' \
        -e 'Cannot locate resource patch.pf' -e '[WritableSettings::parse]: Error - no stream available')
    kw_e2e_expect "[ -z \"\$unexpected\" ]" "unexpected errors in Ogre.log: $unexpected"
}
