#!/usr/bin/env python3
"""Reads the presentations the copy to slides wrote, with Python's own zip and XML readers.

Usage: check_presentations.py FOLDER  (each FOLDER/*.pptx beside its .pptx.expect.json)
Checks that every part has a content type, every relationship target exists, the slide ids are
unique, each new slide holds one picture whose image is a PNG of the page at print resolution,
inside the slide and centred, and that an existing presentation's other parts kept their bytes.
"""
import json
import posixpath
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG = "{http://schemas.openxmlformats.org/package/2006/relationships}"
CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
OFFICE_DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
CHANGED_BY_A_COPY = {"[Content_Types].xml", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"}


def rels_part(part):
    folder, name = posixpath.split(part)
    return posixpath.join(folder, "_rels", name + ".rels")


def resolve(source, target):
    if target.startswith("/"):
        return target[1:]
    return posixpath.normpath(posixpath.join(posixpath.dirname(source), target))


def relationships(z, part):
    name = rels_part(part)
    if name not in z.namelist():
        return {}
    out = {}
    for rel in ET.fromstring(z.read(name)).iter(PKG + "Relationship"):
        if rel.get("TargetMode") == "External":
            continue
        out[rel.get("Id")] = (rel.get("Type"), resolve(part, rel.get("Target")))
    return out


def check(path, expect):
    problems = []
    z = zipfile.ZipFile(path)
    if z.testzip() is not None:
        problems.append("a part fails its CRC")
    names = [n for n in z.namelist() if not n.endswith("/")]
    for name in names:
        if name.endswith(".xml") or name.endswith(".rels"):
            try:
                ET.fromstring(z.read(name))
            except ET.ParseError as error:
                problems.append(f"{name} is not well-formed: {error}")
    types = ET.fromstring(z.read("[Content_Types].xml"))
    defaults = {d.get("Extension").lower() for d in types.iter(CT + "Default")}
    overrides = {o.get("PartName").lower() for o in types.iter(CT + "Override")}
    for name in names:
        if name == "[Content_Types].xml":
            continue
        if "/" + name.lower() not in overrides and name.rsplit(".", 1)[-1].lower() not in defaults:
            problems.append(f"{name} has no content type")
    for name in names:
        if name.endswith(".rels"):
            source = posixpath.join(posixpath.dirname(posixpath.dirname(name)), posixpath.basename(name)[:-5])
            if name == "_rels/.rels":
                source = ""
            for rid, (_, target) in relationships(z, source).items():
                if target not in names:
                    problems.append(f"{name} {rid} names {target}, which is not there")

    main = next(t for (kind, t) in relationships(z, "").values() if kind == OFFICE_DOCUMENT)
    presentation = ET.fromstring(z.read(main))
    size = presentation.find(P + "sldSz")
    slide_w, slide_h = int(size.get("cx")), int(size.get("cy"))
    main_rels = relationships(z, main)
    ids, slides = [], []
    for sld in presentation.find(P + "sldIdLst"):
        ids.append(int(sld.get("id")))
        slides.append(main_rels[sld.get(R + "id")][1])
    if len(set(ids)) != len(ids) or min(ids) < 256:
        problems.append(f"slide ids {ids} are not unique ids of 256 and over")
    if len(slides) != expect["slides"]:
        problems.append(f"{len(slides)} slides, {expect['slides']} expected")

    new = [i + 1 for i, s in enumerate(slides)
           if any("chartpage" in t for (_, t) in relationships(z, s).values())]
    if new != expect["newSlides"]:
        problems.append(f"the new slides are {new}, {expect['newSlides']} expected")
    for index in new:
        slide = slides[index - 1]
        tree = ET.fromstring(z.read(slide)).find(f"{P}cSld/{P}spTree")
        shapes = [s for s in tree if s.tag not in (P + "nvGrpSpPr", P + "grpSpPr")]
        if len(shapes) != 1 or shapes[0].tag != P + "pic":
            problems.append(f"slide {index} holds {len(shapes)} shapes, one picture expected")
            continue
        picture = shapes[0]
        image = relationships(z, slide)[picture.find(f"{P}blipFill/{A}blip").get(R + "embed")][1]
        data = z.read(image)
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            problems.append(f"slide {index}: {image} is not a PNG")
            continue
        pixels = list(struct.unpack(">II", data[16:24]))
        if any(abs(a - b) > 1 for a, b in zip(pixels, expect["pagePixels"])):
            problems.append(f"slide {index}: the picture is {pixels} pixels, {expect['pagePixels']} expected")
        off = picture.find(f"{P}spPr/{A}xfrm/{A}off")
        ext = picture.find(f"{P}spPr/{A}xfrm/{A}ext")
        x, y, cx, cy = (int(off.get("x")), int(off.get("y")), int(ext.get("cx")), int(ext.get("cy")))
        if x < -2 or y < -2 or x + cx > slide_w + 2 or y + cy > slide_h + 2:
            problems.append(f"slide {index}: the picture ({x}, {y}, {cx}, {cy}) is not inside the slide")
        if abs(2 * x + cx - slide_w) > 4 or abs(2 * y + cy - slide_h) > 4:
            problems.append(f"slide {index}: the picture ({x}, {y}, {cx}, {cy}) is not centred")
        if min(abs(cx - slide_w), abs(cy - slide_h)) > 4:
            problems.append(f"slide {index}: the picture does not fill the slide on either side")
        if abs(cx / cy - pixels[0] / pixels[1]) > 0.01:
            problems.append(f"slide {index}: the picture lost its proportions")

    if expect.get("original"):
        original = zipfile.ZipFile(expect["original"])
        for name in original.namelist():
            if name in CHANGED_BY_A_COPY:
                continue
            if name not in names or z.read(name) != original.read(name):
                problems.append(f"{name} of the original presentation changed")
    return problems


def main():
    folder = Path(sys.argv[1])
    decks = sorted(folder.glob("*.pptx"))
    if not decks:
        print(f"no presentations in {folder}")
        return 1
    failed = False
    for deck in decks:
        expect = json.loads(Path(str(deck) + ".expect.json").read_text())
        problems = check(deck, expect)
        print(f"{deck.name}: {'ok' if not problems else 'FAILED'}")
        for problem in problems:
            print(f"  {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
