// Spreadsheet workbooks (.xlsx) as plain data: named sheets of text cells.
// Written with libxlsxwriter; read with our own reader on the zip and XML
// classes of wxBase, which hands over every cell as text: shared and inline
// strings as they stand, a number as the shortest text that reads back as the
// same double, a formula as its cached value.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct WorkbookSheet {
    std::string name;
    // Cells by (row, column), both from 0; a cell the file leaves out is empty.
    std::map<std::pair<int, int>, std::string> cells;

    const std::string& Cell(int row, int column) const;
    void SetCell(int row, int column, std::string text);
    // The last row that holds a non-empty cell; -1 for an empty sheet.
    int LastRow() const;
};

struct Workbook {
    std::vector<WorkbookSheet> sheets;
    // Names over cell ranges, written with the workbook (name, "=Sheet!$A$1:$F$9");
    // the reader leaves them out.
    std::vector<std::pair<std::string, std::string>> definedNames;

    // The sheet of that exact name; null when there is none.
    const WorkbookSheet* FindSheet(std::string_view name) const;
    WorkbookSheet& AddSheet(std::string name);
};

// Writes the workbook, every cell as a string, and replaces the file whole
// (the old file stays when anything fails). False with the reason otherwise.
bool WriteWorkbook(const std::string& path, const Workbook& workbook, std::string* reason);

enum class WorkbookError {
    None,
    // The file cannot be read; the detail is the system's reason.
    CannotRead,
    // A workbook of the old binary format (.xls).
    OldFormat,
    // No zip archive, a damaged one, or one without a readable workbook.
    NotAWorkbook,
    // A part of the archive, or the file, is larger than any workbook of ours.
    TooLarge,
};

// Limits that keep a damaged or hostile file from taking the memory.
inline constexpr size_t kMaxWorkbookFileBytes = 64u << 20;
inline constexpr size_t kMaxWorkbookPartBytes = 64u << 20;
inline constexpr size_t kMaxWorkbookCells = 1u << 20;

// Reads every sheet of the file. On an error the workbook is left empty and
// *detail, when given, holds what the error names (the system's reason, the
// part that is too large or damaged).
WorkbookError ReadWorkbook(const std::string& path, Workbook& workbook, std::string* detail);
WorkbookError ReadWorkbookBytes(std::span<const uint8_t> bytes, Workbook& workbook, std::string* detail);

// The shortest text that reads back as the same double: 0.28999999999999998 gives "0.29".
std::string ShortestNumberText(double value);
