#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/, with the sanitizers) and runs each
# for 30 minutes (or $1 seconds), its corpus seeded from the files kept under tests/data:
# the streams for the save targets (save texts are made of them too), settings files for
# settings.ini, folder listings for the conflict names. Inputs that fail are kept under
# tests/data/nrbf/crashers/. Not part of CI.
# $JOBS (default: every core) bounds the build.
#   bench/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
CC=clang CXX=clang++ cmake -G Ninja -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAKEHOUSE_FUZZ=ON >/dev/null
targets=(nrbf_read save_codec save_text dropped_file settings_ini conflict_names)
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  if [ "$target" = settings_ini ]; then
    find tests/data -name '*.ini' -exec cp -n {} "$corpus/" \;
  elif [ "$target" = conflict_names ]; then
    cp -n tests/data/conflict-names/* "$corpus/"
  else
    find tests/data -name '*.nrbf' -exec cp -n {} "$corpus/" \;
  fi
  log=build-fuzz/$target.log
  echo "fuzz_$target: ${seconds} s, seeded with $(ls "$corpus" | wc -l) inputs"
  if build-fuzz/fuzz/fuzz_$target "$corpus" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=tests/data/nrbf/crashers/ >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" | sed 's/^/  /'
    echo "  clean"
  else
    status=1
    echo "  FAILED: see $log and tests/data/nrbf/crashers/"
    tail -20 "$log"
  fi
done
exit $status
