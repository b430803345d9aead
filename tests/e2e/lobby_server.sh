# kw-lobby for the whole-program tests of networked play, sourced after
# harness.sh: the lobby and its sessions on ports the system picks, and a player's settings that
# lead the game there.
#
#   kw_lobby_start KW_LOBBY OUT [OPTIONS...]  kw-lobby --port 0 --session-ports 0 OPTIONS..., its
#                                      output in the file OUT; until it listens.
#                                      Sets KW_LOBBY_PID and KW_LOBBY_PORT.
#   kw_lobby_stop                      SIGTERM, until it has ended
#   kw_lobby_player KWDATA FILE [KEY = VALUE]...  a scrambled "player.str" whose
#                                      "lobby port" is the lobby's, with the lines given

KW_LOBBY_PID=""
KW_LOBBY_PORT=""

kw_lobby_start()
{
    local program=$1 out=$2 tries=0
    shift 2
    "$program" --port 0 --session-ports 0 "$@" >"$out" 2>&1 &
    KW_LOBBY_PID=$!
    until grep -q "kw-lobby listening on" "$out"; do
        kill -0 "$KW_LOBBY_PID" 2>/dev/null || kw_e2e_fail "kw-lobby ended at start: $(cat "$out")"
        tries=$((tries + 1))
        [ $tries -gt 300 ] && kw_e2e_fail "kw-lobby did not listen within 30 s"
        sleep 0.1
    done
    KW_LOBBY_PORT=$(sed -n 's/.*kw-lobby listening on .*:\([0-9]*\).*/\1/p' "$out" | head -n 1)
    kw_e2e_expect "[ -n \"$KW_LOBBY_PORT\" ]" "no port in: $(cat "$out")"
    kw_e2e_log "kw-lobby $* listens on port $KW_LOBBY_PORT"
}

kw_lobby_stop()
{
    [ -n "$KW_LOBBY_PID" ] || return 0
    kill -TERM "$KW_LOBBY_PID" 2>/dev/null
    wait "$KW_LOBBY_PID"
    KW_LOBBY_PID=""
}

kw_lobby_player()
{
    local kwdata=$1 file=$2 line
    shift 2
    mkdir -p "$(dirname "$file")"
    {
        printf 'lobby port = %s\r\n' "$KW_LOBBY_PORT"
        for line in "$@"; do
            printf '%s\r\n' "$line"
        done
    } | "$kwdata" str encode >"$file" || kw_e2e_fail "kwdata could not write $file"
}
