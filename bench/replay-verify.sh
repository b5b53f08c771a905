#!/bin/sh
# Measures verifying a replay of a ten-minute game: records a whole normal game (three stages, the
# ending) played invincible by a sweeping player on the virtual clock, then times --verify on it
# three times. Budget: under one second for about 15,000 frames.
#
#     bench/replay-verify.sh build
set -eu
build=$(cd "${1:-build}" && pwd)
prog="$build/bin/quilmare"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
cp -r "$build/bin/." "$work/dir"
rm -f "$work/dir/quilmare" "$work/dir/Scores.DAT"
{
    echo "5 tap Space"
    echo "7 down X"
    t=8
    right=1
    while [ "$t" -lt 19000 ]; do
        if [ "$right" -eq 1 ]; then echo "$t up Left"; echo "$t down Right"; right=0
        else echo "$t up Right"; echo "$t down Left"; right=1; fi
        t=$((t + 37))
    done
    t=12000
    while [ "$t" -lt 19000 ]; do echo "$t tap Space"; t=$((t + 400)); done  # leaves the ending
    echo "19001 quit"
} | sort -n -s -k1,1 >"$work/long.txt"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$prog" --data-dir "$work/dir" --virtual-clock --seed 3 --invincible \
    --script "$work/long.txt" --record "$work/long.qrp" >/dev/null 2>&1
echo "replay of $(wc -c <"$work/long.qrp") bytes"
for run in 1 2 3; do
    start=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prog" --data-dir "$work/dir" --replay "$work/long.qrp" --verify
    end=$(date +%s%N)
    echo "verified in $(((end - start) / 1000000)) ms"
done
