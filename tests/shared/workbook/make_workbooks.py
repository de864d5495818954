"""Writes the workbooks that the reader tests read: one from openpyxl, others
assembled part by part as other writers shape them, and damaged ones.

    make_workbooks.py <folder>
"""
import sys
import zipfile
from pathlib import Path

import openpyxl

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""

PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
 Target="book/main.xml"/>
</Relationships>"""

# A workbook part with prefixed names, in a folder of its own, whose
# relations point at the sheet by an absolute target.
WORKBOOK = """<?xml version="1.0" encoding="UTF-8"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:sheets><x:sheet name="Group20" sheetId="1" rel:id="s1"/><x:sheet name="Lost" sheetId="2" rel:id="s9"/></x:sheets>
</x:workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"
 Target="/book/sheets/one.xml"/>
<Relationship Id="st" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"
 Target="../book/strings.xml"/>
</Relationships>"""

STRINGS = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t xml:space="preserve">  plain </t></si>
<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>phonetic</t></rPh></si>
</sst>"""

SHEET = """<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="C1" t="s"><x:v>1</x:v></x:c></x:row>
<x:row r="3"><x:c r="B3" t="inlineStr"><x:is><x:t>инлайн 参数</x:t></x:is></x:c><x:c><x:v>0.28999999999999998</x:v></x:c></x:row>
<x:row><x:c r="A4" t="str"><x:f>A1</x:f><x:v>cached</x:v></x:c><x:c r="B4"><x:f>1/3</x:f><x:v>0.33333333333333331</x:v></x:c>
<x:c r="C4" t="b"><x:v>1</x:v></x:c><x:c r="D4" t="e"><x:v>#DIV/0!</x:v></x:c><x:c r="E4" t="s"><x:v>7</x:v></x:c></x:row>
<x:row r="6"><x:c r="AB6" t="n"><x:v>1E-7</x:v></x:c></x:row>
</x:sheetData></x:worksheet>"""


def assembled(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def main(folder):
    folder = Path(folder)
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Group0"
    sheet.append(["Parameter", "Factory_Setting", "Current_Value"])
    sheet.append(["Titles", "Factory", "Set"])
    sheet.append(["00-00 Mode", 0.29, 50])
    sheet.append(["00-01 Dir", "1.50", -3.5])
    book.create_sheet("Group1")["B2"] = "Станция"
    book.save(folder / "openpyxl.xlsx")

    parts = {
        "[Content_Types].xml": CONTENT_TYPES,
        "_rels/.rels": PACKAGE_RELS,
        "book/main.xml": WORKBOOK,
        "book/_rels/main.xml.rels": WORKBOOK_RELS,
        "book/strings.xml": STRINGS,
        "book/sheets/one.xml": SHEET,
    }
    assembled(folder / "assembled.xlsx", parts)
    assembled(folder / "no-workbook.xlsx", {"[Content_Types].xml": CONTENT_TYPES})
    # A part that inflates far beyond any workbook of ours.
    with zipfile.ZipFile(folder / "bomb.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", b"<" + b" " * (80 << 20) + b"/>")
    whole = (folder / "openpyxl.xlsx").read_bytes()
    (folder / "truncated.xlsx").write_bytes(whole[: len(whole) // 2])
    (folder / "old.xls").write_bytes(bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504))
    (folder / "text.xlsx").write_bytes(b"Parameter,Value\r\n")


if __name__ == "__main__":
    main(sys.argv[1])
