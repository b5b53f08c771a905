#!/usr/bin/env bash
# A measured run: the real program playing stage 1 with its music (offscreen; SDL's dummy audio
# driver, or the machine's own with SDL_AUDIODRIVER set), the threads it has in play, and the share
# of one core its audio thread (the synthesiser and the effects' mix) takes over 15 seconds.
# Budgets: at most 8 threads; the audio thread under 1% of a core.
#   bench/music-in-play.sh [build/bin]
set -euo pipefail
dir=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
printf '5 tap Space\n1000000 quit\n' >"$work/script.txt"
(cd "$work" && exec env QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    "$dir/quilmare" --script "$work/script.txt" >/dev/null 2>&1) &
pid=$!
sleep 3  # the game has begun and its piece is playing
ticks() { # CPU clock ticks of the audio thread
    for t in /proc/"$pid"/task/*; do
        if grep -q '^SDLAudio' "$t/comm"; then awk '{ print $14 + $15 }' "$t/stat"; return; fi
    done
    echo 0
}
threads=$(awk '/^Threads:/ { print $2 }' /proc/"$pid"/status)
names=$(cat /proc/"$pid"/task/*/comm | sort | uniq -c | awk '{ printf "%s%s x%d", sep, $2, $1; sep = ", " }')
seconds=15
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v n="$threads" -v names="$names" -v a="$before" -v b="$after" -v hz="$hz" -v t="$seconds" 'BEGIN {
    share = (b - a) / hz / t * 100
    printf "in play: %d threads (%s); audio thread %.2f%% of one core over %d s (budgets: 8 threads, 1%%)\n",
        n, names, share, t
    exit (n > 8 || share >= 1)
}'
