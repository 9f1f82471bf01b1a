#!/usr/bin/env python3
"""Opens the presentations the copy to slides wrote with python-pptx, when it is installed.

Usage: check_with_python_pptx.py FOLDER. Exits 77 (skipped) without python-pptx, which is no
Debian package.
"""
import json
import sys
from pathlib import Path

try:
    from pptx import Presentation
    from pptx.enum.shapes import MSO_SHAPE_TYPE
except ImportError:
    print("python-pptx is not installed: skipped")
    sys.exit(77)

failed = False
for deck in sorted(Path(sys.argv[1]).glob("*.pptx")):
    expect = json.loads(Path(str(deck) + ".expect.json").read_text())
    presentation = Presentation(str(deck))
    slides = list(presentation.slides)
    problems = []
    if len(slides) != expect["slides"]:
        problems.append(f"{len(slides)} slides, {expect['slides']} expected")
    for index in expect["newSlides"]:
        shapes = list(slides[index - 1].shapes)
        if len(shapes) != 1 or shapes[0].shape_type != MSO_SHAPE_TYPE.PICTURE:
            problems.append(f"slide {index} is not one picture")
        elif shapes[0].image.content_type != "image/png":
            problems.append(f"slide {index}: the picture is {shapes[0].image.content_type}")
    print(f"{deck.name}: {'ok' if not problems else 'FAILED'}")
    for problem in problems:
        print(f"  {problem}")
    failed = failed or bool(problems)
sys.exit(1 if failed else 0)
