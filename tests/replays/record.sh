#!/bin/sh
# Records the replays kept beside this script anew: each is a scripted game on the shipped tables,
# played by the real program with --record. Run it after a change that alters play on purpose (new
# tables, a new rule), look at the scores it prints, and commit the new files with the change:
#
#     tests/replays/record.sh build
#
# The player sweeps from edge to edge with fire held; "gameover" sits still on Hard until it dies.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
prog="$build/bin/quilmare"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
cp -r "$build/bin/." "$work/dir"
rm -f "$work/dir/quilmare" "$work/dir/Scores.DAT" "$work/dir/last.qrp"

# script MENU-ITEMS LENGTH SWEEP [ESCAPE-AT]: click the items, start, hold fire, turn every SWEEP
# servicings (0: never move), Escape at ESCAPE-AT if given, quit after LENGTH servicings.
script() {
    at=2
    for item in $1; do
        echo "$at menu $item"
        at=$((at + 1))
    done
    echo "5 tap Space"
    echo "7 down X"
    if [ "$3" -gt 0 ]; then
        t=8
        right=1
        while [ "$t" -lt "$2" ]; do
            if [ "$right" -eq 1 ]; then echo "$t up Left"; echo "$t down Right"; right=0
            else echo "$t up Right"; echo "$t down Left"; right=1; fi
            t=$((t + $3))
        done
    fi
    if [ $# -ge 4 ]; then echo "$4 tap Escape"; fi
    echo "$2 quit"
}

record() {
    name=$1
    shift
    script "$@" | sort -n -s -k1,1 >"$work/$name.txt"
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$prog" --data-dir "$work/dir" --virtual-clock --seed 1 \
        --script "$work/$name.txt" --record "$here/$name.qrp" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
    printf '%s: ' "$name"
    "$prog" --data-dir "$build/bin" --replay "$here/$name.qrp" --verify
}

record stage1 "MENU102 Menu401" 6000 37 5000
record stage2 "MENU102 Menu402" 9000 41
record stage3 "MENU101 Menu403" 9000 29
record attack "Menu404" 9000 33
record gameover "MENU103 Menu401" 9000 0
