#!/usr/bin/env python3
"""Checks every #include of the product code against the layer table.

Prints one line per wrong include, "path:line: <include> — <why>", and exits 1
if there is any; otherwise prints what it read and exits 0. A table that cannot
be read, or that allows an arrow a "never" line refuses, exits 2.

    check_layers.py [--root DIR] [--table FILE]

Only the folders named on the table's "roots" line are read, so test trees and
tools elsewhere in the repository are not product code here.
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path, PurePosixPath

SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx"}

INCLUDE_LINE = re.compile(r"^\s*#\s*include(?:_next)?\b\s*(.*)$")
INCLUDE_NAME = re.compile(r'^(?:<([^>]*)>|"([^"]*)")')


class TableError(Exception):
    pass


@dataclass
class Row:
    folder: str
    line: int
    wx: str = "none"  # "none", "all" or "set"
    wx_set: str = ""
    may_include: list = field(default_factory=list)


@dataclass
class Table:
    path: str
    roots: list = field(default_factory=list)
    wx_sets: dict = field(default_factory=dict)
    never: list = field(default_factory=list)  # (from, to, line, from that folder alone)
    rows: dict = field(default_factory=dict)


def within(folder, outer):
    """True if folder is outer itself or lies below it."""
    return folder == outer or folder.startswith(outer + "/")


def is_ui(folder):
    return "ui" in folder.split("/")


def refused_by_never(table, src, dst):
    for never_from, never_to, _, alone in table.never:
        if (src == never_from if alone else within(src, never_from)) and within(dst, never_to):
            return ("=" if alone else "") + never_from, never_to
    return None


def valid_folder(name):
    return bool(name) and not name.startswith("/") and not name.endswith("/") \
        and all(piece not in ("", ".", "..") for piece in name.split("/"))


def read_table(path):
    table = Table(path=str(path))
    try:
        text = Path(path).read_text(encoding="utf-8")
    except OSError as err:
        raise TableError(f"{path}: cannot read the table: {err.strerror}")
    errors = []

    def error(number, message):
        errors.append(f"{path}:{number}: {message}")

    roots_line = 0
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "roots":
            table.roots.extend(words[1:])
            roots_line = roots_line or number
        elif words[0] == "wxset":
            if len(words) < 4 or words[2] != "=":
                error(number, "expected: wxset <name> = <wx header>...")
            elif words[1] in table.wx_sets:
                error(number, f"wx set {words[1]} is named twice")
            else:
                table.wx_sets[words[1]] = set(words[3:])
        elif words[0] == "never":
            if len(words) < 4 or words[2] != "->":
                error(number, "expected: never [=]<folder> -> <folder>...")
            else:
                alone = words[1].startswith("=")
                for target in words[3:]:
                    table.never.append((words[1][1:] if alone else words[1], target, number, alone))
        elif ":" in line:
            head, tail = line.split(":", 1)
            head = head.split()
            if not 1 <= len(head) <= 2:
                error(number, "expected: <folder> [wx | wx=<wxset>] : <folder>...")
                continue
            row = Row(folder=head[0], line=number, may_include=tail.split())
            if len(head) == 2:
                flag = head[1]
                if flag == "wx":
                    row.wx = "all"
                elif flag.startswith("wx="):
                    row.wx, row.wx_set = "set", flag[3:]
                else:
                    error(number, f"unknown flag {flag}; expected wx or wx=<wxset>")
            if row.folder in table.rows:
                error(number, f"{row.folder} has a row already (line {table.rows[row.folder].line})")
            else:
                table.rows[row.folder] = row
        else:
            error(number, f"cannot read this line: {line}")

    if not table.roots:
        error(1, "no roots line; the check would read nothing")
    for root in table.roots:
        if "/" in root or not valid_folder(root):
            error(roots_line, f"root {root} must be one top folder name")

    def check_folder(number, name):
        if not valid_folder(name):
            error(number, f"{name} is not a folder path from the source root")
        elif name.split("/")[0] not in table.roots:
            error(number, f"{name} does not lie in a root folder ({' '.join(table.roots)})")

    for never_from, never_to, number, _ in table.never:
        check_folder(number, never_from)
        check_folder(number, never_to)
    for row in table.rows.values():
        check_folder(row.line, row.folder)
        if row.wx == "set" and row.wx_set not in table.wx_sets:
            error(row.line, f"{row.folder}: no wxset named {row.wx_set}")
        for target in row.may_include:
            if target not in table.rows:
                error(row.line, f"{row.folder} may include {target}, which has no row")
            elif target == row.folder:
                error(row.line, f"{row.folder} lists itself; its own folder is always allowed")
            elif is_ui(target) and not is_ui(row.folder):
                error(row.line, f"{row.folder} may include {target}: a ui folder is included only from ui folders")
            else:
                refused = refused_by_never(table, row.folder, target)
                if refused:
                    error(row.line, f"{row.folder} may include {target}, "
                                    f"but line \"never {refused[0]} -> {refused[1]}\" refuses it")
    if errors:
        raise TableError("\n".join(errors))
    return table


def blank_comments(text):
    """Returns text with its comments replaced by spaces, newlines kept, so an
    include written in a comment is not read and line numbers stay right.
    String and character literals are skipped so that "a/*b" opens no comment."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == '"' and re.search(r"(?:^|[^A-Za-z0-9_])(?:u8|u|U|L)?R$", text[max(0, i - 4):i]):
            match = re.match(r'"([^()\\\s]{0,16})\(', text[i:])
            if not match:
                out.append(c)
                i += 1
                continue
            close = ")" + match.group(1) + '"'
            end = text.find(close, i + match.end())
            end = n if end < 0 else end + len(close)
            out.append(text[i:end])
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            # A lone apostrophe is a digit separator (1'000), not a literal.
            if c == "'" and (j >= n or text[j] != c or j - i > 12):
                out.append(c)
                i += 1
                continue
            end = min(j + 1, n)
            out.append(text[i:end])
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def includes_of(text):
    """Yields (line number, the include as written, the header name or None)."""
    for number, line in enumerate(blank_comments(text).splitlines(), 1):
        match = INCLUDE_LINE.match(line)
        if not match:
            continue
        rest = match.group(1).strip()
        name = INCLUDE_NAME.match(rest)
        if name:
            header = name.group(1) if name.group(1) is not None else name.group(2)
            yield number, name.group(0), header
        else:
            yield number, rest, None


