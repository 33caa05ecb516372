#!/usr/bin/env python3
"""Packs Ordova's resource sources into one resource set per language.

Inputs are string tables (*.tsv: id, Japanese, English, Chinese, Korean) and
resource scripts (*.rsc: menus, tool bars, accelerator tables and dialog
templates); resources/README.md describes both formats. For each language the
packer writes a C++ source that holds the language's resources as one JSON
document and a function that hands it out:

  --builtin FILE   Japanese, as the program's own resources
  --library DIR    ResEng.cpp, ResChn.cpp, ResKor.cpp, ResJpn.cpp for the
                   language libraries
  --symbol NAME    the name of the built-in function, and
  --language LANG  its language (tests pack samples this way)

Every problem is reported as "file:line: message" and fails the build, so a
missing translation or a duplicate id never reaches a user.
"""

import argparse
import json
import os
import re
import sys

LANGUAGES = ["ja", "en", "zh", "ko"]
LIBRARY_FILES = {"en": "ResEng.cpp", "zh": "ResChn.cpp", "ko": "ResKor.cpp", "ja": "ResJpn.cpp"}
FORMAT_NAME = "ordova-resources"
FORMAT_VERSION = 1
LIBRARY_SYMBOL = "OrdovaPackedResources"
MAX_ID = 65535
NO_ID = -1

COMMON_FLAGS = {"disabled", "hidden", "group"}
# Control kinds of dialog templates: the flags and keys each one accepts.
CONTROL_KINDS = {
    "STATIC":    ({"center", "right", "vcenter", "sunken", "nowrap"}, set()),
    "BUTTON":    (set(), set()),
    "DEFBUTTON": (set(), set()),
    "CHECKBOX":  ({"checked", "pushlike"}, set()),
    "RADIO":     ({"checked"}, set()),
    "GROUPBOX":  (set(), set()),
    "EDIT":      ({"readonly", "number", "password", "right", "center", "multiline"}, {"limit"}),
    "COMBOBOX":  ({"editable"}, {"item"}),
    "LISTBOX":   ({"multi"}, {"item"}),
    "LISTVIEW":  ({"gridlines", "multi"}, {"column"}),
    "TAB":       (set(), {"item"}),
    "IPADDRESS": (set(), set()),
    "UPDOWN":    ({"alignright"}, {"buddy", "min", "max"}),
    "PROGRESS":  (set(), {"min", "max"}),
    "DATETIME":  ({"date", "time"}, set()),
    "CUSTOM":    (set(), None),  # None: any key, handed to the control as a property
}
LIST_KEYS = {"item", "column"}
TEXT_KEYS = {"item", "column"}
INT_KEYS = {"limit", "buddy", "min", "max"}


class PackError(Exception):
    pass


def fail(where, message):
    raise PackError(f"{where}: {message}")


# ---------------------------------------------------------------- strings

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def unescape(text, where, escapes=ESCAPES):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text):
                fail(where, "a backslash ends the text")
            n = text[i + 1]
            mapped = escapes.get(n)
            if mapped is None:
                fail(where, f"unknown escape \\{n}")
            out.append(mapped)
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_id(token, where, allow_none=False):
    if allow_none and token in ("-", "-1"):
        return NO_ID
    if not re.fullmatch(r"\d+", token):
        fail(where, f"'{token}' is not an id")
    value = int(token)
    if value > MAX_ID:
        fail(where, f"id {value} is above {MAX_ID}")
    return value


def read_string_table(path, strings, origins):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            line = line.rstrip("\n").rstrip("\r")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "id":
                continue  # the header line
            if len(fields) != 1 + len(LANGUAGES):
                fail(where, f"{len(fields)} tab-separated fields, expected {1 + len(LANGUAGES)} "
                            "(id, Japanese, English, Chinese, Korean)")
            sid = parse_id(fields[0].strip(), where)
            if sid in strings:
                fail(where, f"string {sid} is already defined at {origins[sid]}")
            texts = [unescape(t, where) for t in fields[1:]]
            check_translations(texts, where, f"string {sid}")
            strings[sid] = texts
            origins[sid] = where


def check_translations(texts, where, what):
    empty = [LANGUAGES[i] for i, t in enumerate(texts) if t == ""]
    if empty and len(empty) != len(texts):
        fail(where, f"{what} lacks its text in: {', '.join(empty)}")


# ---------------------------------------------------------------- scripts

TOKEN = re.compile(r'''
    \s*(?:
      (?P<comment>\#.*)
    | "(?P<string>(?:[^"\\]|\\.)*)"
    | (?P<bar>\|)
    | @(?P<ref>\d+)
    | (?P<key>[A-Za-z][A-Za-z0-9_.]*)=
    | (?P<word>[^\s"|=#]+)
    )''', re.VERBOSE)


