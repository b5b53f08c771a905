#!/usr/bin/env bash
# A measured run of the whole program's memory in play: the real program on its own Xvfb (no sound
# card: SDL's dummy audio driver), a game started, the ship invincible with fire held for SECONDS,
# then its mappings read from /proc. Prints resident and private (Private_Clean + Private_Dirty)
# memory against their budgets (36 MB and 20 MB), how much of it is anonymous, what the largest
# mappings are and whose they are (the heap, anonymous blocks, each library and font file), so a
# change can be seen where it lands. Exits 1 when a budget is missed.
#   bench/memory-in-play.sh [build/bin/quilmare]        SECONDS=20 by default
# Private memory depends on what else runs: a library page no other process maps counts as the
# program's own, so the figure reads lower when another Qt program runs beside it.
set -euo pipefail
quilmare=$(realpath "${1:-build/bin/quilmare}")
seconds=${SECONDS_IN_PLAY:-20}

source "$(dirname "$0")/own-xvfb.sh"
work=$(mktemp -d)
measure_on_own_xvfb 640x600 "$work"

"$quilmare" --invincible >/dev/null 2>&1 &
pid=$!
running=$pid
sleep 3
xdotool mousemove 320 300
window=$(xdotool search --pid "$pid" 2>/dev/null | tail -n 1 || true)
[ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
xdotool key space  # a second press in case the first only ended the credits screen
sleep 1
xdotool key space
sleep 2
xdotool keydown x
sleep "$seconds"
cp "/proc/$pid/smaps_rollup" "$work/rollup"
cp "/proc/$pid/smaps" "$work/smaps"
xdotool keyup x

python3 - "$work/rollup" "$work/smaps" "$seconds" <<'PY'
import collections, re, sys
rollup = {}
for line in open(sys.argv[1]):
    m = re.match(r"(\w+):\s+(\d+) kB", line)
    if m:
        rollup[m.group(1)] = int(m.group(2))
resident = rollup["Rss"] / 1024
private = (rollup["Private_Clean"] + rollup["Private_Dirty"]) / 1024
anonymous = rollup["Anonymous"] / 1024

# Resident kB of each owner: the heap, each anonymous mapping, each file.
owners = collections.defaultdict(lambda: [0, 0])  # name -> resident, private
name = None
for line in open(sys.argv[2]):
    if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
        fields = line.split(None, 5)
        name = fields[5].strip() if len(fields) > 5 else ""
        if not name:
            start, end = (int(x, 16) for x in fields[0].split("-"))
            name = "anonymous block of %d kB at %s" % ((end - start) // 1024, fields[0].split("-")[0])
    else:
        m = re.match(r"(Rss|Private_Clean|Private_Dirty):\s+(\d+) kB", line)
        if m:
            owners[name][0 if m.group(1) == "Rss" else 1] += int(m.group(2))

print("in play after %s s: resident %.1f MB (budget 36), private %.1f MB (budget 20), anonymous %.1f MB"
      % (sys.argv[3], resident, private, anonymous))
print("largest: resident / private kB")
for owner, (rss, own) in sorted(owners.items(), key=lambda kv: -kv[1][0])[:16]:
    print("  %6d %6d  %s" % (rss, own, owner))
sys.exit(1 if resident > 36 or private > 20 else 0)
PY
