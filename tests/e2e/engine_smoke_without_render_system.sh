#!/usr/bin/env bash
# With the render system taken out of the plug-in list, the engine cannot open a
# window: the smoke program fails with a message that says what is missing.
# usage: engine_smoke_without_render_system.sh SMOKE_PROGRAM CONFIG_DIR
source "$(dirname "$0")/harness.sh"
smoke=$1 config=$2

kw_e2e_begin engine_smoke_without_render_system
grep -v 'RenderSystem_GL' "$config/plugins.cfg" >"$KW_RUN/plugins.cfg"
kw_e2e_start "$smoke" "$KW_RUN/plugins.cfg" --max-seconds 30
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -ne 0 ]" "the smoke program succeeded without a render system"
grep -q "no render system is available" "$KW_RUN/stderr" \
    || kw_e2e_fail "stderr does not say that the render system is missing"