def unescape_script(text, where):
    return unescape(text, where, {**ESCAPES, '"': '"'})


def tokenize(line, where):
    tokens = []
    pos = 0
    line = line.rstrip()
    while pos < len(line):
        m = TOKEN.match(line, pos)
        if not m or m.end() == pos:
            fail(where, f"cannot read '{line[pos:].strip()}'")
        pos = m.end()
        if m.group("comment") is not None:
            break
        if m.group("string") is not None:
            tokens.append(("string", unescape_script(m.group("string"), where)))
        elif m.group("bar"):
            tokens.append(("bar", "|"))
        elif m.group("ref") is not None:
            tokens.append(("ref", int(m.group("ref"))))
        elif m.group("key") is not None:
            tokens.append(("key", m.group("key")))
        else:
            tokens.append(("word", m.group("word")))
    return tokens


class Line:
    def __init__(self, tokens, where):
        self.tokens = tokens
        self.pos = 0
        self.where = where

    def more(self):
        return self.pos < len(self.tokens)

    def peek(self):
        return self.tokens[self.pos] if self.more() else (None, None)

    def take(self):
        token = self.peek()
        self.pos += 1
        return token

    def word(self, what):
        kind, value = self.take()
        if kind != "word":
            fail(self.where, f"expected {what}")
        return value

    def number(self, what):
        value = self.word(what)
        if not re.fullmatch(r"-?\d+", value):
            fail(self.where, f"expected {what}, found '{value}'")
        return int(value)

    def has_text(self):
        return self.peek()[0] in ("string", "ref")

    def text(self, strings):
        """One text for all languages, four texts joined by '|', or @id."""
        kind, value = self.take()
        if kind == "ref":
            if value not in strings:
                fail(self.where, f"@{value} names no string")
            return list(strings[value])
        if kind != "string":
            fail(self.where, "expected a text")
        texts = [value]
        while self.peek()[0] == "bar":
            self.take()
            kind, value = self.take()
            if kind != "string":
                fail(self.where, "expected a text after '|'")
            texts.append(value)
        if len(texts) == 1:
            return texts * len(LANGUAGES)
        if len(texts) != len(LANGUAGES):
            fail(self.where, f"{len(texts)} texts, expected one or {len(LANGUAGES)} (ja | en | zh | ko)")
        check_translations(texts, self.where, "the text")
        return texts

    def end(self):
        if self.more():
            fail(self.where, f"unexpected '{self.peek()[1]}'")


