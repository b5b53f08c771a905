#!/usr/bin/env bash
# The floors of src/ (src/Floors.txt): prints the folder-level include graph; fails on an include
# cycle or an include from a floor not below, on a README drawing of the floors that is not the
# list's, on a menu control name outside the menu table (platform/Menu.h and Menu.cpp), and on a
# bare stage command number outside core/Vocabulary.h (see .ci/layers.py).
set -euo pipefail
python3 .ci/layers.py src
