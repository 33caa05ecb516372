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
]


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
        result = run(root)
        reported = set(line.split(": ")[0] for line in result.stdout.splitlines())
        expected = {f"{path}:2" for path, _, forbidden in CASES if forbidden}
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