class Script:
    def __init__(self, path, strings, resources):
        self.path = path
        self.strings = strings
        self.res = resources
        with open(path, encoding="utf-8") as f:
            raw = f.read().split("\n")
        self.lines = []
        for number, text in enumerate(raw, 1):
            where = f"{path}:{number}"
            tokens = tokenize(text, where)
            if tokens:
                self.lines.append(Line(tokens, where))
        self.index = 0

    def next_line(self, block_where):
        if self.index >= len(self.lines):
            fail(block_where, "block has no END")
        line = self.lines[self.index]
        self.index += 1
        return line

    def block(self, block_where, expected):
        """The entries of a block up to its END, as (keyword, line)."""
        while True:
            line = self.next_line(block_where)
            keyword = line.word(expected)
            if keyword == "END":
                line.end()
                return
            yield keyword, line

    def parse(self):
        while self.index < len(self.lines):
            line = self.next_line(self.path)
            keyword = line.word("MENU, TOOLBAR, ACCELERATORS or DIALOG")
            parser = {"MENU": self.menu, "TOOLBAR": self.toolbar,
                      "ACCELERATORS": self.accelerators, "DIALOG": self.dialog}.get(keyword)
            if parser is None:
                fail(line.where, f"unknown block '{keyword}'")
            parser(line)

    def claim(self, kind, rid, where):
        table = self.res[kind]
        if rid in table:
            fail(where, f"{kind[:-1]} {rid} is already defined at {table[rid]['where']}")
        return table

    # MENU id / POPUP text ... END / ITEM id text [checked] [grayed] / SEPARATOR / END
    def menu(self, head):
        rid = parse_id(head.word("a menu id"), head.where)
        head.end()
        table = self.claim("menus", rid, head.where)
        table[rid] = {"where": head.where, "items": self.menu_items(head.where)}

    def menu_items(self, block_where):
        items = []
        for keyword, line in self.block(block_where, "ITEM, POPUP, SEPARATOR or END"):
            if keyword == "SEPARATOR":
                line.end()
                items.append({"separator": True})
            elif keyword == "POPUP":
                text = line.text(self.strings)
                flags = self.flags(line, {"grayed"})
                items.append({"popup": text, "flags": flags, "items": self.menu_items(line.where)})
            elif keyword == "ITEM":
                cid = parse_id(line.word("a command id"), line.where)
                text = line.text(self.strings)
                flags = self.flags(line, {"checked", "grayed"})
                items.append({"id": cid, "text": text, "flags": flags})
            else:
                fail(line.where, f"unknown menu entry '{keyword}'")
        return items

    def flags(self, line, allowed):
        flags = []
        while line.more():
            flag = line.word("a flag")
            if flag not in allowed:
                fail(line.where, f"unknown flag '{flag}' (allowed: {', '.join(sorted(allowed)) or 'none'})")
            flags.append(flag)
        return flags

    # TOOLBAR id width height / BUTTON id icon / SEPARATOR / END
    def toolbar(self, head):
        rid = parse_id(head.word("a tool bar id"), head.where)
        width = head.number("the button width")
        height = head.number("the button height")
        head.end()
        table = self.claim("toolbars", rid, head.where)
        buttons = []
        for keyword, line in self.block(head.where, "BUTTON, SEPARATOR or END"):
            if keyword == "SEPARATOR":
                buttons.append({"id": 0, "icon": ""})
            elif keyword == "BUTTON":
                cid = parse_id(line.word("a command id"), line.where)
                icon = line.word("an icon name")
                if not re.fullmatch(r"[A-Za-z0-9_-]+", icon):
                    fail(line.where, f"icon name '{icon}' may hold only letters, digits, '_' and '-'")
                buttons.append({"id": cid, "icon": icon})
            else:
                fail(line.where, f"unknown tool bar entry '{keyword}'")
            line.end()
        table[rid] = {"where": head.where, "width": width, "height": height, "buttons": buttons}

    # ACCELERATORS id / KEY "Ctrl+N" id / END
    def accelerators(self, head):
        rid = parse_id(head.word("an accelerator table id"), head.where)
        head.end()
        table = self.claim("accelerators", rid, head.where)
        keys = []
        for keyword, line in self.block(head.where, "KEY or END"):
            if keyword != "KEY":
                fail(line.where, f"unknown accelerator entry '{keyword}'")
            kind, sequence = line.take()
            if kind != "string" or not sequence:
                fail(line.where, 'expected a key such as "Ctrl+N"')
            cid = parse_id(line.word("a command id"), line.where)
            line.end()
            keys.append({"key": sequence, "id": cid})
        table[rid] = {"where": head.where, "keys": keys}

    # DIALOG id width height caption / KIND id x y w h [text] [flags] [key=value] / END
    def dialog(self, head):
        rid = parse_id(head.word("a dialog id"), head.where)
        width = head.number("the dialog width")
        height = head.number("the dialog height")
        caption = head.text(self.strings) if head.more() else [""] * len(LANGUAGES)
        head.end()
        table = self.claim("dialogs", rid, head.where)
        controls = []
        seen = {}
        for kind, line in self.block(head.where, "a control kind or END"):
            controls.append(self.control(kind, line, seen))
        for control in controls:
            buddy = control["props"].get("buddy")
            if buddy is not None and buddy not in seen:
                fail(control["where"], f"buddy {buddy} is no control of this dialog")
        table[rid] = {"where": head.where, "width": width, "height": height,
                      "caption": caption, "controls": controls}

    def control(self, kind, line, seen):
        if kind not in CONTROL_KINDS:
            fail(line.where, f"unknown control kind '{kind}' (known: {', '.join(CONTROL_KINDS)})")
        allowed_flags, allowed_keys = CONTROL_KINDS[kind]
        cid = parse_id(line.word("a control id or '-'"), line.where, allow_none=True)
        if cid != NO_ID:
            if cid in seen:
                fail(line.where, f"control id {cid} is already used at {seen[cid]}")
            seen[cid] = line.where
        x, y, w, h = (line.number(n) for n in ("x", "y", "width", "height"))
        text = line.text(self.strings) if line.has_text() else [""] * len(LANGUAGES)
        flags = []
        props = {}
        while line.more():
            token_kind, value = line.take()
            if token_kind == "word":
                if value not in allowed_flags | COMMON_FLAGS:
                    fail(line.where, f"unknown flag '{value}' for {kind}")
                flags.append(value)
            elif token_kind == "key":
                self.control_property(kind, value, allowed_keys, line, props)
            else:
                fail(line.where, f"unexpected '{value}'")
        if kind == "CUSTOM" and "class" not in props:
            fail(line.where, "CUSTOM needs class=\"...\"")
        if kind == "DATETIME" and {"date", "time"} <= set(flags):
            fail(line.where, "DATETIME is either date or time")
        return {"where": line.where, "kind": kind, "id": cid, "rect": [x, y, w, h],
                "text": text, "flags": flags, "props": props}

    def control_property(self, kind, key, allowed_keys, line, props):
        if allowed_keys is not None and key not in allowed_keys:
            fail(line.where, f"unknown key '{key}' for {kind}")
        if key in TEXT_KEYS or (allowed_keys is None and line.has_text()):
            value = line.text(self.strings)
        else:
            raw = line.word(f"a value for {key}")
            if key in INT_KEYS and not re.fullmatch(r"-?\d+", raw):
                fail(line.where, f"{key} needs a number")
            value = int(raw) if re.fullmatch(r"-?\d+", raw) else raw
        if key in LIST_KEYS:
            props.setdefault(key, []).append(value)
        elif key in props:
            fail(line.where, f"'{key}' is given twice")
        else:
            props[key] = value


