#!/usr/bin/env bash
# The game's cost in a real window under Xvfb, with the floors it is measured against,
# side by side in one run (bench/window_idle.cpp, bench/tap_storm_window.py), and a table
# of the figures against their targets. Takes about six minutes.
#   bench/window_idle.sh [build-dir]
# SDL's disk driver, writing nowhere, stands in for a sound card, so the sound's cost is
# counted; unlike its dummy driver it opens the music's and the effects' devices side by
# side, as a real card does.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target bench_window_idle bakehouse
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
# One process for each, so none carries another's libraries, threads or memory.
runs=(GameAtRest GameAtRestMuted GameProducing FloorDrawnOnce FloorFullRedraw/10 FloorFullRedraw/60 FloorChangedRects)
for run in "${runs[@]}"; do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_window_idle" --benchmark_counters_tabular=true \
    --benchmark_filter="^BM_$run/" --benchmark_out="$out/${run//\//_}.json" --benchmark_out_format=json
done
python3 bench/tap_storm_window.py --json "$build" | tee "$out/storm.txt"
python3 - "$out" <<'PYTHON'
import json, sys
folder = sys.argv[1]
import glob
runs = {run["name"].split("/iterations")[0]: run
        for file in glob.glob(f"{folder}/*.json") for run in json.load(open(file))["benchmarks"]}
storm = json.loads(open(f"{folder}/storm.txt").read().strip().splitlines()[-1])
def get(name, counter):
    return runs.get(name, {}).get(counter, float("nan"))
floor = get("BM_FloorChangedRects", "cpu_%")
producing = get("BM_GameProducing", "cpu_%")
rows = [
    ("at rest, sound on: CPU % of a core", get("BM_GameAtRest", "cpu_%"), f"drawn once {get('BM_FloorDrawnOnce', 'cpu_%'):.2f}", "<= 0.3"),
    ("at rest, sound on: wake-ups/s", get("BM_GameAtRest", "wakes_per_s"), f"drawn once {get('BM_FloorDrawnOnce', 'wakes_per_s'):.1f}", "<= 15"),
    ("at rest, muted: CPU % of a core", get("BM_GameAtRestMuted", "cpu_%"), "", "<= 0.3"),
    ("at rest, muted: wake-ups/s", get("BM_GameAtRestMuted", "wakes_per_s"), "", "<= 15"),
    ("producing: CPU % of a core", producing, f"10 Hz full redraw {get('BM_FloorFullRedraw/10', 'cpu_%'):.2f}", "<= 1"),
    ("producing: times the changed-rectangles floor", producing / floor if floor > 0 else float("nan"), f"floor {floor:.3f}", "<= 8"),
    ("tap storm 20/s: CPU % of a core", storm["storm_cpu_percent"], f"60 fps full redraw {get('BM_FloorFullRedraw/60', 'cpu_%'):.1f}", "<= 25"),
    ("tap storm: frames a second", storm["storm_fps"], "", "60"),
    ("tap storm: frame work p99, ms", storm["storm_frame_p99_ms"], f"median {storm['storm_frame_median_ms']:.2f}", "<= 4"),
    ("private memory at rest, MB", get("BM_GameAtRestMuted", "private_MB"), f"drawn once {get('BM_FloorDrawnOnce', 'private_MB'):.1f}", "<= 20"),
    ("first frame after launch, s", get("BM_GameAtRestMuted", "first_frame_s"), "", "<= 0.25"),
]
print()
print(f"{'figure':<48} {'measured':>9}  {'baseline in this run':<28} target")
for name, value, baseline, target in rows:
    print(f"{name:<48} {value:>9.3f}  {baseline:<28} {target}")
PYTHON
