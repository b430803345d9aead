#!/usr/bin/env bash
# The first menu on a 1024 x 768 window with the sample data, built and cleared
# three times: each time it reports its loading, shows the background with its
# six controls and the 24 x 24 cursor, lights a control under the mouse, and
# leaves no group "tempRes", viewport, scene manager, overlay element or
# material behind. The check program looks at its own window and logs each
# check; its looks stay as PNG files in the run folder.
# usage: menus.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
KW_E2E_SCREEN=${KW_E2E_SCREEN:-1280x1024x24}
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3

kw_e2e_begin menus
kw_e2e_start "$check" "$config/plugins.cfg" "$config" "$data"
kw_e2e_wait_exit
kw_e2e_expect_checks MenuCheck
exit 0
