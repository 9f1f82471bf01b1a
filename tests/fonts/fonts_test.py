#!/usr/bin/env python3
"""The tests draw with the set-up's typefaces alone: on a machine with one typeface more (one that
has the characters the tests expect no typeface to have, as an office suite's symbols have the
private use area) and with one of the set-up's hidden (a user's configuration that rejects Symbola),
the text tests fail on the machine's font configuration and pass on the tests' own.

Usage: fonts_test.py TESTS_FONTCONFIG RENDER_TESTS
Exit code 77 (skipped) when the build has no font configuration of the tests' (no dpkg-query).
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
TEXT_TESTS = "ScriptsTest.*"


def machine_like(folder):
    """An environment whose font configuration is the machine's plus a user's: one more folder of
    typefaces, holding a typeface with the private use area's and unassigned characters, and
    Symbola rejected."""
    extra = folder / "fonts"
    extra.mkdir()
    subprocess.run([sys.executable, str(HERE / "makefont.py"), str(extra / "private.ttf"), "Private Marks",
                    "E123", "50000", "10FFFD"], check=True)
    config = folder / "config" / "fontconfig"
    config.mkdir(parents=True)
    (config / "fonts.conf").write_text(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
    <dir>{extra}</dir>
    <selectfont><rejectfont><glob>*/Symbola*</glob></rejectfont></selectfont>
</fontconfig>
""")
    environment = dict(os.environ)
    environment.pop("FONTCONFIG_FILE", None)
    environment.pop("FONTCONFIG_PATH", None)
    environment.update({"XDG_CONFIG_HOME": str(folder / "config"), "XDG_CACHE_HOME": str(folder / "cache"),
                        "HOME": str(folder)})
    return environment


def text_tests(render_tests, environment):
    run = subprocess.run([render_tests, f"--gtest_filter={TEXT_TESTS}", "--gtest_brief=1"], env=environment,
                         capture_output=True, text=True, timeout=240)
    return run.returncode, run.stdout + run.stderr


def main():
    fontconfig, render_tests = sys.argv[1], sys.argv[2]
    if not fontconfig or not Path(fontconfig).is_file():
        print("the build has no font configuration of the tests' (dpkg-query lists no set-up typefaces)")
        return 77
    with tempfile.TemporaryDirectory(prefix="prw-fonts-") as scratch:
        environment = machine_like(Path(scratch))
        code, said = text_tests(render_tests, environment)
        if code == 0:
            print("the text tests pass on the machine's configuration with a typeface more and Symbola "
                  "hidden: this test shows nothing\n" + said)
            return 1
        for wanted in ("ACharacterNoTypefaceHasIsDrawnAsTheReplacementMark",
                       "EveryNameIsShapedInATypefaceThatHasItsLetters"):
            if wanted not in said:
                print(f"{wanted} did not fail on the machine's configuration:\n{said}")
                return 1
        environment["FONTCONFIG_FILE"] = fontconfig
        code, said = text_tests(render_tests, environment)
        if code != 0:
            print("the text tests fail on the tests' own font configuration:\n" + said)
            return 1
    print("the text tests fail on the machine's configuration and pass on the tests' own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
