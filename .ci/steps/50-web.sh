#!/usr/bin/env bash
# The game in a web page: emscripten, node and Debian's chromium installed, the web build made from
# the README build's game files (build/bin), then its tests under node's test runner: the replay
# verifier against the desktop's, and the page driven in headless Chromium.
set -euo pipefail
# A machine whose node comes from elsewhere keeps it: that node ships its own npm, and Debian's npm
# would conflict with it.
packages=(emscripten chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
apt-get install -y -qq "${packages[@]}" >/dev/null
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DQUILMARE_GAME_FILES=build/bin >/dev/null
cmake --build build-web -j"$(nproc)"
node --test tests/web/*.test.mjs
