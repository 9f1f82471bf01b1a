#!/usr/bin/env python3
"""Builds every chart type on the example plan and on each real plan, and compares what came out
with the expectations kept beside this file (expectations.txt, one line a build).

Regenerate the expectations (after a change that means to change charts), from the repository:

    tests/sweep/sweep.py --regenerate --build build

It builds the example plan and, when the build was configured with PRW_PLANS naming a folder that
exists, each real plan of that folder; the lines of plans it could not build are kept as they were.
It names every chart whose outcome changed (refused or built, page count, chart or text); with
`--was DRAYLINE`, the command of a build from before the change, it also gives the first line of
the PDF's text that differs. Say in the commit which charts changed and why.

The types built are the sweep's own list (types.txt beside this file), not the program's: a type
the program no longer lists, a type it lists that the list lacks, an expectation no build met and a
build with no expectation each fail the check.

Checking, as CTest runs it (one shard of one plan's types):

    tests/sweep/sweep.py --build build --plan examples/office-move.xml --shard 1/4

A build is `drayline new PLAN --type KEY` in a folder of its own, on a new settings store. Its
expectation is the exit code, the page count of the PDF, a digest of the chart file and one of the
PDF's text. What a run stamps is left out of the digests: the folder a build ran in and the plan's
own path (the chart keeps the plan it was built from), written in as <folder> and <plan>. Builds do
not stamp times or random ids; two builds of one type on one plan give the same bytes.
On a mismatch the builds' normalised outputs are kept under the temporary folder, for a diff.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPOSITORY = HERE.parent.parent
EXPECTATIONS = HERE / "expectations.txt"
TYPES = HERE / "types.txt"
EXAMPLE = REPOSITORY / "examples" / "office-move.xml"
REGENERATE = "tests/sweep/sweep.py --regenerate --build build"
HEAD = f"# Regenerate: {REGENERATE}   (one line a build: plan type outcome)"


def plan_label(plan):
    """The plan's name in the expectations: the example by its place in the repository, a real
    plan by its file name under plans/."""
    plan = Path(plan).resolve()
    try:
        return plan.relative_to(REPOSITORY).as_posix()
    except ValueError:
        return "plans/" + plan.name


def configured_plans(build):
    """The real plans' folder the build was configured with, or None when it names none that exists."""
    cache = Path(build) / "CMakeCache.txt"
    if not cache.is_file():
        return None
    for line in cache.read_text(errors="replace").splitlines():
        if line.startswith("PRW_PLANS:"):
            folder = Path(line.split("=", 1)[1])
            if not folder.is_absolute():
                folder = REPOSITORY / folder
            return folder if folder.is_dir() else None
    return None


# The font configuration of the build's tests (tests/fonts/testfonts.cmake), once main() found it.
TEST_FONTS = None
# A sanitized build's runs take the options of the run that started the sweep (its suppressions).
SANITIZER_OPTIONS = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")


def clean_environment(home):
    """A build sees no settings, documents folder, desktop or typefaces of the person running the
    tests: it draws with the set-up's typefaces alone, as every test does."""
    environment = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": str(home),
        "TMPDIR": str(home),
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "TZ": "UTC",
        "QT_QPA_PLATFORM": "offscreen",
    }
    if TEST_FONTS:
        environment["FONTCONFIG_FILE"] = str(TEST_FONTS)
    for name in SANITIZER_OPTIONS:
        if name in os.environ:
            environment[name] = os.environ[name]
    return environment


def listed_types(drayline):
    """The type keys `drayline types --all` lists, each once (a type listed in two categories is
    listed twice)."""
    listed = subprocess.run([drayline, "types", "--all"], check=True, capture_output=True, text=True,
                            env=clean_environment(tempfile.gettempdir()))
    keys = []
    for line in listed.stdout.splitlines():
        if line.strip():
            key = line.split()[0]
            if key not in keys:
                keys.append(key)
    return keys


def sweep_types():
    """The sweep's own list of type keys, in its order."""
    return [line.strip() for line in TYPES.read_text().splitlines()
            if line.strip() and not line.startswith("#")]


def list_faults(ours, program):
    """Where the sweep's list and the program's disagree, a sentence each."""
    faults = [f"{key}: in {TYPES.name} but not listed by `drayline types --all`" for key in ours
              if key not in program]
    faults += [f"{key}: listed by `drayline types --all` but not in {TYPES.name}" for key in program
               if key not in ours]
    return faults


