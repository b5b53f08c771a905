#!/usr/bin/env bash
# Every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cmake -S . -B build-sanitize -G Ninja -DQUILMARE_SANITIZE=ON -DQUILMARE_BENCHMARKS=OFF
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/../.ci/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j"$(nproc)" --timeout 900 --repeat until-pass:3
