#!/usr/bin/env bash
# Kills a process that saves in a loop 2,000 times (or $1 times) at random moments, and
# reports what the saves on disk looked like after the kills: saves that did not read
# whole, progress older than before a kill, and temporary files left after the clean-up
# a start makes. All three must be zero. Not part of CI: it takes some minutes.
#   bench/save_kills.sh [kills]   (uses build/, as scripts/test builds it)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-2000}
report=$(mktemp --suffix=.xml)
trap 'rm -f "$report"' EXIT
cmake --build build --target test_state >/dev/null
status=0
BAKEHOUSE_KILLS=$kills build/tests/test_state --gtest_filter='SaveUnderKill.*' --gtest_output="xml:$report" >/dev/null || status=$?
for property in kills saves_survived killed_mid_write unreadable_saves older_progress leftover_temporary_files; do
  value=$(grep -o "name=\"$property\" value=\"[0-9]*\"" "$report" | head -1 | cut -d'"' -f4 || true)
  printf '%-26s %s\n' "$property" "${value:-?}"
done
exit $status
