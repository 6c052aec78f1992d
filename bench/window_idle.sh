#!/usr/bin/env bash
# Starts the real game window under Xvfb, leaves it idle on the game canvas for 30 s and
# reports the share of one core it used (over the whole 30 s and over the stretches in
# which nothing was drawn), the frames drawn, the main loop's wake-ups and its memory
# (private, its dirty part, RssAnon, resident).
#   bench/window_idle.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target bench_window_idle
# No sound card under Xvfb either; the game then plays silent, as on such a machine.
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_window_idle" --benchmark_counters_tabular=true
