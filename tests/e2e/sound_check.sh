#!/usr/bin/env bash
# The sound effects come out of the audio library: the check program plays the
# sample data's effects through OpenAL Soft's wave output and measures the file
# it wrote (which sounds there are, how loud, at which pitch).
# usage: sound_check.sh CHECK_PROGRAM SAMPLE_DATA_DIR
KW_E2E_SOUND=wave
source "$(dirname "$0")/harness.sh"
check=$1 data=$2

kw_e2e_begin sound_check
ln -s "$data" "$KW_RUN/kartwell"
kw_e2e_start "$check" "$KW_RUN" "$KW_RUN/sound.wav"
kw_e2e_wait_exit
grep '\[SoundCheck\]' "$KW_RUN/Ogre.log" >&2
[ -s "$KW_RUN/sound.wav" ] || kw_e2e_fail "the wave output wrote no file"
grep -q "\[SoundCheck\]: failures 0$" "$KW_RUN/Ogre.log" || kw_e2e_fail "checks failed: $(grep 'FAILED' "$KW_RUN/Ogre.log")"
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT"
