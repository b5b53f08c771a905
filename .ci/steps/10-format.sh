#!/usr/bin/env bash
# Every C++ file of ours is laid out as .clang-format says.
set -euo pipefail
bad=$(git ls-files '*.cpp' '*.h' | while read -r f; do
    clang-format --dry-run "$f" 2>&1 | grep -q . && echo "$f"
done || true)
if [ -n "$bad" ]; then
    echo "format: these files differ from .clang-format (run clang-format -i on them):" >&2
    echo "$bad" >&2
    exit 1
fi
