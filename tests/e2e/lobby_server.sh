# kw-lobby for the whole-program tests of networked play, sourced after
# harness.sh: the lobby and its sessions on ports the system picks, and a player's settings that
# lead the game there.
#
#   kw_lobby_start KW_LOBBY OUT [OPTIONS...]  kw-lobby --port 0 --session-ports 0 OPTIONS..., its
#                                      output in the file OUT; until it listens.
#                                      Sets KW_LOBBY_PID and KW_LOBBY_PORT.
#   kw_lobby_stop                      SIGTERM, until it has ended
#   kw_lobby_player KWDATA FILE [KEY = VALUE]...  a scrambled "player.str" whose
#                                      "lobby port" is the lobby's (or KW_LOBBY_PLAYER_PORT
#                                      when set), with the lines given
#   kw_lobby_relay_start KW_LOBBY_RELAY OUT  kw-lobby-relay in front of the lobby, its
#                                      output in the file OUT; until it listens. Sets
#                                      KW_RELAY_PID and KW_RELAY_PORT (TCP and UDP): a
#                                      game given that port reaches the lobby through it
#   kw_lobby_relay_cut                 SIGUSR1: every connection through the relay ends;
#                                      until it says so. Sets KW_RELAY_CUT to their number
#   kw_lobby_relay_stop                SIGTERM, until it has ended

KW_LOBBY_PID=""
KW_LOBBY_PORT=""
KW_RELAY_PID=""
KW_RELAY_PORT=""
KW_RELAY_OUT=""
KW_RELAY_CUT=""

# Until the program PID says in the file OUT "NAME listening on ADDRESS:PORT";
# sets KW_LISTEN_PORT.
kw_lobby_listening()
{
    local pid=$1 out=$2 name=$3 tries=0
    until grep -q "$name listening on" "$out"; do
        kill -0 "$pid" 2>/dev/null || kw_e2e_fail "$name ended at start: $(cat "$out")"
        tries=$((tries + 1))
        [ $tries -gt 300 ] && kw_e2e_fail "$name did not listen within 30 s"
        sleep 0.1
    done
    KW_LISTEN_PORT=$(sed -n "s/.*$name listening on .*:\([0-9]*\).*/\1/p" "$out" | head -n 1)
    kw_e2e_expect "[ -n \"$KW_LISTEN_PORT\" ]" "no port in: $(cat "$out")"
}

kw_lobby_start()
{
    local program=$1 out=$2
    shift 2
    "$program" --port 0 --session-ports 0 "$@" >"$out" 2>&1 &
    KW_LOBBY_PID=$!
    kw_lobby_listening "$KW_LOBBY_PID" "$out" kw-lobby
    KW_LOBBY_PORT=$KW_LISTEN_PORT
    kw_e2e_log "kw-lobby $* listens on port $KW_LOBBY_PORT"
}

# SIGTERM to the program whose id the variable named holds, until it has ended;
# the variable is emptied.
kw_lobby_end()
{
    local pid=${!1}
    [ -n "$pid" ] || return 0
    # A test may have stopped it (SIGSTOP) to stall the lobby.
    kill -TERM "$pid" 2>/dev/null
    kill -CONT "$pid" 2>/dev/null
    wait "$pid"
    printf -v "$1" ''
}

kw_lobby_stop() { kw_lobby_end KW_LOBBY_PID; }

kw_lobby_player()
{
    local kwdata=$1 file=$2 line
    shift 2
    mkdir -p "$(dirname "$file")"
    {
        printf 'lobby port = %s\r\n' "${KW_LOBBY_PLAYER_PORT:-$KW_LOBBY_PORT}"
        for line in "$@"; do
            printf '%s\r\n' "$line"
        done
    } | "$kwdata" str encode >"$file" || kw_e2e_fail "kwdata could not write $file"
}

kw_lobby_relay_start()
{
    KW_RELAY_OUT=$2
    "$1" "$KW_LOBBY_PORT" >"$KW_RELAY_OUT" 2>&1 &
    KW_RELAY_PID=$!
    kw_lobby_listening "$KW_RELAY_PID" "$KW_RELAY_OUT" kw-lobby-relay
    KW_RELAY_PORT=$KW_LISTEN_PORT
    kw_e2e_log "kw-lobby-relay listens on port $KW_RELAY_PORT for the lobby on $KW_LOBBY_PORT"
}

kw_lobby_relay_cut()
{
    local before tries=0
    before=$(grep -c '^cut ' "$KW_RELAY_OUT")
    kill -USR1 "$KW_RELAY_PID" || kw_e2e_fail "kw-lobby-relay is gone: $(cat "$KW_RELAY_OUT")"
    until [ "$(grep -c '^cut ' "$KW_RELAY_OUT")" -gt "$before" ]; do
        tries=$((tries + 1))
        [ $tries -gt 300 ] && kw_e2e_fail "kw-lobby-relay did not cut its connections within 30 s"
        sleep 0.1
    done
    KW_RELAY_CUT=$(sed -n 's/^cut \([0-9]*\) connections$/\1/p' "$KW_RELAY_OUT" | tail -n 1)
    kw_e2e_log "kw-lobby-relay cut $KW_RELAY_CUT connections"
}

kw_lobby_relay_stop() { kw_lobby_end KW_RELAY_PID; }
