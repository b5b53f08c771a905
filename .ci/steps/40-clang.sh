#!/usr/bin/env bash
# A distribution's other compiler: the whole tree, benchmarks too, built with clang in Release
# with warnings as errors, and the game logic's tests run.
set -euo pipefail
cmake -S . -B build-clang -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DQUILMARE_BENCHMARKS=ON -DQUILMARE_WERROR=ON
cmake --build build-clang -j"$(nproc)"
# The game's own logic once more as clang compiled it; the windows, sessions and real-window tests
# already ran on the README build and run again under the sanitizers, so they are not repeated here.
cd build-clang
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ./tests/quilmare_tests --gtest_brief=1