def first_resource(plan):
    """The first named resource of a plan, for the chart of a single resource (None when it has none)."""
    try:
        root = ET.parse(plan).getroot()
    except ET.ParseError:
        return None
    for element in root.iter():
        if element.tag.rsplit("}", 1)[-1] != "Resource":
            continue
        for child in element:
            if child.tag.rsplit("}", 1)[-1] == "Name" and (child.text or "").strip():
                return child.text.strip()
    return None


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def build_one(drayline, plan, key, scratch):
    """Builds one chart; returns (outcome line, {name: normalised bytes})."""
    folder = Path(tempfile.mkdtemp(prefix=re.sub(r"[^A-Za-z0-9]", "_", key) + "-", dir=scratch))
    try:
        command = [drayline, "-q", "new", str(plan), "--type", key,
                   "--settings", str(folder / "settings.json"), "--out", str(folder / "chart.dya")]
        run = subprocess.run(command, cwd=folder, capture_output=True, env=clean_environment(folder))
        # A type that shows one resource is built for the plan's first.
        resource = first_resource(plan) if b"needs --resource" in run.stderr else None
        if resource:
            run = subprocess.run(command + ["--resource", resource], cwd=folder, capture_output=True,
                                 env=clean_environment(folder))

        def normalise(data):
            data = data.replace(str(folder).encode(), b"<folder>")
            data = data.replace(str(Path(plan).resolve()).encode(), b"<plan>")
            return data.replace(str(plan).encode(), b"<plan>")

        chart, pdf = folder / "chart.dya", folder / "chart.pdf"
        if run.returncode != 0 or not chart.is_file() or not pdf.is_file():
            message = normalise(run.stderr).decode(errors="replace").strip().splitlines()
            first = message[0] if message else ""
            return f"exit={run.returncode} message={first}", {"stderr": normalise(run.stderr)}
        chart_bytes = normalise(chart.read_bytes())
        text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", str(pdf), "-"], check=True,
                              capture_output=True).stdout
        text = normalise(text)
        info = subprocess.run(["pdfinfo", str(pdf)], check=True, capture_output=True, text=True).stdout
        pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
        pages = pages.group(1) if pages else "?"
        outcome = f"exit=0 pages={pages} chart={digest(chart_bytes)} text={digest(text)}"
        return outcome, {"chart.dya": chart_bytes, "chart.txt": text}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def read_expectations():
    lines = {}
    if EXPECTATIONS.is_file():
        for line in EXPECTATIONS.read_text().splitlines():
            if line.startswith("#") or not line.strip():
                continue
            plan, key, outcome = line.split(" ", 2)
            lines[(plan, key)] = outcome
    return lines


def write_expectations(lines):
    body = [f"{plan} {key} {outcome}" for (plan, key), outcome in sorted(lines.items())]
    EXPECTATIONS.write_text("\n".join([HEAD] + body) + "\n")


def fields(outcome):
    return dict(part.split("=", 1) for part in outcome.split(" ") if "=" in part) if outcome.startswith(
        "exit=0") else {"exit": outcome}


def what_differs(expected, got):
    names = {"exit": "the exit or its message", "pages": "the page count", "chart": "the chart file",
             "text": "the PDF's text"}
    a, b = fields(expected), fields(got)
    if set(a) != set(b):
        if "pages" in b:
            return f"refused -> built (was {expected!r}, now {got!r})"
        return f"built -> refused (was {expected!r}, now {got!r})"
    return ", ".join(f"{names[k]} ({a[k]} -> {b[k]})" for k in a if a[k] != b[k])


def first_difference(before, after):
    """The first line of two PDF texts that differs, as a short sentence."""
    old, new = before.decode(errors="replace").splitlines(), after.decode(errors="replace").splitlines()
    for number, (a, b) in enumerate(zip(old, new), start=1):
        if a != b:
            return f"line {number}: {a.strip()[:60]!r} -> {b.strip()[:60]!r}"
    if len(old) != len(new):
        return f"{len(old)} -> {len(new)} lines of text"
    return None


