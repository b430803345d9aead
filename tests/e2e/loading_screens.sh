#!/usr/bin/env bash
# The loading screens on a 1024 x 768 window with the sample data: each screen
# shows its pictures, moves its bar at progress 0, 0.5 and 1 and leaves nothing
# behind when hidden, twice; the championship strip lights the right slice; the
# mode switcher shows the track and menu screens over hidden trays across menu,
# race and menu. The check program looks at its own window and logs each check;
# its looks stay as PNG files in the run folder.
# usage: loading_screens.sh CHECK_PROGRAM CONFIG_DIR SAMPLE_DATA_DIR
KW_E2E_SCREEN=${KW_E2E_SCREEN:-1280x1024x24}
source "$(dirname "$0")/harness.sh"
check=$1 config=$2 data=$3

kw_e2e_begin loading_screens
kw_e2e_start "$check" "$config/plugins.cfg" "$config" "$data"
kw_e2e_wait_exit
kw_e2e_expect_checks LoadingScreensCheck
exit 0
