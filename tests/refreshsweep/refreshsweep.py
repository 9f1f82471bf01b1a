#!/usr/bin/env python3
"""Refreshes a chart of every type against its changed plan and compares it with a chart built
fresh on that plan.

For each type of `drayline types --all`: `drayline new PLAN` builds the chart, `drayline refresh`
refreshes a copy of it against a changed copy of the plan (every third finish a day later, two
tasks at 60 %, a started task set back to 0 % so that it is late), and `drayline new CHANGED`
builds the chart fresh. The refreshed and the fresh chart are compared: the cell texts of each
line, the percent complete of each line, the days and texts of the symbols, the stoplight each
stoplight cell shows, and the line count. A refresh keeps some things on purpose (the README's
refresh section says which); those differences are listed below, type by type, and any other
difference fails the check.

Checking, as CTest runs it (one shard of the types on one plan):

    tests/refreshsweep/refreshsweep.py --build build --plan examples/office-move.xml --shard 1/2

`--show` prints every difference of the chosen types without judging them; `--types a,b` picks
types; `--keep DIR` keeps each type's three charts. `--set KEY=VALUE` passes a key to the refresh:
the differences listed as undone by it must then not show, and without `--types` only the types
that have such differences are checked (with `--finishes-only`, a changed plan whose percents
stay, `--set RefreshPC=0 --set RefreshSymbolText=0` gives a refresh equal to a fresh build).
`--window` compares the charts' first and last days too.
"""
import argparse
import concurrent.futures
import datetime
import json
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "sweep"))
import sweep  # noqa: E402  (the sweep's run environment and its list of types)

# What a refresh keeps on purpose, by type: the kinds of difference from a fresh build that may
# show (`differences` names them), each with why and the refresh key that, when given, makes it go
# away (None: none does).
NAME_LABELS = ("a finish symbol tagged with the task's name takes the name as its text; the build leaves "
               "it blank", "RefreshSymbolText=0")
PERCENT_NONE = ("every line with symbols takes its task's percent complete, also where the build gives none; "
                "on a roll-up line the summary's percent fills its children's symbols", "RefreshPC=0")
DRAWN_AS_BUILT = ("a task's symbols stay as the build drew them: a fresh build draws a task whose start and "
                  "finish now fall on other days otherwise", None)
TEXTS_IN_PLACE = ("a symbol's text stays in the slot the build gave it", None)
LINES_AS_BUILT = ("the lines stay as built: a task that started stays on the chart", None)
PROGRESS_GONE = ("a task's own line shows 0 % once its task has gone back to no progress; a build of a task not "
                 "begun gives the line none", "RefreshPC=0")

FINISH_FAMILY = {"percents where the build gives none": PERCENT_NONE, "symbol texts": NAME_LABELS}
PERCENTS_ONLY = {"percents where the build gives none": PERCENT_NONE}

KEPT = {
    **{key: FINISH_FAMILY for key in ("finishdates", "finishdates+cost", "finishdatesplusstatus",
                                      "finishdatesrolledup", "projectreport")},
    **{key: PERCENTS_ONLY for key in ("roadmap", "roadmapwithindicators", "finishvariance2", "datecomparison",
                                      "datecomparison1", "zerodurationtasks", "colorcodedrollup1",
                                      "colorcodedrollup2", "colorcodedrollup3", "combination",
                                      "compactsequentialtasks", "condensedfinishdates")},
    "presentationtimeline": {**PERCENTS_ONLY, "symbols drawn otherwise": DRAWN_AS_BUILT,
                             "symbol text positions": TEXTS_IN_PLACE},
    "spacesaver": {**PERCENTS_ONLY, "symbols drawn otherwise": DRAWN_AS_BUILT},
    "compactgantt": {"percents where the build gives none": PROGRESS_GONE, "symbols drawn otherwise": DRAWN_AS_BUILT},
    "unstartedtasks": {"lines": LINES_AS_BUILT, "symbols drawn otherwise": LINES_AS_BUILT},
}

# Differences a refresh should not show, worked on apart, by type ({kind: (why, None)}): each goes
# when its refresh is mended. None now.
PENDING = {}


def allowed(key, refresh_keys):
    """The kinds of difference the type may show when refreshed with these keys."""
    kinds = {}
    for table in (KEPT, PENDING):
        for kind, (why, undone_by) in table.get(key, {}).items():
            if undone_by is None or undone_by not in refresh_keys:
                kinds[kind] = why
    return kinds


