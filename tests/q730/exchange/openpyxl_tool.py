"""What openpyxl makes of an exported parameter workbook, and workbooks that
openpyxl writes for the import.

    openpyxl_tool.py dump <workbook> <text file>
        Every sheet as "== name" and one line per row, its cells joined by tabs.
    openpyxl_tool.py numbers <workbook> <new workbook>
        Group0's first parameter row with number cells: factory 7, set value 0.29.
"""
import sys

import openpyxl


def dump(source, target):
    book = openpyxl.load_workbook(source)
    with open(target, "w", encoding="utf-8", newline="\n") as out:
        for sheet in book.worksheets:
            out.write("== " + sheet.title + "\n")
            for row in sheet.iter_rows(values_only=True):
                out.write("\t".join("" if v is None else str(v) for v in row) + "\n")


def numbers(source, target):
    book = openpyxl.load_workbook(source)
    sheet = book["Group0"]
    sheet["B3"] = 7
    sheet["C3"] = 0.29
    book.save(target)


if __name__ == "__main__":
    {"dump": dump, "numbers": numbers}[sys.argv[1]](sys.argv[2], sys.argv[3])
