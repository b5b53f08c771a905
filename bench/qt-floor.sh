#!/usr/bin/env bash
# The toolkit's floor beside the game: bench/floor/QtFloor.cpp (the game's window, menu bar and all,
# with nothing behind it) and Quilmare, on one Xvfb screen, in one interleaved run. For each:
#   first paint   exec to the first coloured pixels on the screen, median of RUNS starts in turn
#   memory        resident and private (Private_Clean + Private_Dirty) after SECONDS left alone,
#                 each program on its own (a library page another process maps is not private)
# Prints a Markdown table for bench/README.md.
#   bench/qt-floor.sh [build/bin/quilmare] [build/bench/quilmare_qt_floor]    RUNS=15 SECONDS_EACH=10
set -euo pipefail
quilmare=$(realpath "${1:-build/bin/quilmare}")
floor=$(realpath "${2:-build/bench/quilmare_qt_floor}")
runs=${RUNS:-15}
seconds=${SECONDS_EACH:-10}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)

cc -O2 -Wall -o "$out/firstpaint" "$here/firstpaint.c" -lX11 -lXext

source "$here/own-xvfb.sh"
start_own_xvfb 640x600
running=""
cleanup() {
    [ -n "$running" ] && kill "$running" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
unset DBUS_SESSION_BUS_ADDRESS
wait_for_own_xvfb

stop() {
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
    running=""
}
start() {  # COMMAND...: its first paint in ms in $paint, its pid in $pid
    local result
    result=$("$out/firstpaint" 15000 "$@")
    pid=${result#* }
    paint=${result% *}
    running=$pid
}
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

declare -A paints memory
for _ in $(seq "$runs"); do
    for name in floor quilmare; do
        start "${!name}"
        paints[$name]+="$paint "
        stop "$pid"
    done
done
for name in floor quilmare; do
    start "${!name}"
    sleep "$seconds"
    memory[$name]=$(awk '/^Rss:/ {r = $2} /^Private_(Clean|Dirty):/ {p += $2} END {printf "%.1f / %.1f", r / 1024, p / 1024}' \
        "/proc/$pid/smaps_rollup")
    stop "$pid"
done

echo "Measured $(date -u '+%Y-%m-%d %H:%M') UTC on $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg); Xvfb 640x600x24, first paint the median of $runs starts," \
    "memory after $seconds s left alone."
echo
echo "| figure | Qt 6 window alone | Quilmare |"
echo "|---|---|---|"
echo "| exec → first coloured pixels | $(median <<<"${paints[floor]}") ms | $(median <<<"${paints[quilmare]}") ms |"
echo "| resident / private memory | ${memory[floor]} MB | ${memory[quilmare]} MB |"
echo
echo "First paints, ms: Qt 6 window alone ${paints[floor]}; Quilmare ${paints[quilmare]}"
