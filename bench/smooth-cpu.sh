#!/usr/bin/env bash
# Smooth motion's cost in paced play: Quilmare played as bench/side-by-side.sh plays it (Wait on,
# invincible, fire held, on an X server of its own) with the option off and on, taken in turn, each
# run SECONDS long; the process's, its main thread's and the X server's share of one core, and its
# threads.
#   bench/smooth-cpu.sh [build/bin/quilmare]        SECONDS_EACH=30 RUNS=3 by default
set -euo pipefail
quilmare=$(realpath "${1:-build/bin/quilmare}")
seconds=${SECONDS_EACH:-30}
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)

source "$here/own-xvfb.sh"
build_firstpaint "$out"
measure_on_own_xvfb 640x600 "$out"

play() {  # LABEL ARGS...
    local label=$1
    shift
    start_painted "$quilmare" --invincible "$@"
    sleep 3
    xdotool mousemove 320 300
    local window
    window=$(xdotool search --pid "$pid" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key space
    sleep 1
    xdotool key space
    sleep 2
    xdotool keydown x
    read -r cpu main server < <(share "$pid" "$seconds")
    local threads
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    xdotool keyup x
    stop "$pid"
    echo "$label $cpu $main $server $threads"
}

echo "| run | smooth motion | CPU % | main thread % | X server % | threads |"
echo "|---|---|---|---|---|---|"
for run in $(seq "$runs"); do
    for mode in off on; do
        if [ "$mode" = on ]; then set -- --smooth; else set --; fi
        read -r label cpu main server threads < <(play "$mode" "$@")
        echo "| $run | $label | $cpu | $main | $server | $threads |"
    done
done
