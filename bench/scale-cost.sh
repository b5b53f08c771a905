#!/usr/bin/env bash
# What showing the canvas enlarged costs: the real program in paced play (Wait on, invincible, fire
# held) on its own Xvfb, at --scale 1 and at --scale 4 in turn, RUNS rounds (the order of the two
# swapped every round), SECONDS of play each. For each run it takes the game process's share of one
# core and the X server's share over the same seconds, as CPU time (user + system), not wall time.
#
# The X server's figure is Xvfb's own: Xvfb has no GPU, so whatever enlarging the server is asked
# to do it does on the CPU. On a desktop (Xorg or Xwayland with glamor) that part runs on the GPU.
#
# Then, when the benchmark program is built beside it (build/bench/quilmare_bench, or BENCH=...),
# BM_ShowOneFrame on the same Xvfb: one frame shown through the X server, our CPU time and the wall
# time with the server's part.
#
# Prints a Markdown table for bench/README.md; a picture of each run's play is left in OUT.
#   bench/scale-cost.sh [build/bin/quilmare] [OUT]        SECONDS_EACH=30 RUNS=5 by default
set -euo pipefail
quilmare=$(realpath "${1:-build/bin/quilmare}")
out=${2:-$(mktemp -d)}
seconds=${SECONDS_EACH:-30}
runs=${RUNS:-5}
bench=${BENCH:-$(dirname "$quilmare")/../bench/quilmare_bench}
mkdir -p "$out"
# The runs play from a copy of the program's folder (--data-dir), so display choices left in a
# quilmare.conf there (fullscreen, say) do not change them, and nothing of the user's is read or written.
home=$(mktemp -d)
mkdir "$home/data"
find "$(dirname "$quilmare")" -mindepth 1 -maxdepth 1 ! -name quilmare ! -name quilmare.conf -exec cp -r {} "$home/data/" \;

# Our own X server: a screen that holds the window at 4x, black.
source "$(dirname "$0")/own-xvfb.sh"
measure_on_own_xvfb 1400x2000 "$home"
export QT_QPA_PLATFORM=xcb HOME="$home" XDG_CONFIG_HOME="$home/.config"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "$1"; }  # user + system time of a /proc stat file

# play SCALE: one run; the game's and the server's share of one core, in %, in $g and $x.
play() {
    local scale=$1 pid window g0 x0 g1 x1
    "$quilmare" --data-dir "$home/data" --scale "$scale" --invincible >/dev/null 2>&1 &
    pid=$!
    running=$pid
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "quilmare --scale $scale showed no window" >&2; exit 1; }
    sleep 2
    # No window manager gives the focus: the window is given it, and the pointer over the canvas.
    xdotool mousemove 600 900
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key space
    sleep 1
    xdotool key space
    sleep 2
    xdotool keydown x
    g0=$(cpu_ticks "/proc/$pid/stat")
    x0=$(cpu_ticks "/proc/$xvfb/stat")
    sleep "$seconds"
    g1=$(cpu_ticks "/proc/$pid/stat")
    x1=$(cpu_ticks "/proc/$xvfb/stat")
    import -window root "$out/play-$scale-$round.png" 2>/dev/null || true
    xdotool keyup x
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    running=""
    g=$(awk -v a="$g0" -v b="$g1" -v t="$ticks" -v s="$seconds" 'BEGIN {printf "%.2f", (b - a) / t / s * 100}')
    x=$(awk -v a="$x0" -v b="$x1" -v t="$ticks" -v s="$seconds" 'BEGIN {printf "%.2f", (b - a) / t / s * 100}')
}

declare -A game server
for round in $(seq "$runs"); do
    order="1 4"
    [ $((round % 2)) -eq 0 ] && order="4 1"
    for scale in $order; do
        play "$scale"
        game[$scale]+="$g "
        server[$scale]+="$x "
        echo "round $round, --scale $scale: game $g%, X server $x%" >&2
    done
done

mean() { tr ' ' '\n' | grep -v '^$' | awk '{s += $1} END {printf "%.2f", s / NR}'; }

echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)," \
    "$(nproc) cores, Linux $(uname -r), load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "Xvfb 1400x2000x24, SDL_AUDIODRIVER=dummy, $runs rounds of $seconds s of paced play at each factor, interleaved."
echo
echo "| % of one core in paced play | --scale 1 | --scale 4 | 4x − 1x |"
echo "|---|---|---|---|"
for who in game server; do
    declare -n runsOf=$who
    m1=$(echo "${runsOf[1]}" | median)
    m4=$(echo "${runsOf[4]}" | median)
    label="the game's process"
    [ "$who" = server ] && label="the X server (Xvfb: on the CPU)"
    echo "| $label, median | $m1 | $m4 | $(awk -v a="$m1" -v b="$m4" 'BEGIN {printf "%+.2f", b - a}') |"
    echo "| $label, mean | $(echo "${runsOf[1]}" | mean) | $(echo "${runsOf[4]}" | mean) |" \
        "$(awk -v a="$(echo "${runsOf[1]}" | mean)" -v b="$(echo "${runsOf[4]}" | mean)" 'BEGIN {printf "%+.2f", b - a}') |"
    unset -n runsOf
done
echo
echo "Each run, game / server, %: 1x: ${game[1]}/ ${server[1]}; 4x: ${game[4]}/ ${server[4]}"
if [ -x "$bench" ]; then
    echo
    echo "BM_ShowOneFrame on the same Xvfb (QT_QPA_PLATFORM=xcb):"
    echo
    echo '```'
    "$bench" --benchmark_filter=ShowOneFrame --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 |
        grep -E '^(Benchmark|BM_ShowOneFrame.*_median)'
    echo '```'
fi
