#!/usr/bin/env bash
# Without an X display the engine's render system cannot start: the game and a
# check program end with 1 and say why on stderr and in Ogre.log, never killed by
# a signal (the error used to crash the program before it said anything).
# usage: start_without_display.sh KARTWELL SAMPLE_DATA_DIR SMOKE_PROGRAM CONFIG_DIR
source "$(dirname "$0")/harness.sh"
kartwell=$1 data=$2 smoke=$3 config=$4

# A display number no X server of the tests takes (they count up from 0).
missing=:59999
[ -e /tmp/.X11-unix/X59999 ] && kw_e2e_fail "display $missing exists here: pick another"

# The run's own X server stays up; the program is pointed elsewhere.
without_display()
{
    local name=$1
    shift
    kw_e2e_begin "$name"
    KW_DISPLAY=$missing
    [ "$name" = game_without_display ] && kw_e2e_game_folder "$data"
    kw_e2e_start "$@"
    kw_e2e_wait_exit
    kw_e2e_expect "[ $KW_EXIT -eq 1 ]" "exit status $KW_EXIT without a display (1 expected, over 128 is a signal)"
    grep -qF "Couldn\`t open X display $missing" "$KW_RUN/stderr" \
        || kw_e2e_fail "stderr does not say the X display could not be opened"
    grep -qF "[CRITICAL]: [PluginRoot]: an engine plug-in failed to start: Couldn\`t open X display $missing" \
        "$KW_RUN/Ogre.log" || kw_e2e_fail "Ogre.log does not say the X display could not be opened"
    kw_e2e_cleanup
    trap - EXIT
}

without_display game_without_display "$kartwell"
grep -qF "An exception has occured!" "$KW_RUN/stderr" || kw_e2e_fail "no error box caption on stderr"
without_display engine_smoke_without_display "$smoke" "$config/plugins.cfg" --max-seconds 30
exit 0
