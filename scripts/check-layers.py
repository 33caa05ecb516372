#!/usr/bin/env python3
"""Checks that no source file includes from a folder above its own layer.

Layers, lowest first:
    resources < platform < model < comm, config
              < monitor, recorder, settings, graphs, reports < app

A file may include from its own folder and from any lower layer. Folders of
one layer do not include each other, with one exception: config/ may include
comm/ (confirming the communication settings rebuilds the channel table),
never the other way round. The controls under controls/ include nothing
outside controls/, so that they link nothing of the program; the program may
include them. tests/, tools/ and bench/ may include anything.

A folder that is built of parts keeps every source file in one of its
sub-folders, and the same rule holds between them, lowest first:
    graphs/: data < plot < dbwindow, csvwindow < setup < menu
A part includes from itself and from the parts below it; the data service
(data/) includes no window. From outside, the folder counts as one.

Prints every offending include as file:line and exits 1; exits 0 when there
is none.

Usage: check-layers.py [--root DIR]    (default: the repository of this script)
"""

import argparse
import os
import re
import sys

LAYERS = {
    "resources": 0,
    "platform": 1,
    "model": 2,
    "comm": 3,
    "config": 3,
    "monitor": 4,
    "recorder": 4,
    "settings": 4,
    "graphs": 4,
    "reports": 4,
    "app": 5,
}
# The folders built of parts, with the layers of their parts.
PARTS = {
    "graphs": {
        "data": 0,
        "plot": 1,
        "dbwindow": 2,
        "csvwindow": 2,
        "setup": 3,
        "menu": 4,
    },
}
# Includes allowed between folders of one layer: (from, to).
SIDEWAYS_ALLOWED = {("config", "comm")}
CONTROLS = "controls"
EXEMPT = {"tests", "tools", "bench"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def unit_of(relative_path):
    """The folder that a path belongs to for the rule: its top folder, or
    top/part in a folder built of parts ("graphs/data"), or the top folder
    alone for a path there outside its parts; None for a path outside the
    folders the rule knows."""
    components = relative_path.replace(os.sep, "/").split("/")
    top = components[0]
    if top in PARTS and len(components) > 2 and components[1] in PARTS[top]:
        return f"{top}/{components[1]}"
    return top if top in LAYERS or top in EXEMPT or top == CONTROLS else None


def top_of(unit):
    return unit.split("/")[0]


def included_unit(root, including_file, target):
    """The folder that an include refers to: beside the including file when
    the file exists there, else by its first path component."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    if os.path.isfile(beside):
        relative = os.path.relpath(beside, root)
        if not relative.startswith(".."):
            return unit_of(relative)
    return unit_of(target)


def part_violation(source, target):
    """Why one part of a folder may not include another part of it, or None
    when it may."""
    top, source_part = source.split("/")
    target_part = target.split("/")[1]
    ranks = PARTS[top]
    if ranks[target_part] > ranks[source_part]:
        return f"{source}/ may not include from {target}/, a part above it"
    if ranks[target_part] == ranks[source_part]:
        return f"{source}/ may not include from {target}/, a part beside it"
    return None


def violation(source, target):
    """Why source may not include target, or None when it may."""
    if source == target or source in EXEMPT:
        return None
    if top_of(source) == top_of(target) and "/" in source and "/" in target:
        return part_violation(source, target)
    source, target = top_of(source), top_of(target)
    if source == target:
        return None
    if source == CONTROLS:
        return "a control includes nothing of the program"
    if target == CONTROLS:
        return None
    if target in EXEMPT:
        return f"{target}/ is not part of the program"
    if LAYERS[target] > LAYERS[source]:
        return f"{source}/ may not include from {target}/, a layer above it"
    if LAYERS[target] == LAYERS[source] and (source, target) not in SIDEWAYS_ALLOWED:
        return f"{source}/ may not include from {target}/, a folder of the same layer"
    return None


def outside_parts(unit):
    """Why a source file of this unit stands outside the parts of its
    folder, or None."""
    if unit in PARTS:
        return f"{unit}/ keeps its sources in its parts: " + ", ".join(sorted(PARTS[unit]))
    return None


def source_files(root):
    for top in sorted(os.listdir(root)):
        if unit_of(top) is None:
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def check(root):
    """The offending includes under root, as printable lines."""
    offences = []
    for path in source_files(root):
        source = unit_of(os.path.relpath(path, root))
        if source is None:
            continue
        misplaced = outside_parts(source)
        if misplaced:
            offences.append(f"{os.path.relpath(path, root)}:1: {misplaced}")
            continue
        with open(path, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_unit(root, path, match.group(1))
                if target is None:
                    continue
                reason = violation(source, target)
                if reason:
                    where = os.path.relpath(path, root)
                    offences.append(f"{where}:{number}: #include \"{match.group(1)}\": {reason}")
    return offences


def main():
    parser = argparse.ArgumentParser(description="Checks the include rule of the source folders.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    offences = check(os.path.abspath(args.root))
    for offence in offences:
        print(offence)
    if offences:
        print(f"{len(offences)} include(s) break the layer rule", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
