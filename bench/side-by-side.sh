#!/usr/bin/env bash
# Quilmare beside noiz2sa (the lightest free shooter Debian ships; another game), measured in one
# interleaved run on one Xvfb screen with the same environment for both (no sound card: SDL's
# dummy audio driver; no desktop session). For each program:
#   first paint   exec to the first coloured pixels on the screen (its title), median of RUNS starts
#   CPU           share of one core over SECONDS left on its title, then over SECONDS of paced play
#                 (Quilmare: Wait on, invincible, fire held; noiz2sa: fire held), and its main thread's;
#                 and the X server's over the same seconds (the drawing a program leaves to the server
#                 is work too: with the canvas enlarged by the server, that is where it is done)
#   memory        resident and private (Private_Clean + Private_Dirty) at the end of play, MB
#   threads       at the end of play
# Prints a Markdown table for bench/README.md; pictures of each program's title and play are left
# in OUT for a look. noiz2sa is installed from Debian when it is missing (as root, or with sudo).
#   bench/side-by-side.sh [build/bin/quilmare] [OUT]        SECONDS_EACH=60 RUNS=15 by default
set -euo pipefail
quilmare=$(realpath "${1:-build/bin/quilmare}")
out=${2:-$(mktemp -d)}
seconds=${SECONDS_EACH:-60}
runs=${RUNS:-15}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

if ! [ -x /usr/games/noiz2sa ]; then
    S=$([ "$(id -u)" -eq 0 ] || echo sudo)
    $S env DEBIAN_FRONTEND=noninteractive apt-get install -y noiz2sa >&2
fi
noiz2sa=/usr/games/noiz2sa

# Our own X server, a black screen.
source "$here/own-xvfb.sh"
build_firstpaint "$out"
measure_on_own_xvfb 640x600


declare -A paints
first_paints() {  # interleaved: one start of each program a round
    for _ in $(seq "$runs"); do
        start_painted "$quilmare"
        paints[quilmare]+="$paint "
        stop "$pid"
        start_painted "$noiz2sa"
        paints[noiz2sa]+="$paint "
        stop "$pid"
    done
}


declare -A figures
long_run() {  # NAME START_KEY FIRE_KEY COMMAND...
    local name=$1 startKey=$2 fireKey=$3
    shift 3
    start_painted "$@"
    sleep 3
    read -r idle idleMain idleServer < <(share "$pid" "$seconds")
    import -window root "$out/$name-title.png" 2>/dev/null || true
    # No window manager gives the focus: the program's own window is given it, and the pointer.
    xdotool mousemove 320 300
    local window
    window=$(xdotool search --pid "$pid" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
    # A second press in case the first only ended a credits screen.
    xdotool key "$startKey"
    sleep 1
    xdotool key "$startKey"
    sleep 2
    xdotool keydown "$fireKey"
    read -r play playMain playServer < <(share "$pid" "$seconds")
    local rss private threads
    rss=$(awk '/^Rss:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/smaps_rollup")
    private=$(awk '/^Private_(Clean|Dirty):/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$pid/smaps_rollup")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    import -window root "$out/$name-play.png" 2>/dev/null || true
    xdotool keyup "$fireKey"
    stop "$pid"
    figures[$name]="$idle $idleMain $play $playMain $rss $private $threads $idleServer $playServer"
}

first_paints
long_run quilmare space x "$quilmare" --invincible
long_run noiz2sa z z "$noiz2sa"

echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)," \
    "$(nproc) cores, Linux $(uname -r), load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "Xvfb 640x600x24, SDL_AUDIODRIVER=dummy, $seconds s each, first paint the median of $runs starts."
echo
echo "| figure | noiz2sa | Quilmare |"
echo "|---|---|---|"
q=(${figures[quilmare]})
n=(${figures[noiz2sa]})
echo "| exec → first painted title pixels | $(echo "${paints[noiz2sa]}" | median) ms | $(echo "${paints[quilmare]}" | median) ms |"
echo "| resident memory in play / private | ${n[4]} / ${n[5]} MB | ${q[4]} / ${q[5]} MB |"
echo "| CPU, title idle / paced play, % of one core | ${n[0]} / ${n[2]} | ${q[0]} / ${q[2]} |"
echo "| main thread CPU, title idle / paced play, % | ${n[1]} / ${n[3]} | ${q[1]} / ${q[3]} |"
echo "| X server's CPU meanwhile, title idle / paced play, % | ${n[7]} / ${n[8]} | ${q[7]} / ${q[8]} |"
echo "| threads in play | ${n[6]} | ${q[6]} |"
echo
echo "First paints, ms: Quilmare ${paints[quilmare]}; noiz2sa ${paints[noiz2sa]}"
