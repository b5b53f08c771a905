# Sourced by the measured runs in this folder: an X server of their own, so nothing of the
# caller's desktop is measured or disturbed.
#   start_own_xvfb WIDTHxHEIGHT   a black Xvfb screen on a display number nobody holds; its pid in
#                                 $xvfb, DISPLAY names it (set the EXIT trap that ends it next)
#   wait_for_own_xvfb             until the server answers (up to 10 s)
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
