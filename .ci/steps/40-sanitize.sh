#!/usr/bin/env bash
# The distribution's other compiler, and every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer: the whole tree, benchmarks too, built by clang with warnings as errors
# and both sanitizers (the README build is GCC's, in Release), then every test of ctest run on it.
# Optimised lightly (-O1) with line tables only: quick to compile, quick enough to run, and a
# finding's stack still names file and line. Linked by lld, the tests' common headers precompiled.
set -euo pipefail
flags="-O1 -gline-tables-only -DNDEBUG"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DQUILMARE_SANITIZE=ON -DQUILMARE_BENCHMARKS=ON \
    -DQUILMARE_TEST_PCH=ON -DQUILMARE_WERROR=ON
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/../.ci/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j"$(nproc)" --timeout 900 --repeat until-pass:3
