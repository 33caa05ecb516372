#!/usr/bin/env python3
"""The resource packer refuses faulty sources with the file and line, and packs
sound ones into one set per language."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

PACKER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "resources", "pack_resources.py")

HEADER = "id\tja\ten\tzh\tko\n"


def pack(files, *options):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in files.items():
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            paths.append(path)
        out = os.path.join(folder, "out.cpp")
        run = subprocess.run([sys.executable, PACKER, "--builtin", out, *options, *paths],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return None, run.stderr
        with open(out, encoding="utf-8") as f:
            source = f.read()
        literal = "".join(re.findall(r'"((?:\\x[0-9a-f]{2})*)"', source))
        data = bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-f]{2})", literal))
        return json.loads(data.decode("utf-8")), ""


class Packer(unittest.TestCase):
    def test_faulty_sources_are_refused_with_their_line(self):
        cases = [
            ("a.tsv", HEADER + "1\tja\ten\tzh\n", "a.tsv:2", "fields"),
            ("a.tsv", HEADER + "1\tja\t\tzh\tko\n", "a.tsv:2", "en"),
            ("a.tsv", HEADER + "1\ta\tb\tc\td\n1\ta\tb\tc\td\n", "a.tsv:3", "already defined"),
            ("a.tsv", HEADER + "x\ta\tb\tc\td\n", "a.tsv:2", "not an id"),
            ("a.rsc", "DIALOG 1 10 10 \"t\"\n  SLIDER 5 0 0 1 1\nEND\n", "a.rsc:2", "unknown control kind"),
            ("a.rsc", "DIALOG 1 10 10\n  EDIT 5 0 0 1 1 bold\nEND\n", "a.rsc:2", "unknown flag"),
            ("a.rsc", "DIALOG 1 10 10\n  EDIT 5 0 0 1 1\n  EDIT 5 0 0 1 1\nEND\n", "a.rsc:3", "already used"),
            ("a.rsc", "DIALOG 1 10 10\n  UPDOWN 5 0 0 1 1 buddy=6\nEND\n", "a.rsc:2", "buddy"),
            ("a.rsc", "DIALOG 1 10 10\n  STATIC - 0 0 1 1 \"a\" | \"b\"\nEND\n", "a.rsc:2", "expected one or 4"),
            ("a.rsc", "DIALOG 1 10 10\n  STATIC - 0 0 1 1 @77\nEND\n", "a.rsc:2", "names no string"),
            ("a.rsc", "DIALOG 1 10 10\n  CUSTOM 9 0 0 1 1\nEND\n", "a.rsc:2", "class"),
            ("a.rsc", "MENU 2\n  ITEM 5 \"x\"\n", "a.rsc:1", "no END"),
            ("a.rsc", "MENU 2\nEND\nMENU 2\nEND\n", "a.rsc:3", "already defined"),
        ]
        for name, text, where, message in cases:
            with self.subTest(text=text):
                packed, error = pack({name: text})
                self.assertIsNone(packed)
                self.assertIn(where, error)
                self.assertIn(message, error)

    def test_each_language_gets_its_own_texts(self):
        files = {
            "s.tsv": HEADER + "# comment\n7\t二行\\n目\ttwo\\nlines\t两\t둘\n",
            "s.rsc": ('DIALOG 3 20 30 "題" | "Title" | "题" | "제목"\n'
                      '  STATIC - 1 2 3 4 @7 center  # comment\n'
                      '  COMBOBOX 8 1 1 9 9 item="a" item="い" | "b" | "c" | "d"\n'
                      '  CUSTOM 9 0 0 1 1 class="{X}" Mode=2 Name="n"\n'
                      'END\n'),
        }
        japanese, _ = pack(files)
        english, _ = pack(files, "--language", "en")
        self.assertEqual(japanese["strings"]["7"], "二行\n目")
        self.assertEqual(english["strings"]["7"], "two\nlines")
        dialog = english["dialogs"]["3"]
        self.assertEqual(dialog["caption"], "Title")
        static, combo, custom = dialog["controls"]
        self.assertEqual((static["id"], static["text"], static["flags"]), (-1, "two\nlines", ["center"]))
        self.assertEqual(combo["props"]["item"], ["a", "b"])
        self.assertEqual(custom["props"], {"class": "{X}", "Mode": 2, "Name": "n"})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
