/*
 * Finds the parameters whose two chosen values differ and shapes them for the list, the text file
 * and the printer. BuildDifferences picks the pair through PairOf; CompareRows and CompareText
 * both work from its list, and ComparePrintout takes the flat rows, which no longer know their
 * group. The rows do not carry the kind either, so ComparePrintout must be given the one the list
 * was built with, or its titles name the wrong values.
 */
#include "shared/base/param_compare.h"

#include "shared/base/string_table.h"

namespace {

// A and B of a parameter by kind.
std::pair<std::string_view, std::string_view> PairOf(const ComparedValues& values, CompareKind kind) {
    switch (kind) {
        case CompareKind::FactoryAgainstSet:
            return {values.factory, values.set};
        case CompareKind::FactoryAgainstRead:
            return {values.factory, values.read};
        case CompareKind::SetAgainstRead:
            return {values.set, values.read};
    }
    // A number outside the enumeration ends here as factory against set, the same choice TitlesOf
    // falls back to, so values and titles still agree.
    return {values.factory, values.set};
}

// substr throws when it starts past the end of the text; a code text shorter than `from` gives an
// empty part instead.
std::string Part(const std::string& text, size_t from, size_t count = std::string::npos) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// These are indexes into the fonts ComparePrintout puts in the sheet, so the order here and there
// must stay the same.
enum CompareFont { kTitleFont, kHeadingFont, kRowFont };

void AddPageHead(PrintPage& page, const CompareTitles& titles, const CompareStrings& strings, int L,
                 int width) {
    page.items.push_back(
        PrintText(L / 2 + 150, 60, LoadString(strings.printTitle), kTitleFont, PrintAlign::Centre));
    page.items.push_back(
        PrintText(350, 200, LoadString(strings.parameterTitle), kHeadingFont, PrintAlign::Centre));
    // The multiplication comes first because 7 / 10 in whole numbers is 0. With L = 2200 the
    // heading is centred at 1540 + 70 = 1610.
    page.items.push_back(PrintText(7 * L / 10 + 70, 200, titles.printedA, kHeadingFont, PrintAlign::Centre));
    page.items.push_back(PrintText(10 * L / 11 + 80, 200, titles.printedB, kHeadingFont, PrintAlign::Centre));
    page.items.push_back(PrintLine(100, 275, width - 100, 275, 1));
}

}  // namespace

DifferenceList BuildDifferences(const CompareSource& source, CompareKind kind) {
    DifferenceList list;
    for (size_t g = 0; g < source.GroupCount(); ++g) {
        DifferenceGroup group;
        for (size_t k = 0; k < source.EntryCount(g); ++k) {
            const ComparedValues values = source.Entry(g, k);
            const auto [a, b] = PairOf(values, kind);
            if (a == b) continue;
            // The source hands out views; copying them into strings lets the list outlive the
            // source's texts.
            group.entries.push_back({std::string(values.code), std::string(a), std::string(b)});
        }
        if (group.entries.empty()) continue;
        group.name = source.GroupName(g);
        list.push_back(std::move(group));
    }
    return list;
}

std::vector<CompareRow> CompareRows(const DifferenceList& differences) {
    std::vector<CompareRow> rows;
    for (const DifferenceGroup& group : differences) {
        // "01-02 Speed" becomes the code "01-02" and the name "Speed"; the separator at index 5 is
        // dropped.
        for (const Difference& entry : group.entries)
            rows.push_back({Part(entry.code, 0, 5), Part(entry.code, 6), entry.a, entry.b});
    }
    return rows;
}

std::string CompareText(const DifferenceList& differences, size_t codeWidth) {
    std::string text;
    for (const DifferenceGroup& group : differences) {
        text.append(group.name).append("\r\n");
        for (const Difference& entry : group.entries) {
            text.append(entry.code);
            // Without this test the unsigned subtraction would wrap for a longer code and ask for
            // a huge run of blanks.
            if (entry.code.size() < codeWidth) text.append(codeWidth - entry.code.size(), ' ');
            text.append("\t").append(entry.a).append("\t").append(entry.b).append("\r\n");
        }
    }
    return text;
}

// List and paper titles differ only for the set value, which has a text of its own for each.
CompareTitles TitlesOf(CompareKind kind, const CompareStrings& s) {
    switch (kind) {
        case CompareKind::FactoryAgainstRead:
            return {LoadString(s.factoryTitle), LoadString(s.readTitle), LoadString(s.factoryTitle),
                    LoadString(s.readTitle)};
        case CompareKind::SetAgainstRead:
            return {LoadString(s.setTitle), LoadString(s.readTitle), LoadString(s.setPrintedTitle),
                    LoadString(s.readTitle)};
        case CompareKind::FactoryAgainstSet:
            break;
    }
    return {LoadString(s.factoryTitle), LoadString(s.setTitle), LoadString(s.factoryTitle),
            LoadString(s.setPrintedTitle)};
}

PrintSheet ComparePrintout(const std::vector<CompareRow>& rows, CompareKind kind,
                           const CompareStrings& strings, PrintArea area) {
    PrintSheet sheet;
    sheet.unitsPerInch = 300;
    sheet.fonts = {{70, 700, true}, {50, 700, true}, {50, 400, true}};
    const int L = area.width - 200;
    const CompareTitles titles = TitlesOf(kind, strings);
    const size_t total = rows.size();
    // 85 rows start pages at 0, 40 and 80, the last with 5 rows; with no rows the loop never runs
    // and the sheet has no page.
    for (size_t first = 0; first < total; first += kCompareRowsPerPage) {
        PrintPage page;
        AddPageHead(page, titles, strings, L, area.width);
        for (size_t k = 0; k < kCompareRowsPerPage && first + k < total; ++k) {
            const CompareRow& row = rows[first + k];
            // Rows stand 75 dots apart, a quarter inch; the last of a full page is at 310 + 75 *
            // 39 = 3235.
            const int y = 310 + 75 * static_cast<int>(k);
            page.items.push_back(PrintText(60, y, WithoutLeadingBlanks(row.code) + " " + row.name, kRowFont));
            page.items.push_back(PrintText(4 * L / 5 + 130, y, row.a, kRowFont));
            page.items.push_back(PrintText(10 * L / 11 + 150, y, row.b, kRowFont));
        }
        // The page is not in the sheet yet, so the count of those before it plus 1 is its number.
        const int number = static_cast<int>(sheet.pages.size()) + 1;
        page.items.push_back(
            PrintText(6 * L / 7 + 150, area.height - 160, FormatString(strings.pageLine, number), kRowFont));
        sheet.pages.push_back(std::move(page));
    }
    return sheet;
}