def clean_environment(home):
    """A run sees no settings, documents folder or desktop of the person running the tests, and no
    dialog waits for a click."""
    return {**sweep.clean_environment(home), "DRAYLINE_DOCUMENTS": str(home), "DRAYLINE_DESKTOP": "scripted"}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def child(element, name):
    for c in element:
        if local(c.tag) == name:
            return c
    return None


def changed_plan(plan, out, percents=True):
    """The plan with every third finish a day later and, unless told otherwise, two tasks at 60 %
    and one started task at 0 %."""
    text = Path(plan).read_text(encoding="utf-8")
    match = re.search(r'xmlns="([^"]+)"', text)
    if match:
        ET.register_namespace("", match.group(1))
    tree = ET.ElementTree(ET.fromstring(text.encode("utf-8")))
    root = tree.getroot()
    tasks_node = child(root, "Tasks")
    tasks = [t for t in tasks_node if local(t.tag) == "Task"] if tasks_node is not None else []
    status = child(root, "StatusDate")
    current = child(root, "CurrentDate")
    when = (status if status is not None and (status.text or "").strip() else current)
    status_day = when.text.strip()[:19] if when is not None and when.text else None
    n = 0
    plain = []
    for task in tasks:
        uid = child(task, "UID")
        finish = child(task, "Finish")
        if uid is None or uid.text == "0" or finish is None or not (finish.text or "").strip():
            continue
        n += 1
        if n % 3 == 0:
            moved = datetime.datetime.fromisoformat(finish.text.strip()[:19]) + datetime.timedelta(days=1)
            finish.text = moved.strftime("%Y-%m-%dT%H:%M:%S")
        summary = child(task, "Summary")
        if summary is None or summary.text != "1":
            plain.append(task)

    def set_percent(task, value):
        percent = child(task, "PercentComplete")
        if percent is None:
            percent = ET.SubElement(task, (task.tag.rsplit("}", 1)[0] + "}" if "}" in task.tag else "") +
                                    "PercentComplete")
        percent.text = str(value)

    for task in plain[1:2] + plain[4:5] if percents else []:
        set_percent(task, 60)
    # A task started before the status date that shows no progress is late.
    for task in plain[2:4] + plain[5:] if percents else []:
        start = child(task, "Start")
        if start is not None and status_day and start.text and start.text.strip()[:19] < status_day:
            set_percent(task, 0)
            break
    tree.write(out, encoding="utf-8", xml_declaration=True)


def run(command, folder):
    return subprocess.run(command, cwd=folder, capture_output=True, env=clean_environment(folder))


def new_chart(drayline, plan, key, folder, name, resource):
    command = [drayline, "-q", "new", str(plan), "--type", key, "--settings", str(folder / (name + ".json")),
               "--out", str(folder / (name + ".dya"))]
    if resource:
        command += ["--resource", resource]
    return run(command, folder)


# ---- what a chart shows -------------------------------------------------------------------------

def light(column, text):
    """The stoplight symbol a stoplight cell shows, or None."""
    calc = column.get("calculation") or {}
    text = (text or "").strip()
    if not text:
        return None
    for n in (1, 2, 3):
        letter = calc.get(f"condition{n}text")
        if letter is not None:
            if letter == text:
                return calc.get(f"condition{n}symbol")
            continue
        low, high = calc.get(f"condition{n}lowvalue"), calc.get(f"condition{n}highvalue")
        try:
            value = float(text)
        except ValueError:
            return None
        if low is not None and high is not None and low <= value <= high:
            return calc.get(f"condition{n}symbol")
    return "none"


def line_key(line, index):
    for cell in line.get("cells", []):
        tag = (cell.get("tag") or "").strip()
        if tag:
            return tag
    return f"#{index}"


def view(path):
    """What the chart shows, in the terms the check compares."""
    doc = json.loads(Path(path).read_text(encoding="utf-8"))["document"]
    columns = doc.get("columns", [])
    lights = [i for i, c in enumerate(columns) if (c.get("smart") or "").lower() == "stoplight"]
    cells, percents, stoplights, days, texts = {}, {}, {}, {}, {}
    seen = {}
    for index, line in enumerate(doc.get("lines", []), start=1):
        key = line_key(line, index)
        seen[key] = seen.get(key, 0) + 1
        if seen[key] > 1:
            key = f"{key}#{seen[key]}"
        row = [(c.get("text") or "") for c in line.get("cells", [])]
        for i in lights:
            if i < len(row):
                stoplights[(key, i + 1)] = light(columns[i], row[i])
        cells[key] = row
        if line.get("symbols"):
            percents[key] = round(float(line["percent"]), 1) if "percent" in line else None
        untagged = 0
        for symbol in line.get("symbols", []):
            tag = re.sub(r"\s", "", symbol.get("tag") or "").lower()
            if not tag:
                untagged += 1
                tag = f"{key}/untagged{untagged}/{symbol.get('toolbox')}"
            days.setdefault(tag, []).append((symbol.get("when") or "")[:10])
            texts.setdefault(tag, []).append(tuple(symbol.get("text") or []))
    for table in (days, texts):
        for tag in table:
            table[tag].sort()
    return {"lines": len(doc.get("lines", [])), "window": (doc.get("start"), doc.get("end")), "cells": cells, "percents": percents,
            "stoplights": stoplights, "symbol days": days, "symbol texts": texts}


