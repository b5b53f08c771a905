#!/usr/bin/env bash
# The floors are held by the linker (see src/Floors.txt and src/CMakeLists.txt), shown on a scratch
# copy of the tree: its render floor, linked alone with the floors below it, must build as it stands;
# then the score line (render/Hud.cpp) is made to reach up into the stage script of game/, and the
# same build must fail at the link, with the stage script the undefined reference. Unoptimised and
# only the floors that one needs, to be quick.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tree"
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$scratch/tree"

tree=$scratch/tree/src
target=$(awk '$2 == "render" {print $3 "_floor_check"}' "$tree/Floors.txt")
# The score line, or another file of render/ should it be named otherwise; the header of game/ that
# declares the stage script.
low=$tree/render/Hud.cpp
[ -f "$low" ] || low=$(ls "$tree"/render/*.cpp | head -1)
high=$(grep -l '^void StageScript(' "$tree"/game/*.h | head -1) || {
    echo "floors: no header of game/ declares StageScript; point the probe at the stage script" >&2
    exit 1
}
env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
    cmake -S "$scratch/tree" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DQUILMARE_BENCHMARKS=OFF -DQUILMARE_FLOOR_CHECK=ON >/dev/null
build() { cmake --build "$scratch/build" --target "$target" -j"$(nproc)" >"$scratch/log" 2>&1; }
if ! build; then
    cat "$scratch/log" >&2
    echo "floors: the unmodified tree's $target did not build" >&2
    exit 1
fi
echo "floors: the unmodified tree links $target"

cat >>"$low" <<EOF

#include "game/${high##*/}"

// Reaches up: the score line runs the stage script, three floors above it.
void ScoreLineRunsTheStageScript(GameState& g) { StageScript(g); }
EOF
if build; then
    echo "floors: a call from render/ up into game/ linked; the floors are not held" >&2
    exit 1
fi
if ! grep -q "FAILED: floors/$target" "$scratch/log" || ! grep -q "undefined reference to .StageScript" "$scratch/log"; then
    cat "$scratch/log" >&2
    echo "floors: the probe failed, but not at the link of $target on StageScript" >&2
    exit 1
fi
echo "floors: with render/${low##*/} reaching up into game/, the link fails as it should:"
grep -m1 -B1 "undefined reference" "$scratch/log"