def judge(table, root, folder, row, written, header):
    """Returns why the include is wrong, or None if the row allows it."""
    if header is None:
        return "an include through a macro cannot be checked; name the header"
    name = header.replace("\\", "/")
    if name.startswith("/") or re.match(r"^[A-Za-z]:/", name):
        return "absolute include; write includes from the source root"
    pieces = [piece for piece in name.split("/") if piece not in ("", ".")]
    if ".." in pieces:
        return "relative include leaves the folder; write includes from the source root"
    if not pieces:
        return "empty include"

    if pieces[0] == "wx":
        if row.wx == "all":
            return None
        if row.wx == "set":
            allowed = table.wx_sets[row.wx_set]
            if "/".join(pieces) in allowed:
                return None
            return (f"{folder} may include only the wx headers of set {row.wx_set}: "
                    + " ".join(sorted(allowed)))
        return f"{folder} is core code and never includes wx"

    if pieces[0] in table.roots:
        target = "/".join(pieces[:-1])
        refused = refused_by_never(table, folder, target)
        if refused:
            return f"{refused[0]} never includes {refused[1]}"
        if is_ui(target) and not is_ui(folder):
            return f"{target} is a ui folder; only ui folders include its headers"
        if target == folder:
            return None
        if target not in table.rows:
            return f"{target or pieces[0]} has no row in the layer table"
        if target not in row.may_include:
            return f"{folder} may not include {target}"
        return None

    # A quoted name that lies in a subfolder of this file's folder reaches that
    # subfolder's headers past the include roots ("ui/x.h" from q730/shell).
    if written.startswith('"') and len(pieces) > 1 and (root / folder / Path(*pieces)).is_file():
        return f"relative include into {folder}/{'/'.join(pieces[:-1])}; write includes from the source root"
    return None


def product_sources(root, table):
    for top in sorted(set(table.roots)):
        base = root / top
        if not base.is_dir():
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if Path(name).suffix in SOURCE_SUFFIXES:
                    yield Path(dirpath, name).relative_to(root)


def check(root, table):
    """Returns (violation lines, files read, includes read)."""
    violations = []
    files = includes = 0
    for relative in product_sources(root, table):
        files += 1
        path = PurePosixPath(relative.as_posix())
        folder = str(path.parent)
        row = table.rows.get(folder)
        if row is None:
            violations.append(f"{path}:1: {path.name} — {folder} has no row in the layer table; add one")
            continue
        text = (root / relative).read_text(encoding="utf-8", errors="replace")
        for number, written, header in includes_of(text):
            includes += 1
            why = judge(table, root, folder, row, written, header)
            if why:
                violations.append(f"{path}:{number}: {written} — {why}")
    return violations, files, includes


def main(argv=None):
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description="Check the includes of the product code against the layer table.")
    parser.add_argument("--root", default=str(here.parent.parent),
                        help="source root to read (default: this repository)")
    parser.add_argument("--table", default=str(here / "layers.txt"),
                        help="layer table (default: layers.txt beside this script)")
    args = parser.parse_args(argv)

    root = Path(args.root)
    if not root.is_dir():
        print(f"{root}: no such folder", file=sys.stderr)
        return 2
    try:
        table = read_table(args.table)
    except TableError as err:
        print(err, file=sys.stderr)
        return 2

    violations, files, includes = check(root, table)
    for line in violations:
        print(line)
    if violations:
        print(f"layers: {len(violations)} wrong in {files} files and {includes} includes read", file=sys.stderr)
        return 1
    print(f"layers: {files} files and {includes} includes read; all follow {args.table}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
