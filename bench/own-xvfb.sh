# Sourced by the measured runs in this folder: an X server of their own, so nothing of the
# caller's desktop is measured or disturbed, and what every such run sets up around it.
#   start_own_xvfb WIDTHxHEIGHT   a black Xvfb screen on a display number nobody holds; its pid in
#                                 $xvfb, DISPLAY names it (set the EXIT trap that ends it next)
#   wait_for_own_xvfb             until the server answers (up to 10 s)
#   measure_on_own_xvfb WIDTHxHEIGHT [DIR...]
#                                 both, with SDL's dummy audio driver and no session bus, and an
#                                 EXIT trap that ends the program in $running (when set) and the
#                                 server, and removes the DIRs
#   stop PID                      ends a program and waits until it is gone
#   start_painted COMMAND...      starts it through $firstpaint (firstpaint.c, built by
#                                 build_firstpaint DIR): its first paint in ms in $paint, its pid in
#                                 $pid and $running
#   median                        the median of the numbers on standard input
#   share PID SECONDS             the process's, its main thread's and the X server's share of
#                                 one core over SECONDS, in %
start_own_xvfb() {
    local display=90
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 "${1}x24" -br -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$display"
}

wait_for_own_xvfb() {
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

measure_on_own_xvfb() {
    start_own_xvfb "$1"
    shift
    running=""
    own_xvfb_leftovers=("$@")
    trap end_own_xvfb EXIT
    export SDL_AUDIODRIVER=dummy
    unset DBUS_SESSION_BUS_ADDRESS
    wait_for_own_xvfb
}

end_own_xvfb() {
    [ -n "$running" ] && kill "$running" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    [ ${#own_xvfb_leftovers[@]} -eq 0 ] || rm -rf "${own_xvfb_leftovers[@]}"
}

stop() {
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
    running=""
}

build_firstpaint() {
    firstpaint=$1/firstpaint
    cc -O2 -Wall -o "$firstpaint" "$(dirname "${BASH_SOURCE[0]}")/firstpaint.c" -lX11 -lXext
}

start_painted() {
    local result
    result=$("$firstpaint" 15000 "$@")
    pid=${result#* }
    paint=${result% *}
    running=$pid
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

own_xvfb_ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "$1"; }  # user + system time of a /proc stat file

# share PID SECONDS: prints the process's, its main thread's and the X server's share of one core,
# in %.
share() {
    local p0 m0 x0 p1 m1 x1
    p0=$(cpu_ticks "/proc/$1/stat")
    m0=$(cpu_ticks "/proc/$1/task/$1/stat")
    x0=$(cpu_ticks "/proc/$xvfb/stat")
    sleep "$2"
    p1=$(cpu_ticks "/proc/$1/stat")
    m1=$(cpu_ticks "/proc/$1/task/$1/stat")
    x1=$(cpu_ticks "/proc/$xvfb/stat")
    awk -v a="$p0" -v b="$p1" -v c="$m0" -v d="$m1" -v e="$x0" -v f="$x1" -v t="$own_xvfb_ticks" -v s="$2" \
        'BEGIN {printf "%.2f %.2f %.2f\n", (b - a) / t / s * 100, (d - c) / t / s * 100, (f - e) / t / s * 100}'
}