def differences(refreshed, fresh):
    """{kind: [what differs]} between the refreshed chart and the fresh one. The kinds:
    "lines": a line one chart has and the other has not; "cells", "stoplights"; "percents", and
    "percents where the build gives none"; "symbols drawn otherwise": the symbols of a task that has
    more, fewer or none of one tag on one chart (the fresh build lays the task out otherwise);
    "symbol days";
    "symbol text positions": the same texts in other slots or between other blanks; "symbol texts";
    "window": the chart's first and last day (compared only when asked for)."""
    out = {}

    def note(kind, text):
        out.setdefault(kind, []).append(text)

    if refreshed["lines"] != fresh["lines"]:
        note("lines", f"{refreshed['lines']} lines refreshed, {fresh['lines']} fresh")
    if "window" in refreshed and refreshed["window"] != fresh["window"]:
        note("window", f"{refreshed['window']} refreshed, {fresh['window']} fresh")
    for kind in ("cells", "percents", "stoplights"):
        a, b = refreshed[kind], fresh[kind]
        for key in sorted(set(a) | set(b), key=str):
            if kind == "cells" and (key not in a or key not in b):
                note("lines", f"line {key} only on the {'refreshed' if key in a else 'fresh'} chart")
            elif kind != "cells" and (key not in a or key not in b):
                continue  # a line of one chart alone, noted with the cells
            elif kind == "percents" and b[key] is None and a[key] is not None:
                note("percents where the build gives none", f"line {key}: {a[key]!r} refreshed")
            elif a[key] != b[key]:
                if kind == "cells":
                    for column, (x, y) in enumerate(zip(a[key], b[key]), start=1):
                        if x != y:
                            note(kind, f"line {key} column {column}: {x!r} refreshed, {y!r} fresh")
                else:
                    note(kind, f"{key}: {a[key]!r} refreshed, {b[key]!r} fresh")
    days_a, days_b = refreshed["symbol days"], fresh["symbol days"]
    texts_a, texts_b = refreshed["symbol texts"], fresh["symbol texts"]
    tags = sorted(set(days_a) | set(days_b))
    # A task some of whose symbols a fresh build draws otherwise has all of them drawn otherwise.
    redrawn = {t.split(",")[0] for t in tags if len(days_a.get(t, [])) != len(days_b.get(t, []))}
    for tag in tags:
        if tag.split(",")[0] in redrawn:
            if days_a.get(tag) != days_b.get(tag) or texts_a.get(tag) != texts_b.get(tag):
                note("symbols drawn otherwise", f"{tag}: {days_a.get(tag)!r} {texts_a.get(tag)!r} refreshed, "
                                                f"{days_b.get(tag)!r} {texts_b.get(tag)!r} fresh")
            continue
        if days_a[tag] != days_b[tag]:
            note("symbol days", f"{tag}: {days_a[tag]!r} refreshed, {days_b[tag]!r} fresh")
        if texts_a[tag] != texts_b[tag]:
            def bare(texts):
                return sorted(tuple(t.strip() for t in slots if t.strip()) for slots in texts)
            kind = "symbol text positions" if bare(texts_a[tag]) == bare(texts_b[tag]) else "symbol texts"
            note(kind, f"{tag}: {texts_a[tag]!r} refreshed, {texts_b[tag]!r} fresh")
    return out


# ---- one type ---------------------------------------------------------------------------------

