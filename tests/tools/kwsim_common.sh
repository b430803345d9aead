# What the kw-sim tests share; sourced with sim and data set to kw-sim and the
# sample data folder. A run on the sample desert track that fails ends the test
# with kw-sim's complaint; holds checks a jq expression over all the lines.
fail() { echo "FAILED: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { "$sim" "$data" --track "desert track" --car "feral max" "$@" 2>"$tmp/err" || fail "kw-sim $* exited $?: $(cat "$tmp/err")"; }
holds() { jq -e -s "$1" >/dev/null || fail "$2"; }
