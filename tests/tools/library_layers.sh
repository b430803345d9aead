#!/usr/bin/env bash
# The subsystem libraries form layers: no library may use code of a library
# above it. Every symbol a library leaves undefined and another library of the
# project defines is an edge; an edge to a later library of the order fails.
# First it checks itself on two tiny libraries, one of which calls up.
# usage: library_layers.sh NM CXX AR LIBRARY_DIR SUBSYSTEM... (lowest first)
set -u
nm=$1 cxx=$2 ar=$3 dir=$4
shift 4
fail() { echo "FAILED: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "low -> high: symbol" for every edge that runs up; $1 holds libkw_<name>.a files.
back_edges() {
    local libs=$1
    shift
    local names=("$@") i j
    for name in "${names[@]}"; do
        local a=$libs/libkw_$name.a
        [ -f "$a" ] || continue   # headers only: an interface library
        "$nm" -C --defined-only "$a" | awk 'NF >= 3 && $2 ~ /^[A-Z]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' \
            | sort -u >"$work/def.$name"
        "$nm" -C --undefined-only "$a" | awk '{ $1 = ""; print substr($0, 2) }' | sort -u >"$work/und.$name"
    done
    for ((i = 0; i < ${#names[@]}; ++i)); do
        [ -f "$work/und.${names[i]}" ] || continue
        for ((j = i + 1; j < ${#names[@]}; ++j)); do
            [ -f "$work/def.${names[j]}" ] || continue
            comm -12 "$work/und.${names[i]}" "$work/def.${names[j]}" | head -3 \
                | sed "s/^/${names[i]} -> ${names[j]}: /"
        done
    done
}

# The check itself: "low" calling "high" is found, the other way round is not.
mkdir -p "$work/self"
echo 'int high(); int low() { return high(); }' >"$work/self/low.cpp"
echo 'int high() { return 1; }' >"$work/self/high.cpp"
for name in low high; do
    "$cxx" -c "$work/self/$name.cpp" -o "$work/self/$name.o" || fail "compiling $name"
    "$ar" rc "$work/self/libkw_$name.a" "$work/self/$name.o" || fail "archiving $name"
done
[ -n "$(back_edges "$work/self" low high)" ] || fail "the check misses a library that calls up"
[ -z "$(back_edges "$work/self" high low)" ] || fail "the check sees an edge that runs down"
rm -f "$work"/def.* "$work"/und.*

edges=$(back_edges "$dir" "$@")
[ -z "$edges" ] || fail "libraries use code of libraries above them:
$edges"
echo "no library uses one above it ($*)"
