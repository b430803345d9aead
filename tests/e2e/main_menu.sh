#!/usr/bin/env bash
# The main menu as a player walks it on the sample data, and the road of the
# race it starts: the name entry comes first; a new name and Return save that
# player ("player.str") and give the "Game Mode" screen; the "Race" control
# opens the starting grid, whose countdown starts a race behind the track
# loading screen, whose reports come in order in Ogre.log. On the grid the
# track and the player's car show; the start lights count down to "go"; the
# frame statistics ("Main.lua" asks for them) come every second; ESC pauses
# the race (PAUSED shows) and a second ESC leaves it for the podium, which
# shows the race's results table; ESC there asks "Exit the game?" and Return
# ends the game with 0, without a critical line, and the race left no resource
# group or viewport behind. Each step is checked in Ogre.log and on a
# screenshot, kept in the run folder.
# usage: main_menu.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2

# Lines of Ogre.log in the given order, each after the one before.
in_order()
{
    local log=$1 last=0 line at
    shift
    for line in "$@"; do
        at=$(tail -n +"$((last + 1))" "$log" | grep -nF -- "$line" | head -n 1 | cut -d: -f1)
        [ -n "$at" ] || kw_e2e_fail "Ogre.log does not show \"$line\" after line $last"
        last=$((last + at))
    done
}

kw_e2e_begin main_menu
kw_e2e_race_folder "$data"
kw_e2e_start_game "$kartwell"
log=$KW_RUN/Ogre.log

# The first screen is the name entry, with the stored name (the default one).
grep -qF '[UIMainMenu::switchState]: screen 14 ""' "$log" || kw_e2e_fail "the game did not open on the name entry"
kw_menu_shot name
player=$KW_RUN/user/player.str
before=$(md5sum "$player" 2>/dev/null)
# A new name, then Return, "Race" and the grid's countdown; the screens on the
# way are shot and the new player is saved by "Game Mode".
on_screen()
{
    kw_menu_shot "$1"
    [ "$1" = game_mode ] || return 0
    kw_e2e_expect "[ -f \"$player\" ] && [ \"\$(md5sum \"$player\")\" != \"$before\" ]" \
        "the new player was not saved in $player"
}
kw_menu_mark
kw_e2e_key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace T e s t e r
kw_e2e_start_race on_screen
grid_at=$(kw_e2e_elapsed)
kw_menu_since_mark "[BaseRaceMode::initData]: Exit"
in_order "$log" "game mode switching started [0-4]" "[BaseRaceMode::initData]: Enter" \
    "0.1 world inited" "0.12 LLT loaded" "0.13 Exclusions loaded" "0.14 PHY loaded" "0.18 AI loaded" \
    "0.2 scene inited" "0.3 terrain loading" "0.3 DE2 reading" "0.31 DE2 loaded" "0.7 Textures loaded" \
    "0.8 models loading" "0.8 player model loading" "0.81 player model loaded" "0.81 ai model loaded" \
    "0.84 ai model loaded" "0.87 ai model loaded" "0.9 misc loading" "0.95 light list loading" "1 all loaded" \
    "[BaseRaceMode::initData]: Exit"

# On the grid: the sky above (below the start lights), the road below (above
# the display's position strip), the player's car ahead, which stays there
# until the player drives it. The race is on screen once its first second has
# been counted (the display loads after the loading screen's last report).
kw_menu_since_mark "[BaseRaceMode::frameStatistics]: average frame "
kw_menu_shot race
read -r cx cy < <(kw_e2e_window_centre "Kartwell Vavura")
read -r r g b < <(kw_e2e_pixel "$KW_RUN/race.png" "$cx" $((cy * 2 / 3)))
# The race picture stands 12.436 % of the window higher: its bottom lies behind the dashboard.
read -r rr rg rb < <(kw_e2e_pixel "$KW_RUN/race.png" "$cx" $((cy * 2 - 110 - cy * 2 * 12436 / 100000)))
kw_e2e_expect "[ $r -gt 200 ] && [ $g -gt 170 ] && [ $b -gt 100 ] && [ $b -lt 170 ]" \
    "no desert sky above the grid: $r $g $b"
