/*
 * Holds a sheet's cells in a map ordered by row, then column, and answers the lookups over it.
 */
#include "shared/workbook/workbook.h"

#include <array>
#include <charconv>

const std::string& WorkbookSheet::Cell(int row, int column) const {
    static const std::string empty;
    const auto found = cells.find({row, column});
    return found == cells.end() ? empty : found->second;
}

void WorkbookSheet::SetCell(int row, int column, std::string text) {
    cells[{row, column}] = std::move(text);
}

// The map's greatest row comes first when walked backwards; cells that were set to empty text are
// passed over.
int WorkbookSheet::LastRow() const {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (!it->second.empty()) return it->first.first;
    }
    return -1;
}

const WorkbookSheet* Workbook::FindSheet(std::string_view name) const {
    for (const WorkbookSheet& sheet : sheets) {
        if (sheet.name == name) return &sheet;
    }
    return nullptr;
}

// The returned reference lasts only until the next AddSheet, which may move the sheets in memory.
WorkbookSheet& Workbook::AddSheet(std::string name) {
    sheets.push_back({std::move(name), {}});
    return sheets.back();
}

std::string ShortestNumberText(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}
