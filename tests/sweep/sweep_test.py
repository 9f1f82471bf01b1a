#!/usr/bin/env python3
"""The sweep's own checks: it fails when a chart type goes missing from the program or from its
list, when an expectation has no build or a build no expectation, and a regeneration names what
moved. Each case runs the sweep on a small share of the example's types through a wrapper of the
command that changes only what `drayline types --all` prints.

Usage: sweep_test.py DRAYLINE BUILD
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
SWEEP = HERE / "sweep.py"
EXAMPLE = HERE.parent.parent / "examples" / "office-move.xml"
SHARD = "1/40"  # about three types of the example: enough to show each fault, quick to build
DRAYLINE, BUILD = sys.argv.pop(1), sys.argv.pop(1)


def our_types():
    return [line.strip() for line in (HERE / "types.txt").read_text().splitlines()
            if line.strip() and not line.startswith("#")]


class SweepChecks(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="sweep-test-"))
        self.expectations = self.folder / "expectations.txt"
        shutil.copy(HERE / "expectations.txt", self.expectations)
        self.first = our_types()[0]  # shard 1 builds the list's first type

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def wrapper(self, types_filter):
        """A drayline that passes everything on but pipes `types` through a sed script."""
        script = self.folder / "drayline"
        script.write_text(f"""#!/bin/sh
if [ "$1" = types ]; then "{DRAYLINE}" "$@" | sed -e '{types_filter}'; exit 0; fi
exec "{DRAYLINE}" "$@"
""")
        script.chmod(0o755)
        return str(script)

    def sweep(self, *extra, drayline=DRAYLINE):
        run = subprocess.run([sys.executable, str(SWEEP), "--build", BUILD, "--drayline", drayline,
                              "--plan", str(EXAMPLE), "--shard", SHARD, "-j", "2",
                              "--expectations", str(self.expectations), *extra],
                             capture_output=True, text=True, env=dict(os.environ, TMPDIR=str(self.folder)))
        return run.returncode, run.stdout + run.stderr

    def lines(self):
        return self.expectations.read_text().splitlines()

    def test_the_example_share_is_as_expected(self):
        code, said = self.sweep()
        self.assertEqual(code, 0, said)

    def test_a_type_the_program_stops_listing_fails(self):
        code, said = self.sweep(drayline=self.wrapper(f"/^{self.first} /d"))
        self.assertEqual(code, 1, said)
        self.assertIn(f"{self.first}: in types.txt but not listed by `drayline types --all`", said)

    def test_a_type_the_list_lacks_fails(self):
        code, said = self.sweep(drayline=self.wrapper("$a brandnewchart  Brand New Chart  Gantt"))
        self.assertEqual(code, 1, said)
        self.assertIn("brandnewchart: listed by `drayline types --all` but not in types.txt", said)

    def test_an_expectation_no_build_meets_fails(self):
        self.expectations.write_text(self.expectations.read_text() +
                                     "examples/office-move.xml retiredchart exit=0 pages=1 chart=0 text=0\n")
        code, said = self.sweep()
        self.assertEqual(code, 1, said)
        self.assertIn("retiredchart on examples/office-move.xml: an expectation of a type", said)

    def test_a_build_with_no_expectation_fails(self):
        self.expectations.write_text("\n".join(
            line for line in self.lines() if f" {self.first} " not in line) + "\n")
        code, said = self.sweep()
        self.assertEqual(code, 1, said)
        self.assertIn(f"{self.first} on examples/office-move.xml: no expectation", said)

    def test_a_regeneration_names_what_moved(self):
        mine = [line for line in self.lines() if line.startswith(f"examples/office-move.xml {self.first} ")]
        self.assertEqual(len(mine), 1)
        refused = f"examples/office-move.xml {self.first} exit=2 message=drayline: refused"
        other_pages = mine[0].replace(" pages=", " pages=9")
        for was, word in ((refused, "refused -> built"), (other_pages, "the page count")):
            with self.subTest(word=word):
                self.expectations.write_text("\n".join(
                    was if line == mine[0] else line for line in self.lines()) + "\n")
                code, said = self.sweep("--regenerate", "--was", DRAYLINE)
                self.assertEqual(code, 0, said)
                self.assertIn(f"{self.first} on examples/office-move.xml: {word}", said)
                self.assertIn(mine[0], self.lines())
        # A chart whose text moved is named with the first line that differs, from the build before:
        # here a "before" that built the plan under another title.
        was = self.folder / "was"
        was.write_text(f"""#!/bin/sh
if [ "$2" = new ]; then
  sed -e 's/>Office move</>Office move, as it was</' "$3" > "{self.folder}/old-plan.xml"
  plan=$3; shift 3; exec "{DRAYLINE}" -q new "{self.folder}/old-plan.xml" "$@"
fi
exec "{DRAYLINE}" "$@"
""")
        was.chmod(0o755)
        self.expectations.write_text("\n".join(
            line.replace(" text=", " text=0") if line == mine[0] else line for line in self.lines()) + "\n")
        code, said = self.sweep("--regenerate", "--was", str(was))
        self.assertEqual(code, 0, said)
        self.assertIn(f"{self.first} on examples/office-move.xml: the PDF's text", said)
        self.assertIn("first text difference at line 1: 'Office move, as it was' -> 'Office move'", said)


if __name__ == "__main__":
    unittest.main()
