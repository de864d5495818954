"""What openpyxl makes of an exported parameter workbook, and workbooks that
openpyxl writes for the import.

    openpyxl_tool.py dump <workbook> <text file>
        Every sheet as "== name" and one line per row, its cells joined by tabs.
    openpyxl_tool.py numbers <workbook> <new workbook>
        Group0's first parameter row with number cells: factory 7, set value 0.29.
    openpyxl_tool.py build <text file> <new workbook>
        The reverse of dump: a workbook of the sheets and rows of a text in the
        dump's form. A cell that reads as a number is written as a number, as
        a spreadsheet program keeps what is typed into it; an empty cell is
        left out.
    openpyxl_tool.py names <workbook> <text file>
        The workbook's defined names, one a line as "name=reference".
    openpyxl_tool.py set <workbook> <new workbook> <sheet>!<cell>=<value>...
        The workbook with those cells changed: a value that reads as a number
        becomes a number cell, an empty one an empty cell, any other a text.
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


def cell_value(text):
    try:
        return int(text)
    except ValueError:
        pass
    try:
        return float(text)
    except ValueError:
        return text


def build(source, target):
    book = openpyxl.Workbook()
    book.remove(book.active)
    sheet, row = None, 0
    with open(source, encoding="utf-8") as text:
        for line in text.read().splitlines():
            if line.startswith("== "):
                sheet, row = book.create_sheet(line[3:]), 0
                continue
            row += 1
            for column, field in enumerate(line.split("\t"), start=1):
                if field:
                    sheet.cell(row=row, column=column, value=cell_value(field))
    book.save(target)


def names(source, target):
    book = openpyxl.load_workbook(source)
    with open(target, "w", encoding="utf-8", newline="\n") as out:
        for name in book.defined_names.definedName:
            out.write(name.name + "=" + name.attr_text + "\n")


def set_cells(source, target, *changes):
    book = openpyxl.load_workbook(source)
    for change in changes:
        place, value = change.split("=", 1)
        sheet, cell = place.split("!", 1)
        book[sheet][cell] = cell_value(value) if value else None
    book.save(target)


if __name__ == "__main__":
    commands = {"dump": dump, "numbers": numbers, "build": build, "names": names, "set": set_cells}
    commands[sys.argv[1]](*sys.argv[2:])