def unlisted_expectations(expected, labels, ours):
    """Expectations, of the plans checked, of types the sweep's list does not hold: no build meets
    them."""
    return [f"{key} on {label}: an expectation of a type {TYPES.name} does not list, which no build meets"
            for (label, key) in sorted(expected) if label in labels and key not in ours]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="the build folder (drayline is src/front/drayline there)")
    parser.add_argument("--drayline", help="the command to run (default: the build's)")
    parser.add_argument("--plan", help="check this plan alone")
    parser.add_argument("--shard", default="1/1", help="I/N: check the I-th of N shares of the types")
    parser.add_argument("--regenerate", action="store_true", help="build everything and rewrite the expectations")
    parser.add_argument("--keep", help="keep every build's normalised outputs in this folder")
    parser.add_argument("--expectations", help="the expectations file (default: the one beside this file)")
    parser.add_argument("--types", help="the list of type keys (default: the one beside this file)")
    parser.add_argument("--was", help="with --regenerate: the drayline of a build from before the change, "
                        "to name the first line of text that changed")
    parser.add_argument("-j", "--jobs", type=int, default=3, help="builds at once (default 3)")
    arguments = parser.parse_args()
    global EXPECTATIONS, TYPES
    EXPECTATIONS = Path(arguments.expectations).resolve() if arguments.expectations else EXPECTATIONS
    TYPES = Path(arguments.types).resolve() if arguments.types else TYPES

    if not (shutil.which("pdftotext") and shutil.which("pdfinfo")):
        print("sweep: pdftotext and pdfinfo (poppler-utils) are not installed; nothing checked")
        return 77
    build = Path(arguments.build).resolve()
    global TEST_FONTS
    fonts = build / "testfonts" / "fonts.conf"
    TEST_FONTS = fonts if fonts.is_file() else None
    drayline = arguments.drayline or str(build / "src" / "front" / "drayline")
    ours = sweep_types()
    list_problems = list_faults(ours, listed_types(drayline))
    if arguments.plan:
        plans = [Path(arguments.plan)]
    else:
        plans = [EXAMPLE]
        shared = configured_plans(build)
        if shared:
            plans += sorted(shared.glob("*.xml"))
        else:
            print("sweep: no real plans configured (PRW_PLANS); their lines are kept as they were")
    plans = [plan if plan.is_absolute() else (Path.cwd() / plan) for plan in plans]
    index, count = (int(n) for n in arguments.shard.split("/"))
    if not 1 <= index <= count:
        parser.error("--shard takes I/N with 1 <= I <= N")
    keys = [key for n, key in enumerate(ours) if n % count == index - 1]
    builds = [(plan, key) for plan in plans for key in keys]

    scratch = Path(tempfile.mkdtemp(prefix="sweep-"))
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
            results = list(pool.map(lambda b: (b, build_one(drayline, b[0], b[1], scratch)), builds))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if arguments.keep:
        for (plan, key), (_, outputs) in results:
            folder = Path(arguments.keep) / re.sub(r"[^A-Za-z0-9.+-]", "_", f"{plan_label(plan)}-{key}")
            folder.mkdir(parents=True, exist_ok=True)
            for name, data in outputs.items():
                (folder / name).write_bytes(data)

    expected = read_expectations()
    if arguments.regenerate:
        if list_problems:
            print(f"sweep: {TYPES.name} and the program's types disagree; mend the list first:")
            for problem in list_problems:
                print("  " + problem)
            return 1
        rebuilt = {plan_label(plan) for plan in plans}
        lines = {k: v for k, v in expected.items()
                 if k[0] not in rebuilt or (k[1] in ours and k[1] not in keys)}
        for (plan, key), (outcome, _) in results:
            lines[(plan_label(plan), key)] = outcome
        write_expectations(lines)
        changes = [(k, v) for k, v in sorted(lines.items()) if expected.get(k) != v]
        gone = [k for k in sorted(expected) if k not in lines]
        outputs = {(plan_label(plan), key): (plan, out) for (plan, key), (_, out) in results}
        print(f"sweep: {len(results)} builds, {len(changes) + len(gone)} lines changed in "
              f"{EXPECTATIONS.name}")
        for (label, key), outcome in changes:
            was = expected.get((label, key))
            said = what_differs(was, outcome) if was else f"new ({outcome})"
            if was and arguments.was and "chart.txt" in outputs[(label, key)][1]:
                plan, out = outputs[(label, key)]
                scratch = Path(tempfile.mkdtemp(prefix="sweep-was-"))
                try:
                    _, before = build_one(arguments.was, plan, key, scratch)
                finally:
                    shutil.rmtree(scratch, ignore_errors=True)
                line = first_difference(before.get("chart.txt", b""), out["chart.txt"])
                if line:
                    said += f"; first text difference at {line}"
            print(f"  {key} on {label}: {said}")
        for label, key in gone:
            print(f"  {key} on {label}: no longer built (its line is dropped)")
        return 0

    kept = Path(tempfile.gettempdir()) / "sweep-mismatches"
    # The list's own faults and the expectations of types it does not hold are reported by the
    # first shard alone, so that each is said once.
    failures = []
    if index == 1:
        failures = list_problems + unlisted_expectations(expected, {plan_label(p) for p in plans}, ours)
    for (plan, key), (outcome, outputs) in results:
        label = plan_label(plan)
        want = expected.get((label, key))
        if want == outcome:
            continue
        if want is None:
            failures.append(f"{key} on {label}: no expectation (got {outcome})")
        else:
            failures.append(f"{key} on {label}: {what_differs(want, outcome)}")
        folder = kept / re.sub(r"[^A-Za-z0-9.+-]", "_", f"{label}-{key}")
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name, data in outputs.items():
            (folder / name).write_bytes(data)
    if failures:
        print(f"sweep: {len(failures)} faults over {len(results)} builds against {EXPECTATIONS.name}:")
        for failure in failures:
            print("  " + failure)
        print(f"sweep: their normalised outputs are in {kept}; if the change is meant, regenerate: {REGENERATE}")
        return 1
    print(f"sweep: {len(results)} builds as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
