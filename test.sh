#!/usr/bin/env bash
# Builds the tests and benchmarks in build/ (after ./setup.sh) and runs the whole suite with CTest.
# Usage: ./test.sh [-j N]; without -j the build takes CMAKE_BUILD_PARALLEL_LEVEL (else every core)
# and CTest CTEST_PARALLEL_LEVEL (else every core).
# The tests that read real plans take them from PRW_PLANS at configure time (default ../shared/plans
# beside the repository) and skip without them; the end of the run says how many did.
set -euo pipefail
cd "$(dirname "$0")"

jobs=()
case "${1:-}" in
    -j) jobs=(-j "${2:?test.sh: -j needs a number}") ;;
    -j*) jobs=("$1") ;;
    "") ;;
    *) echo "test.sh: usage: ./test.sh [-j N]" >&2; exit 2 ;;
esac
[ -f build/CMakeCache.txt ] || { echo "test.sh: build/ is not configured; run ./setup.sh first" >&2; exit 2; }

# A changed PRW_PLANS reaches the tests through a new configure.
if [ -n "${PRW_PLANS:-}" ]; then cmake -S . -B build -DPRW_PLANS="$PRW_PLANS" >/dev/null; fi
cmake --build build "${jobs[@]}"

tests_jobs=("${jobs[@]}")
[ ${#tests_jobs[@]} -gt 0 ] || tests_jobs=(-j "${CTEST_PARALLEL_LEVEL:-$(nproc)}")
results=build/test-results.xml
status=0
ctest --test-dir build --output-on-failure "${tests_jobs[@]}" --output-junit "$PWD/$results" || status=$?

plans=$(sed -n 's/^PRW_PLANS:PATH=//p' build/CMakeCache.txt)
if [ -f "$results" ] && [ ! -d "$plans" ]; then
    skipped=$(grep -c 'no real plans at' "$results" || true)
    echo "test.sh: $skipped tests that read real plans were skipped: no plans at $plans" \
         "(set PRW_PLANS to their folder; README, \"Run the tests\")"
fi
exit $status