def sweep_one(drayline, plan, changed, key, scratch, refresh_keys, window):
    folder = Path(tempfile.mkdtemp(prefix=re.sub(r"[^A-Za-z0-9]", "_", key) + "-", dir=scratch))
    try:
        resource = None
        built = new_chart(drayline, plan, key, folder, "built", None)
        if built.returncode != 0 and b"needs --resource" in built.stderr:
            resource = sweep.first_resource(plan)
            built = new_chart(drayline, plan, key, folder, "built", resource)
        if built.returncode != 0 and b"has no resources" in built.stderr:
            return key, {}, None  # a chart of one resource, on a plan without any
        if built.returncode != 0:
            return key, None, f"the build failed: {built.stderr.decode(errors='replace').strip()}"
        shutil.copy(folder / "built.dya", folder / "refreshed.dya")
        command = [drayline, "-q", "refresh", str(folder / "refreshed.dya"), str(changed),
                   "--settings", str(folder / "refresh.json")]
        for setting in refresh_keys:
            command += ["--set", setting]
        refreshed = run(command, folder)
        if refreshed.returncode != 0:
            return key, None, f"the refresh failed: {refreshed.stderr.decode(errors='replace').strip()}"
        fresh = new_chart(drayline, changed, key, folder, "fresh", resource)
        if fresh.returncode != 0:
            return key, None, f"the fresh build failed: {fresh.stderr.decode(errors='replace').strip()}"
        refreshed_view, fresh_view = view(folder / "refreshed.dya"), view(folder / "fresh.dya")
        if not window:
            del refreshed_view["window"]
        return key, differences(refreshed_view, fresh_view), None
    finally:
        if KEEP:
            shutil.copytree(folder, Path(KEEP) / folder.name, dirs_exist_ok=True)
        shutil.rmtree(folder, ignore_errors=True)


KEEP = None


def print_differences(found, most=8):
    for kind, lines in sorted(found.items()):
        for line in lines[:most]:
            print(f"    {kind}: {line}")
        if len(lines) > most:
            print(f"    {kind}: ... {len(lines) - most} more")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--drayline", help="the command to run (default: the build's)")
    parser.add_argument("--plan", required=True, help="the plan the charts are built on")
    parser.add_argument("--shard", default="1/1", help="I/N: check the I-th of N shares of the types")
    parser.add_argument("--types", help="check these types alone (comma-separated keys)")
    parser.add_argument("--set", action="append", default=[], help="KEY=VALUE for the refresh")
    parser.add_argument("--finishes-only", action="store_true", help="change the plan's finishes alone")
    parser.add_argument("--window", action="store_true", help="compare the charts' first and last days too")
    parser.add_argument("--show", action="store_true", help="print every difference, judge none")
    parser.add_argument("--keep", help="keep each type's charts in this folder")
    parser.add_argument("-j", "--jobs", type=int, default=1, help="types at once (default 1)")
    arguments = parser.parse_args()
    global KEEP
    KEEP = arguments.keep

    build = Path(arguments.build).resolve()
    drayline = arguments.drayline or str(build / "src" / "front" / "drayline")
    plan = Path(arguments.plan).resolve()
    if not plan.is_file():
        print(f"refreshsweep: no plan {plan}; nothing checked")
        return 77
    keys = sweep.sweep_types()  # the tests' own list, which the sweep holds against the program's
    if arguments.types:
        keys = [k for k in keys if k in arguments.types.split(",")]
    elif arguments.set:
        # Refresh keys check the types whose kept differences they undo.
        keys = [k for k in keys if allowed(k, arguments.set) != allowed(k, [])]
    index, count = (int(n) for n in arguments.shard.split("/"))
    keys = [k for n, k in enumerate(keys) if n % count == index - 1]

    scratch = Path(tempfile.mkdtemp(prefix="refreshsweep-"))
    try:
        changed = scratch / (plan.stem + "-changed.xml")
        changed_plan(plan, changed, not arguments.finishes_only)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
            results = list(pool.map(
                lambda k: sweep_one(drayline, plan, changed, k, scratch, arguments.set, arguments.window), keys))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    failures = 0
    for key, found, error in results:
        if error:
            print(f"{key}: {error}")
            failures += 1
            continue
        kept = allowed(key, arguments.set)
        if arguments.show:
            print(f"{key}: {'equal to a fresh build' if not found else ', '.join(sorted(found))}")
            print_differences(found)
            continue
        unexpected = {kind: lines for kind, lines in found.items() if kind not in kept}
        if unexpected:
            failures += 1
            print(f"{key}: differs from a fresh build in what the refresh should renew:")
            print_differences(unexpected)
    if arguments.show:
        return 0
    if failures:
        print(f"refreshsweep: {failures} of {len(results)} types on {plan.name} differ from a fresh build")
        return 1
    print(f"refreshsweep: {len(results)} types on {plan.name} as a fresh build, but what they keep on purpose")
    return 0


if __name__ == "__main__":
    sys.exit(main())