kw_e2e_expect "[ $rr -lt 150 ] && [ $((rr - rb)) -lt 30 ] && [ $((rb - rr)) -lt 30 ]" \
    "no grey road below the grid: $rr $rg $rb"
# The player's car (frantic's red skin) stands on the road just ahead of the camera.
red=$(convert "$KW_RUN/race.png" -crop 120x60+$((cx - 60))+$((cy + 30)) -fx "r > 0.7 && g < 0.35 && b < 0.35" \
    -format "%[fx:round(mean*w*h)]" info:)
kw_e2e_expect "[ $red -gt 200 ]" "no player's car on the road ahead ($red red pixels)"

kw_e2e_wait_log "[BaseRaceMode::beforeStartSequence]: go"
kw_e2e_wait_log "[BaseRaceMode::frameStatistics]: average frame "
grep -E '\[BaseRaceMode::frameStatistics\]: average frame [0-9.]+ ms \([0-9.]+ frames per second\), worst frame [0-9.]+ ms, physics [0-9.]+ steps per second, 4 cars' \
    "$log" >/dev/null || kw_e2e_fail "the frame statistics line does not read as it should"

# ESC pauses: the race shows PAUSED; a second ESC leaves it for the podium.
kw_menu_mark
kw_e2e_pause
kw_e2e_screenshot "$KW_RUN/paused.png"
bright=$(convert "$KW_RUN/paused.png" -crop 200x40+$((cx - 100))+$((cy * 9 / 10)) -fuzz 8% -fill black \
    +opaque white -fill white -opaque white -format "%[fx:round(mean*w*h)]" info:)
kw_e2e_expect "[ $bright -gt 50 ]" "no PAUSED sign in the middle ($bright white pixels)"
kw_e2e_key Escape
kw_menu_since_mark "game mode switching started [4-0]"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 20 "Podium"'
kw_menu_shot podium
# The results table's titles and one row per car of the race (four) in white at
# the right, nothing in the rows below; the names stand on the podium's places.
table=$(kw_menu_white_in 335 56 640 168 podium)
below=$(kw_menu_white_in 335 170 640 344 podium)
places=$(kw_menu_white_in 60 170 300 350 podium)
kw_e2e_log "white pixels on the podium screen: table $table, below it $below, podium places $places"
kw_e2e_expect "[ $table -gt 1500 ]" "no results table on the podium screen ($table white pixels)"
kw_e2e_expect "[ $below -lt 100 ]" "rows below the race's four cars show text ($below white pixels)"
kw_e2e_expect "[ $places -gt 150 ]" "no names on the podium's places ($places white pixels)"

# ESC asks, Return answers: the game ends.
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 23 ""'
kw_menu_shot exit_question
kw_e2e_key Return
kw_e2e_wait_exit
kw_e2e_expect "[ $KW_EXIT -eq 0 ]" "exit status $KW_EXIT after Return on the exit question"
kw_e2e_no_unexpected_errors
kw_e2e_log "the grid started the race $grid_at ms after the game started"
created=$(grep -cF "Creating resource group tempRes" "$log")
destroyed=$(grep -cF "Destroying resource group tempRes" "$log")
kw_e2e_expect "[ $created -ge 1 ] && [ $created -eq $destroyed ]" \
    "\"tempRes\" made $created times, destroyed $destroyed times"
# The race's picture and the display's over it on the window, the mirror's on its texture.
viewports=$(grep -cE "\[BaseRaceMode::initCamera\]: the (race|display|mirror)'s viewport added" "$log")
gone=$(grep -cF "[BaseRaceMode::clearScene]: the race's scene manager and 3 viewports destroyed" "$log")
scenes=$(grep -cF "[BaseRaceMode::clearScene]: the display's scene manager destroyed" "$log")
kw_e2e_expect "[ $viewports -eq 3 ] && [ $gone -eq 1 ] && [ $scenes -eq 1 ]" \
    "race viewports made $viewports, cleared $gone; display scenes cleared $scenes"
exit 0
