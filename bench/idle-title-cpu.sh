#!/usr/bin/env bash
# A measured run: the real program left alone on its title screen (offscreen, no sound card) for
# 24 seconds, two title-and-credits cycles, and the share of one core it used. The budget is 5%.
#   bench/idle-title-cpu.sh [build/bin]
set -euo pipefail
dir=${1:-build/bin}
seconds=24
report=$(mktemp)
env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -o "$report" -f "%U %S" \
    timeout -s INT "$seconds" "$dir/quilmare" >/dev/null 2>&1 || true
read -r user sys < <(tail -n 1 "$report")
rm -f "$report"
awk -v u="$user" -v s="$sys" -v t="$seconds" 'BEGIN {
    share = (u + s) / t * 100
    printf "idle title and credits: %.2f s of CPU in %d s, %.1f%% of one core (budget 5%%)\n", u + s, t, share
    exit share > 5
}'
