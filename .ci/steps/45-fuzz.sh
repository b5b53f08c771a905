#!/usr/bin/env bash
# The parsers' fuzzers: every fuzz/<Name>Fuzz.cpp built by clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (the game's libraries made for them), and run for 30 seconds each
# (QUILMARE_FUZZ_SECONDS), two at a time, from its seeds in fuzz/corpus/<Name>/ and, for the binary
# kinds, the files the build in build/ made. Any finding fails the step; it is kept in
# build-fuzz/findings/ to be replayed with `build-fuzz/fuzz/<Name>Fuzz FILE`.
set -euo pipefail
seconds=${QUILMARE_FUZZ_SECONDS:-30}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILMARE_FUZZ=ON -DQUILMARE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target quilmare_fuzzers -j"$(nproc)"

rm -rf build-fuzz/work build-fuzz/built-seeds build-fuzz/findings
mkdir -p build-fuzz/work build-fuzz/built-seeds build-fuzz/findings
# What the build made of each binary kind is a seed of it too.
seed() {  # seed NAME FILE...
    mkdir -p "build-fuzz/built-seeds/$1"
    shift_name=$1
    shift
    for f in "$@"; do [ -f "$f" ] && cp "$f" "build-fuzz/built-seeds/$shift_name/"; done
    return 0
}
seed Tables build/bin/*.DAT
seed Picture build/bin/res/*.bmp
seed Midi build/bin/*.mid build/bin/*.Mid
seed Wave build/bin/*.wav
seed TableText content/tables/*.txt content/art/sprites.txt
seed Staff content/Staff.txt
seed Replay tests/replays/*.qrp

run() {
    name=$1
    mkdir -p "build-fuzz/work/$name"
    dirs=("build-fuzz/work/$name" "fuzz/corpus/$name")
    [ -d "build-fuzz/built-seeds/$name" ] && dirs+=("build-fuzz/built-seeds/$name")
    if "build-fuzz/fuzz/${name}Fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="build-fuzz/findings/$name-" -print_final_stats=1 "${dirs[@]}" \
        >"build-fuzz/findings/$name.log" 2>&1; then
        echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$name.log" \
            | grep -o '[0-9]*$') runs, no finding"
    else
        echo "fuzz $name: FINDING" >&2
        tail -40 "build-fuzz/findings/$name.log" >&2
        return 1
    fi
}
export -f run
export seconds
ls fuzz/*Fuzz.cpp | sed 's|fuzz/\(.*\)Fuzz.cpp|\1|' | xargs -P 2 -I{} bash -c 'run {}'
