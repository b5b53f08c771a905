#!/usr/bin/env bash
# The benchmarks, each run briefly (no figure is held to a time here; bench/README.md keeps the
# measured figures). A benchmark that reports an error fails the step: a frame of play that
# allocates, a kept replay that no longer verifies.
set -euo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
SDL_AUDIODRIVER=dummy build/bench/quilmare_bench --benchmark_min_time=0.01 \
    --benchmark_out="$out" --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
failed = [r["name"] + ": " + r.get("error_message", "") for r in runs if r.get("error_occurred")]
for f in failed:
    print("benchmark failed:", f, file=sys.stderr)
sys.exit(1 if failed or not runs else 0)
PY
