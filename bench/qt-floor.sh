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

source "$here/own-xvfb.sh"
build_firstpaint "$out"
measure_on_own_xvfb 640x600 "$out"

declare -A paints memory
for _ in $(seq "$runs"); do
    for name in floor quilmare; do
        start_painted "${!name}"
        paints[$name]+="$paint "
        stop "$pid"
    done
done
for name in floor quilmare; do
    start_painted "${!name}"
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
