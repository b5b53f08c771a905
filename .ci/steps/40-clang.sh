#!/usr/bin/env bash
# A distribution's other compiler: the whole tree, benchmarks too, built with clang in Release
# with warnings as errors, and its tests run.
set -euo pipefail
cmake -S . -B build-clang -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DQUILMARE_BENCHMARKS=ON -DQUILMARE_WERROR=ON
cmake --build build-clang -j"$(nproc)"
cd build-clang
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)"
