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

# What did not run, and why: the skip reasons of the results, the real plans' apart; and the end of
# what each failed test printed, again at the end, where a long run's log is read.
if [ -f "$results" ]; then
    plans=$(sed -n 's/^PRW_PLANS:PATH=//p' build/CMakeCache.txt)
    python3 - "$results" "$plans" <<'PY'
import collections, os, re, sys
import xml.etree.ElementTree as ET

results, plans = sys.argv[1], sys.argv[2]
reasons = collections.Counter()
for case in ET.parse(results).iter("testcase"):
    if case.get("status") != "notrun":
        continue
    out = case.findtext("system-out") or ""
    said = re.search(r": Skipped\n(.*)", out)  # a GoogleTest skip, else a script's last line
    lines = [line.strip() for line in out.splitlines() if line.strip()]
    reasons[said.group(1).strip() if said else (lines[-1] if lines else "no reason given")] += 1
no_plans = 0
if not os.path.isdir(plans):
    no_plans = sum(n for reason, n in reasons.items() if re.search(r"plan", reason, re.I))
    if no_plans:
        print(f"test.sh: {no_plans} tests that read real plans were skipped: no plans at {plans} "
              '(set PRW_PLANS to their folder; README, "Run the tests")')
for reason, n in sorted(reasons.items()):
    if not (no_plans and re.search(r"plan", reason, re.I)):
        print(f"test.sh: {n} skipped: {reason}")
for case in ET.parse(results).iter("testcase"):
    if case.get("status") != "fail":
        continue
    lines = (case.findtext("system-out") or "").splitlines()
    print(f"test.sh: {case.get('name')} failed; the last of what it printed:")
    for line in lines[-40:]:
        print(f"  {line}")
PY
fi
exit $status