# ---------------------------------------------------------------- output

def menu_for(items, lang):
    out = []
    for item in items:
        if item.get("separator"):
            out.append({"separator": True})
        elif "popup" in item:
            out.append({"popup": item["popup"][lang], "flags": item["flags"],
                        "items": menu_for(item["items"], lang)})
        else:
            out.append({"id": item["id"], "text": item["text"][lang], "flags": item["flags"]})
    return out


def control_for(control, lang):
    props = {}
    for key, value in control["props"].items():
        if key in LIST_KEYS:
            props[key] = [v[lang] for v in value]
        elif isinstance(value, list):
            props[key] = value[lang]
        else:
            props[key] = value
    return {"kind": control["kind"].lower(), "id": control["id"], "rect": control["rect"],
            "text": control["text"][lang], "flags": control["flags"], "props": props}


def resource_set(lang_code, strings, res):
    lang = LANGUAGES.index(lang_code)
    return {
        "format": FORMAT_NAME,
        "version": FORMAT_VERSION,
        "language": lang_code,
        "strings": {str(k): v[lang] for k, v in sorted(strings.items())},
        "menus": {str(k): menu_for(v["items"], lang) for k, v in sorted(res["menus"].items())},
        "toolbars": {str(k): {"width": v["width"], "height": v["height"], "buttons": v["buttons"]}
                     for k, v in sorted(res["toolbars"].items())},
        "accelerators": {str(k): v["keys"] for k, v in sorted(res["accelerators"].items())},
        "dialogs": {str(k): {"width": v["width"], "height": v["height"], "caption": v["caption"][lang],
                             "controls": [control_for(c, lang) for c in v["controls"]]}
                    for k, v in sorted(res["dialogs"].items())},
    }


def cpp_source(document, function, exported):
    data = json.dumps(document, ensure_ascii=False, separators=(",", ":"), sort_keys=False)
    encoded = data.encode("utf-8")
    chunks = []
    # Plain literals of escaped bytes keep the source ASCII whatever the texts hold.
    step = 96
    for i in range(0, len(encoded), step):
        part = "".join(f"\\x{b:02x}" for b in encoded[i:i + step])
        chunks.append(f'    "{part}"')
    attribute = '__attribute__((visibility("default"))) ' if exported else ""
    linkage = 'extern "C" ' if exported else ""
    return (
        "// Generated by resources/pack_resources.py from the resource sources. Do not edit.\n"
        "#include <cstddef>\n\n"
        "namespace {\n"
        "const char kPacked[] =\n" + "\n".join(chunks) + ";\n"
        "}\n\n"
        f"{linkage}{attribute}const char* {function}(std::size_t* size)\n"
        "{\n"
        "    *size = sizeof(kPacked) - 1;\n"
        "    return kPacked;\n"
        "}\n"
    )


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--builtin", help="C++ file for the built-in Japanese resources")
    parser.add_argument("--symbol", default="OrdovaBuiltInPackedResources",
                        help="function of the built-in resources")
    parser.add_argument("--language", default="ja", choices=LANGUAGES,
                        help="language of the built-in resources")
    parser.add_argument("--library", help="folder for the language libraries' C++ files")
    parser.add_argument("sources", nargs="*")
    args = parser.parse_args()

    strings, origins = {}, {}
    res = {"menus": {}, "toolbars": {}, "accelerators": {}, "dialogs": {}}
    try:
        tables = sorted(s for s in args.sources if s.endswith(".tsv"))
        scripts = sorted(s for s in args.sources if s.endswith(".rsc"))
        others = [s for s in args.sources if s not in tables and s not in scripts]
        if others:
            raise PackError(f"{others[0]}: neither a .tsv string table nor a .rsc script")
        for path in tables:  # strings first: scripts may refer to them with @id
            read_string_table(path, strings, origins)
        for path in scripts:
            Script(path, strings, res).parse()
    except PackError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1

    if args.builtin:
        write_if_changed(args.builtin, cpp_source(resource_set(args.language, strings, res), args.symbol, False))
    if args.library:
        for lang, name in LIBRARY_FILES.items():
            write_if_changed(os.path.join(args.library, name),
                             cpp_source(resource_set(lang, strings, res), LIBRARY_SYMBOL, True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
