#!/usr/bin/env bash
# Runs the program on the example plan. Usage: examples/run.sh [road]
#   road: build-custom (default), wizard, refresh, export, copy-to-powerpoint, open-presentation,
#         task-list-file, data-graphs (the settings files in examples/settings/)
# The settings file is copied into a working folder ($WORK_DIR, default work/ in the repository's
# folder, which git ignores) and the program runs there, so the repository itself stays as it was.
# The chart of a build is kept as chart.dya with chart.pdf beside it in that folder.
# It runs unattended (DRAYLINE_DESKTOP=scripted) unless DRAYLINE_DESKTOP is set:
# DRAYLINE_DESKTOP=qt examples/run.sh wizard opens the wizard's windows on the example plan.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
road="${1:-build-custom}"
build="${BUILD_DIR:-$repo/build}"
work="${WORK_DIR:-$repo/work}"
settings="$repo/examples/settings/$road.json"
program="$build/src/app/projectrelaywizard"

[ -f "$settings" ] || { echo "run.sh: no settings file for the road \"$road\" ($settings)" >&2; exit 2; }
[ -x "$program" ] || { echo "run.sh: $program is not built yet; run ./setup.sh first" >&2; exit 2; }

mkdir -p "$work"
sed -e "s|@SYSFOLDER@|$build/resources/drayline/|g" -e "s|@EXAMPLES@|$repo/examples|g" \
    "$settings" > "$work/zozuve.json"

cd "$work"
status=0
DRAYLINE_SETTINGS="$work/zozuve.json" DRAYLINE_OUTPUT="$work/chart.dya" DRAYLINE_DOCUMENTS="$work" DRAYLINE_DESKTOP="${DRAYLINE_DESKTOP:-scripted}" "$program" || status=$?
echo "run.sh: the program ended with exit code $status; its files are in $work" >&2
exit $status
