#!/usr/bin/env python3
"""The layer checker against small trees with known includes: it must name
every forbidden include by file and line, and pass the allowed ones."""

import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

# (file, include, forbidden)
CASES = [
    ("model/A.h", "platform/P.h", False),
    ("model/B.h", "comm/C.h", True),             # upward
    ("comm/C.cpp", "model/A.h", False),
    ("comm/D.cpp", "config/G.h", True),          # sideways, the forbidden direction
    ("config/G.cpp", "comm/C.h", False),         # sideways, the allowed direction
    ("comm/E.cpp", "app/M.h", True),             # upward across several layers
    ("monitor/V.cpp", "recorder/R.h", True),     # sideways between subsystems
    ("monitor/W.cpp", "controls/frontpanel/F.h", False),
    ("platform/Q.cpp", "resources/Packed.h", False),
    ("resources/R.h", "platform/P.h", True),
    ("controls/frontpanel/F.cpp", "controls/frontpanel/F.h", False),
    ("controls/frontpanel/G.cpp", "platform/P.h", True),
    ("controls/chart/H.cpp", "controls/frontpanel/F.h", False),  # controls share among themselves
    ("controls/chart/I.cpp", "model/A.h", True),
    ("app/M.cpp", "monitor/V.h", False),
    ("tests/comm/T.cpp", "app/M.h", False),      # tests include anything
    ("model/Z.cpp", "../app/M.h", True),         # a relative path counts by where it leads
    # The parts of graphs/: data < plot < dbwindow, csvwindow < setup < menu.
    ("graphs/data/S.cpp", "graphs/dbwindow/W.h", True),      # a window from the data service
    ("graphs/data/T.cpp", "graphs/data/S.h", False),
    ("graphs/data/U.cpp", "../dbwindow/W.h", True),          # relative, by where it leads
    ("graphs/dbwindow/W.cpp", "graphs/data/S.h", False),
    ("graphs/dbwindow/X.cpp", "graphs/plot/P.h", False),
    ("graphs/plot/P.cpp", "graphs/csvwindow/C.h", True),     # upward
    ("graphs/csvwindow/C.cpp", "graphs/dbwindow/W.h", True), # the two windows beside each other
    ("graphs/setup/G.cpp", "graphs/dbwindow/W.h", False),
    ("graphs/setup/H.cpp", "graphs/menu/M.h", True),
    ("graphs/menu/M.cpp", "graphs/setup/G.h", False),
    ("graphs/menu/N.cpp", "model/A.h", False),
    ("graphs/menu/O.cpp", "app/M.h", True),                  # the parts keep the folder's layer
    ("app/N.cpp", "graphs/menu/M.h", False),
    ("recorder/Q.cpp", "graphs/data/S.h", True),             # from outside the folder counts as one
]

# Source files of a folder of parts that lie outside its parts: each is
# named at its first line.
MISPLACED = ["graphs/Loose.cpp", "graphs/other/Stray.h"]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a", encoding="utf-8") as f:
        f.write(text)


def run(root):
    return subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for path, target, _ in CASES:
            # A comment line first, so that the reported line number is checked.
            write(root, path, f"// {target}\n#include \"{target}\"\n")
        write(root, "app/M.h", "")
        write(root, "graphs/dbwindow/W.h", "")
        for path in MISPLACED:
            write(root, path, "#include \"model/A.h\"\n")
        result = run(root)
        reported = set(line.split(": ")[0] for line in result.stdout.splitlines())
        expected = {f"{path}:2" for path, _, forbidden in CASES if forbidden}
        expected |= {f"{path}:1" for path in MISPLACED}
        if reported != expected:
            failures.append(f"reported {sorted(reported)}, expected {sorted(expected)}")
        if result.returncode != 1:
            failures.append(f"exit code {result.returncode} with forbidden includes")

    with tempfile.TemporaryDirectory() as root:
        for path, target, forbidden in CASES:
            if not forbidden:
                write(root, path, f"#include \"{target}\"\n")
        result = run(root)
        if result.returncode != 0 or result.stdout:
            failures.append(f"a tree of allowed includes fails: {result.stdout}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
