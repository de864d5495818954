#!/usr/bin/env python3
"""Tests of the layer check: small product trees in a temporary folder, checked
against a small table shaped like the real one, plus a wx-limited row."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "scripts" / "layers" / "check_layers.py"

TABLE_HEAD = """\
roots portwire shared q730 r640 launcher
wxset zip-xml = wx/zipstrm.h wx/xml/xml.h wx/wfstream.h wx/mstream.h wx/string.h  # wxBase only
never shared -> q730 r640 launcher
never q730/document -> q730/link
never q730/ladder -> q730/link
"""

TABLE_ROWS = """\
portwire          :
shared/base       :
shared/link       : portwire shared/base
shared/ui     wx  : shared/base
q730/ladder       : shared/base
q730/document     : q730/ladder shared/base
q730/link         : q730/document q730/ladder shared/link shared/base portwire
q730/shell        : q730/document shared/base
q730/shell/ui wx  : q730/shell q730/link shared/ui shared/base
r640/workbook wx=zip-xml : shared/base
"""


def run_check(files, table=TABLE_HEAD + TABLE_ROWS):
    """Writes files ({path: text}) and the table into a fresh tree and runs the
    check on it. Returns (exit code, stdout lines, stderr)."""
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp, "src")
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        root.mkdir(exist_ok=True)
        table_path = Path(tmp, "layers.txt")
        table_path.write_text(table, encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECK), "--root", str(root), "--table", str(table_path)],
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout.splitlines(), done.stderr


class WrongIncludes(unittest.TestCase):
    """Each tree holds one wrong include (or one stray file); the check reports
    exactly that one, at its line, and fails."""

    # (case, file, text, line reported, include reported, why contains, other files)
    CASES = [
        ("core includes wx",
         "q730/link/session.cpp", "#include <vector>\n#include <wx/string.h>\n",
         2, "<wx/string.h>", "q730/link is core code and never includes wx", {}),
        ("core includes wx written in quotes",
         "shared/base/texts.cpp", '#include "wx/app.h"\n',
         1, '"wx/app.h"', "never includes wx", {}),
        ("shared includes q730",
         "shared/link/frames.cpp", '#include "shared/base/codes.h"\n#include "q730/document/q730_doc.h"\n',
         2, '"q730/document/q730_doc.h"', "shared never includes q730", {}),
        ("shared ui includes r640 though its row allows wx",
         "shared/ui/bar.cpp", '#include "r640/pages/page.h"\n',
         1, '"r640/pages/page.h"', "shared never includes r640", {}),
        ("q730/document includes q730/link",
         "q730/document/doc.cpp", '#include "q730/link/drive_session.h"\n',
         1, '"q730/link/drive_session.h"', "q730/document never includes q730/link", {}),
        ("q730/ladder includes q730/link",
         "q730/ladder/program.h", '#pragma once\n#include "q730/link/drive_state.h"\n',
         2, '"q730/link/drive_state.h"', "q730/ladder never includes q730/link", {}),
        ("core includes a shared ui header",
         "q730/link/texts.cpp", '#include "shared/ui/wx_text.h"\n',
         1, '"shared/ui/wx_text.h"', "shared/ui is a ui folder", {}),
        ("core includes the ui folder below its own",
         "q730/shell/status.cpp", '#include "q730/shell/ui/main_frame.h"\n',
         1, '"q730/shell/ui/main_frame.h"', "q730/shell/ui is a ui folder", {}),
        ("row does not list the folder",
         "q730/shell/tree.cpp", '#include "q730/link/drive_session.h"\n',
         1, '"q730/link/drive_session.h"', "q730/shell may not include q730/link", {}),
        ("transport includes a shared folder",
         "portwire/serial.cpp", '#include "shared/base/codes.h"\n',
         1, '"shared/base/codes.h"', "portwire may not include shared/base", {}),
        ("a header folder is matched exactly, not by its parent's row",
         "q730/document/doc.cpp", '#include "q730/document/detail/x.h"\n',
         1, '"q730/document/detail/x.h"', "q730/document/detail has no row", {}),
        ("parent folder include",
         "q730/link/session.cpp", '#include "../document/q730_doc.h"\n',
         1, '"../document/q730_doc.h"', "relative include leaves the folder", {}),
        ("parent folder inside a path from the root",
         "q730/link/session.cpp", '#include "q730/link/../document/q730_doc.h"\n',
         1, '"q730/link/../document/q730_doc.h"', "relative include leaves the folder", {}),
        ("include into a subfolder past the include roots",
         "q730/shell/status.cpp", '#include "ui/main_frame.h"\n',
         1, '"ui/main_frame.h"', "relative include into q730/shell/ui",
         {"q730/shell/ui/main_frame.h": "#pragma once\n"}),
        ("include through a macro",
         "q730/link/session.cpp", "#define HEADER <wx/app.h>\n#include HEADER\n",
         2, "HEADER", "macro", {}),
        ("a string holding /* hides no include",
         "q730/document/doc.cpp", 'const char* pattern = "*.dat/*";\n#include "q730/link/x.h"\n',
         2, '"q730/link/x.h"', "q730/document never includes q730/link", {}),
        ("wx-limited row includes a GUI header",
         "r640/workbook/reader.cpp", "#include <wx/zipstrm.h>\n#include <wx/frame.h>\n",
         2, "<wx/frame.h>", "only the wx headers of set zip-xml", {}),
        ("source file in a folder without a row",
         "q730/pages/page.cpp", '#include "q730/document/q730_doc.h"\n',
         1, "page.cpp", "q730/pages has no row", {}),
        ("header at the top of a root folder",
         "q730/version.h", "#pragma once\n",
         1, "version.h", "q730 has no row", {}),
    ]

    def test_each_wrong_include_is_reported_at_its_line(self):
        for case, path, text, line, include, why, others in self.CASES:
            with self.subTest(case):
                code, out, err = run_check({path: text, **others})
                self.assertEqual(code, 1, err)
                self.assertEqual(len(out), 1, out)
                self.assertTrue(out[0].startswith(f"{path}:{line}: {include} — "), out[0])
                self.assertIn(why, out[0])

    def test_every_wrong_include_of_a_tree_is_reported(self):
        files = {path: text for _, path, text, _, _, _, _ in self.CASES[:4]}
        code, out, _ = run_check(files)
        self.assertEqual(code, 1)
        self.assertEqual(len(out), 4, out)


class AllowedIncludes(unittest.TestCase):
    """A tree in which every include is one the table allows passes."""

    FILES = {
        "portwire/serial.cpp": "#include <termios.h>\n#include \"portwire/serial.h\"\n",
        "portwire/serial.h": "#pragma once\n#include <string>\n",
        "q730/link/session.cpp": (
            '#include "q730/link/session.h"\n'
            '#include "session_detail.h"\n'  # same folder, no path
            '#include "q730/document/q730_doc.h"\n'
            '#include "shared/link/frames.h"\n'
            '#include "portwire/serial.h"\n'
            "#include <vector>\n"
            "#include <sys/socket.h>\n"),
        "q730/link/session.h": "#pragma once\n",
        "q730/link/session_detail.h": "#pragma once\n",
        "q730/document/doc.cpp": (
            '// #include "q730/link/session.h" is not read in a comment\n'
            "/* nor in a block comment:\n"
            "#include <wx/app.h>\n"
            "*/\n"
            'const char* text = R"(a raw string: "/*" opens no comment)";\n'
            "#include \"q730/ladder/program.h\"\n"),
        "q730/shell/ui/frame.cpp": (
            "#include <wx/frame.h>\n"
            '#include "q730/shell/ui/frame.h"\n'
            '#include "q730/shell/tree.h"\n'
            '#include "q730/link/session.h"\n'
            '#include "shared/ui/dialogs.h"\n'),
        "shared/ui/dialogs.cpp": '#include <wx/dialog.h>\n#include "shared/base/texts.h"\n',
        "r640/workbook/reader.cpp": "#include <wx/zipstrm.h>\n#include <wx/xml/xml.h>\n#include <wx/string.h>\n",
        # Not product source, or outside the root folders: not read.
        "q730/shell/tools/draw_bitmaps.py": "print('#include \"../x.h\"')\n",
        "tests/layers/fixture.cpp": '#include "../x.h"\n#include <wx/frame.h>\n',
        "tools/drive-sim/sim.cpp": '#include "q730/shell/ui/frame.h"\n',
    }

    def test_allowed_includes_pass(self):
        code, out, err = run_check(self.FILES)
        self.assertEqual(code, 0, "\n".join(out) + err)
        self.assertEqual(len(out), 1)
        self.assertIn("9 files and 21 includes read", out[0])

    def test_an_empty_tree_passes(self):
        code, _, err = run_check({})
        self.assertEqual(code, 0, err)


class NeverOneFolderAlone(unittest.TestCase):
    """A never line whose folder starts with "=" refuses the arrow from that
    folder only; its subfolders may have rows that allow it."""

    TABLE = TABLE_HEAD.replace("never q730/ladder -> q730/link", "never =q730/ladder -> q730/link") + TABLE_ROWS + \
        "q730/ladder/ui wx : q730/ladder q730/link\n"

    def test_the_subfolder_may_include_what_the_folder_may_not(self):
        code, out, err = run_check({"q730/ladder/ui/view.cpp": '#include "q730/link/drive_state.h"\n'}, self.TABLE)
        self.assertEqual(code, 0, "\n".join(out) + err)
        code, out, _ = run_check({"q730/ladder/model.cpp": '#include "q730/link/drive_state.h"\n'}, self.TABLE)
        self.assertEqual(code, 1)
        self.assertIn("=q730/ladder never includes q730/link", out[0])

    def test_a_row_of_the_folder_itself_still_may_not_allow_it(self):
        table = self.TABLE.replace("q730/ladder       : shared/base", "q730/ladder       : shared/base q730/link")
        code, _, err = run_check({}, table)
        self.assertEqual(code, 2)
        self.assertIn('line "never =q730/ladder -> q730/link" refuses it', err)


class TableErrors(unittest.TestCase):
    """A table that cannot be read, or that allows a refused arrow, stops the
    check before it reads any include."""

    CASES = [
        ("row allows an arrow a never line refuses",
         "shared/base : q730/document\nq730/document :\n",
         "line \"never shared -> q730\" refuses it"),
        ("core row allows a ui folder",
         "shared/ui wx :\nq730/link : shared/ui\n",
         "a ui folder is included only from ui folders"),
        ("row names a folder without a row",
         "q730/document :\nq730/link : q730/documnet\n",
         "q730/link may include q730/documnet, which has no row"),
        ("row names a wx set that does not exist",
         "r640/workbook wx=zip :\n",
         "no wxset named zip"),
        ("folder has two rows",
         "q730/link :\nq730/link : q730/document\n",
         "q730/link has a row already"),
        ("row outside the root folders",
         "tools/drive-sim :\n",
         "does not lie in a root folder"),
        ("line that is none of the forms",
         "q730/link q730/document\n",
         "cannot read this line"),
    ]

    def test_bad_table_fails_with_its_line(self):
        for case, rows, why in self.CASES:
            with self.subTest(case):
                code, out, err = run_check({"q730/link/a.cpp": "#include <wx/app.h>\n"}, TABLE_HEAD + rows)
                self.assertEqual(code, 2, err)
                self.assertEqual(out, [])
                self.assertIn(why, err)
                self.assertRegex(err, r"layers\.txt:\d+: ")

    def test_table_without_roots_fails(self):
        code, _, err = run_check({}, "q730/link :\n")
        self.assertEqual(code, 2)
        self.assertIn("no roots line", err)


if __name__ == "__main__":
    unittest.main()
