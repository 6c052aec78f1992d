#!/usr/bin/env bash
# Frame times at rest with a bakery at work while another process loads the disk with
# flushes (bench/frame_soak.cpp): wake-ups of the main loop over 16.7 ms and over 100 ms,
# and how many of them fell on an autosave's beat. 30 minutes unless told.
#   bench/frame_soak.sh [minutes] [build-dir]
# The temporary folder holds the data folder and the loader's files; it must be on a disk
# (not a tmpfs) for the flushes to cost anything.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
build=${2:-build}
cmake --build "$build" --target bench_frame_soak
echo "temporary folder: ${TMPDIR:-/tmp} ($(stat -f -c %T "${TMPDIR:-/tmp}"))"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
BAKEHOUSE_SOAK_MINUTES=$minutes xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_frame_soak" \
  --benchmark_counters_tabular=true
