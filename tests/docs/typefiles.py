#!/usr/bin/env python3
"""Every file of src/ that holds the key of a chart type is named on docs/architecture.md, so that
whoever changes a type finds every place it stands.

Usage: typefiles.py REPOSITORY
"""
import fnmatch
import re
import sys
from pathlib import Path

# Files where some type keys are also the names of plan fields ("costvariance", "workvariance",
# "overallocated" ...): there they name the field, not the chart type.
FIELD_NAME_FILES = {
    "fieldvalues/assignmentvalues.cpp", "fieldvalues/columnproperties.cpp", "fieldvalues/fieldtable.cpp",
    "fieldvalues/formatting.cpp", "fieldvalues/refreshvalues.cpp", "platform/planfile/fieldtable.cpp",
    "platform/planfile/plandocument.cpp",
}


def main():
    repository = Path(sys.argv[1])
    keys = [line.strip() for line in (repository / "tests/sweep/types.txt").read_text().splitlines()
            if line.strip() and not line.startswith("#")]
    page = (repository / "docs/architecture.md").read_text()
    named = set(re.findall(r"`([A-Za-z0-9_/.*]+\.(?:cpp|h))`", page))
    literals = re.compile(r'"(' + "|".join(re.escape(key) for key in keys) + r')"')
    faults = []
    for path in sorted((repository / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = path.relative_to(repository / "src").as_posix()
        if relative in FIELD_NAME_FILES:
            continue
        code = "\n".join(line.split("//", 1)[0] for line in path.read_text(errors="replace").splitlines())
        found = sorted(set(literals.findall(code)))
        if found and not any(fnmatch.fnmatch(relative, name) for name in named):
            faults.append(f"src/{relative} holds {', '.join(found[:5])}{' ...' if len(found) > 5 else ''}")
    if faults:
        print("docs/architecture.md names nowhere these files that hold chart type keys:")
        for fault in faults:
            print("  " + fault)
        return 1
    print(f"every file that holds one of the {len(keys)} type keys is named on docs/architecture.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
