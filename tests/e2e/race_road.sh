#!/usr/bin/env bash
# The road of a single race on the sample data, as a player takes it: from the
# menu's name entry to "Game Mode", "Race" and the starting grid, whose
# countdown starts a race behind the track loading screen, whose reports
# come in order in Ogre.log; before "go" the track and the cars on the grid
# show; the start lights count down to "go"; ESC pauses the race and a second
# ESC leaves it for the menu. Closing the window ends the game with 0, without
# a critical line, and the race left no resource group or viewport behind.
# "Main.lua" asks for the frame statistics, which come every second of the race.
# usage: race_road.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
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

kw_e2e_begin race_road
kw_e2e_race_folder "$data"
kw_e2e_race_until "$kartwell" "[BaseRaceMode::initData]: Exit"
log=$KW_RUN/Ogre.log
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
kw_e2e_wait_log "[BaseRaceMode::frameStatistics]: average frame "
kw_e2e_shot_drawn "$KW_RUN/grid.png"
read -r cx cy < <(kw_e2e_window_centre "Kartwell Vavura")
read -r r g b < <(kw_e2e_pixel "$KW_RUN/grid.png" "$cx" $((cy * 2 / 3)))
# The race picture stands 12.436 % of the window higher: its bottom lies behind the dashboard.
read -r rr rg rb < <(kw_e2e_pixel "$KW_RUN/grid.png" "$cx" $((cy * 2 - 110 - cy * 2 * 12436 / 100000)))
kw_e2e_expect "[ $r -gt 200 ] && [ $g -gt 170 ] && [ $b -gt 100 ] && [ $b -lt 170 ]" \
    "no desert sky above the grid: $r $g $b"
kw_e2e_expect "[ $rr -lt 150 ] && [ $((rr - rb)) -lt 30 ] && [ $((rb - rr)) -lt 30 ]" \
    "no grey road below the grid: $rr $rg $rb"
# The player's car (frantic's red skin) stands on the road just ahead of the camera.
red=$(convert "$KW_RUN/grid.png" -crop 120x60+$((cx - 60))+$((cy + 30)) -fx "r > 0.7 && g < 0.35 && b < 0.35" \
    -format "%[fx:round(mean*w*h)]" info:)
kw_e2e_expect "[ $red -gt 200 ]" "no player's car on the road ahead ($red red pixels)"

kw_e2e_wait_log "[BaseRaceMode::beforeStartSequence]: go"
kw_e2e_wait_log "[BaseRaceMode::frameStatistics]: average frame "
grep -E '\[BaseRaceMode::frameStatistics\]: average frame [0-9.]+ ms \([0-9.]+ frames per second\), worst frame [0-9.]+ ms, physics [0-9.]+ steps per second, 4 cars' \
    "$log" >/dev/null || kw_e2e_fail "the frame statistics line does not read as it should"

# ESC pauses: the race shows PAUSED; a second ESC leaves for the menu.
kw_e2e_pause
kw_e2e_screenshot "$KW_RUN/paused.png"
bright=$(convert "$KW_RUN/paused.png" -crop 200x40+$((cx - 100))+$((cy * 9 / 10)) -fuzz 8% -fill black \
    +opaque white -fill white -opaque white -format "%[fx:round(mean*w*h)]" info:)
kw_e2e_expect "[ $bright -gt 50 ]" "no PAUSED sign in the middle ($bright white pixels)"
kw_e2e_key Escape
kw_e2e_wait_log "game mode switching started [4-0]"
# The menu is on screen (its podium) before the window is closed.
kw_e2e_wait_log "[UIMainMenu::switchState]: screen 20 \"Podium\""
kw_e2e_shot_drawn "$KW_RUN/menu.png"

kw_e2e_close_game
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
