// Export and import of the parameter list: CSV files and workbooks, written,
// read back, read by openpyxl, and refused whole when a line or row does not
// fit the project or a value is one the project cannot hold. The project is
// built from the shipped PARAM.DAT, whose values pass the pages' checks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "q730/document/document_test_base.h"
#include "q730/document/list_strings.h"
#include "q730/document/model_table.h"
#include "q730/exchange/param_exchange.h"
#include "q730/link/drive_state.h"
#include "shared/base/csv_file.h"
#include "shared/base/decimal_text.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "support/full_disk.h"
#include "support/import_modified_cases.h"
#include "support/python_tool.h"
#include "support/test_folder.h"

namespace {

// The Python helper takes two commands here: "dump" writes a workbook's cells to a text file, and
// "set" copies a workbook with some cells replaced.
const std::string kTool = FERROWEN_SOURCE_DIR "/tests/q730/exchange/openpyxl_tool.py";

std::string Formatted(int id, const std::string& first, const std::string& second) {
    std::string pattern = LoadString(id);
    const size_t d = pattern.find("%d");
    // The message pattern expects a number, but FillText is given texts. Turning the first %d into
    // %s lets the line number go in as text; a pattern without %d stays as it is.
    if (d != std::string::npos) pattern.replace(d, 2, "%s");
    return FillText(pattern, {first, second});
}

class ExchangeTest : public DocumentTestBase {
protected:
    void SetUp() override {
        // The base set-up comes first, then the program folder is switched to the shipped data and
        // the document is built again. A document built before the switch would not have the
        // shipped entries.
        DocumentTestBase::SetUp();
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
        doc = std::make_unique<CQ730Doc>(frame);
    }
    ParamEntry& Entry(int g, int k) {
        // Takes positions, not parameter numbers: Entry(19, 1) is the second entry of group 20.
        // Nothing checks the range, so both indexes must exist.
        return doc->Groups()[static_cast<size_t>(g)].entries[static_cast<size_t>(k)];
    }
    std::vector<std::string> SetValues() const {
        // The values come in group order and then entry order, so two snapshots can be compared as
        // a whole and a snapshot can be written back by counting through the same loops.
        std::vector<std::string> values;
        for (const ParamGroup& group : doc->Groups())
            for (const ParamEntry& entry : group.entries) values.push_back(entry.setValue);
        return values;
    }
    void ChangeEverySetValue() {
        // Appending a digit makes each value differ from what it was, even an empty one. A later
        // match with a snapshot therefore proves that the import wrote the value.
        for (ParamGroup& group : doc->Groups())
            for (ParamEntry& entry : group.entries) entry.setValue += "9";
    }
    // Each call replaces list.csv in the test folder, so an exported file of that name is gone
    // afterwards. The returned path can go straight into an import.
    std::string WriteCsv(const std::vector<std::string>& lines) {
        CCsvFile file;
        file.OpenForWriting(files.File("list.csv"));
        file.WriteLines(lines);
        std::string reason;
        EXPECT_TRUE(file.Close(&reason)) << reason;
        return files.File("list.csv");
    }
    // Built from the project as it stands at the call, with a fixed model name and time. A test
    // that changes entries gets different lines the next time.
    std::vector<std::string> Lines() const { return CsvLinesOf(doc->Groups(), "Q730-2010-H3", now); }
    // The line of the CSV layout that holds the entry with this code.
    size_t LineOf(const std::string& code) const {
        const auto lines = Lines();
        // The first three lines are headings, so the search starts at 3 and a found line is never
        // below that. Zero means that the code was not found; a caller that writes to the result
        // must not get it.
        for (size_t n = 3; n < lines.size(); ++n)
            if (lines[n].starts_with(code)) return n;
        return 0;
    }
    size_t Entry18Count() const { return doc->Groups()[18].entries.size(); }
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back(); }

    TestFolder files;
    DriveState drive;  // the model and drive facts the pages check values with
    std::tm now = [] {
        std::tm t{};
        // Years count from 1900 and months from 0, so these fields stand for 5 March 2024,
        // 07:08:09. The heading line shows that as 03-05-2024.
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 7;
        t.tm_min = 8;
        t.tm_sec = 9;
        return t;
    }();
};

TEST_F(ExchangeTest, CsvLinesOfTheProject) {
    const auto lines = Lines();
    size_t entries = 0;
    for (const ParamGroup& group : doc->Groups()) entries += group.entries.size();
    // Three heading lines and then one line for each entry, with nothing between the groups.
    ASSERT_EQ(lines.size(), 3 + entries);
    EXPECT_EQ(lines[0], LoadString(kStrCsvModel) + "Q730-2010-H3");
    EXPECT_EQ(lines[1], LoadString(kStrColumnParameter) + "," + LoadString(kStrColumnSet));
    EXPECT_EQ(lines[2], LoadString(kStrCsvDate) + ": 03-05-2024," + LoadString(kStrCsvTime) + ": 07:08:09");
    EXPECT_EQ(lines[3], Entry(0, 0).code + "," + Entry(0, 0).setValue);
    // The last entry is 24-16: group 24 has index 23, and its 17 entries end at index 16.
    EXPECT_EQ(lines.back(), Entry(23, 16).code + "," + Entry(23, 16).setValue);
}

TEST_F(ExchangeTest, CsvExportedAndImportedReproducesEverySetValue) {
    const auto before = SetValues();
    const std::string path = files.File("list.csv");
    ASSERT_TRUE(ExportCsv(*doc, "Q730-2010-H3", now, path));
    EXPECT_EQ(LastMessage(), LoadString(kStrExported));
    // The last line has no line end, so the file does not finish with an empty line.
    EXPECT_FALSE(files.Read("list.csv").ends_with("\r\n"));
    ChangeEverySetValue();
    doc->SetParamChanged(4, 2);
    // The flag is cleared after the other changes, so finding it set at the end is the work of the
    // import.
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(ImportCsv(*doc, path, drive)) << LastMessage();
    EXPECT_EQ(SetValues(), before);
    EXPECT_EQ(LastMessage(), LoadString(kStrCsvImported));
    EXPECT_FALSE(doc->IsParamChanged(4, 2)) << "an import clears the modified flags";
    EXPECT_TRUE(doc->IsModified()) << "and the project needs saving";
}

// An import that changed a value marks the project modified; one that
// changed nothing leaves the modified state as it was, so a file just
// exported asks for no save at exit.
TEST_F(ExchangeTest, AnImportMarksTheProjectModifiedOnlyWhenItChangedAValue) {
    // Both files are written once, from the untouched project. An import that succeeds puts the
    // exported values back, so each case starts again from a project that equals the file.
    ASSERT_TRUE(ExportCsv(*doc, "Q730-2010-H3", now, files.File("list.csv")));
    ASSERT_TRUE(ExportWorkbook(*doc, files.File("list.xlsx")));
    for (const char* file : {"list.csv", "list.xlsx"}) {
        for (const ImportModifiedCase& c : kImportModifiedCases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            if (c.valueChangedSince) Entry(0, 2).setValue = "changed";
            doc->SetModifiedFlag(c.modifiedBefore);
            ASSERT_TRUE(ImportFile(*doc, files.File(file), drive)) << LastMessage();
            EXPECT_EQ(doc->IsModified(), c.modifiedAfter);
        }
    }
}

TEST_F(ExchangeTest, RefusedCsvLineIsNamedAndNothingIsApplied) {
    const size_t at0304 = LineOf("03-04");
    const size_t at0305 = LineOf("03-05");
    // LineOf gives 0 for a code it does not find, and the case would then replace a heading. The
    // check rules that out.
    ASSERT_GT(at0304, 3u);
    const auto base = Lines();
    const struct {
        const char* what;
        size_t line;
        std::string text;  // replaces the line; past the end: appended
    } cases[] = {
        {"03-05 where 03-04 is expected", at0304, base[at0305]},
        {"three fields", 5, Entry(0, 2).code + ",1,2"},
        {"one field", 6, Entry(0, 3).code},
        {"a short code", 7, "00-0,1"},
        {"a line past the last parameter", base.size(), "24-16 Name 24-16,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = base;
        // This value would itself be refused, yet the message has to name the line of the case.
        // The layout of all lines is therefore checked before any value, and a change of that
        // order breaks the test.
        lines[3] = Entry(0, 0).code + ",changed";
        if (c.line < lines.size())
            lines[c.line] = c.text;
        else
            lines.push_back(c.text);
        // The last case has a line number equal to the number of lines, so its text is appended.
        // The message then counts one more than the file had before.
        const std::string path = WriteCsv(lines);
        const auto before = SetValues();
        EXPECT_FALSE(ImportCsv(*doc, path, drive));
        // Lines are numbered from 1, as an editor shows them.
        EXPECT_EQ(LastMessage(), Formatted(kStrCsvLineRefused, std::to_string(c.line + 1), c.text));
        EXPECT_EQ(SetValues(), before) << "the lines before it are not applied either";
    }
}

// A line with nothing printable (a binary file's bytes) is named by its
// number alone, its sentence ended, not left on a bare colon.
TEST_F(ExchangeTest, ALineWithNothingPrintableIsNamedByItsNumberAlone) {
    std::vector<std::string> lines = Lines();
    // The length is given because the bytes contain a zero, where a plain string literal would
    // end.
    lines[3] = std::string("\x89PNG\0\x1A\x01\x7F", 8);
    const auto before = SetValues();
    EXPECT_FALSE(ImportCsv(*doc, WriteCsv(lines), drive));
    EXPECT_EQ(LastMessage(), "Line 4 cannot be imported, nothing was changed.");
    EXPECT_EQ(SetValues(), before);
}

TEST_F(ExchangeTest, CsvWithOnlyItsHeaderLinesImportsNothing) {
    const auto before = SetValues();
    const auto base = Lines();
    // A file without value lines is accepted and reported as imported, although it changes
    // nothing. A file that cannot be opened is a failure.
    ASSERT_TRUE(ImportCsv(*doc, WriteCsv({base[0], base[1], base[2]}), drive));
    EXPECT_EQ(SetValues(), before);
    EXPECT_EQ(LastMessage(), LoadString(kStrCsvImported));
    EXPECT_FALSE(ImportCsv(*doc, files.File("none.csv"), drive));
    // Looking for the text at position 0 alone makes this a test of how the message starts. What
    // follows the path is left open.
    EXPECT_EQ(LastMessage().rfind(LoadString(kStrFileNotOpened) + "\n" + files.File("none.csv"), 0), 0u);
}

TEST_F(ExchangeTest, ExportToAFolderThatCannotTakeItSaysSoAndWritesNothing) {
    // The folder "gone" is never made, so the file cannot be created there.
    const std::string csv = files.File("gone/list.csv");
    EXPECT_FALSE(ExportCsv(*doc, "", now, csv));
    EXPECT_NE(LastMessage().find(csv), std::string::npos);
    const std::string book = files.File("gone/list.xlsx");
    EXPECT_FALSE(ExportWorkbook(*doc, book));
    EXPECT_EQ(LastMessage().rfind(LoadString(kStrFileNotWritten) + "\n" + book, 0), 0u);
}

// A workbook export that meets a full disk says that it was not written,
// where, and the system's reason; the file that was there stays.
TEST_F(ExchangeTest, AWorkbookExportOnAFullDiskGivesTheSystemsReason) {
    const std::string book = files.File("list.xlsx");
    ASSERT_TRUE(ExportWorkbook(*doc, book));
    const std::string before = files.Read("list.xlsx");
    // The project now differs from the workbook on disk, so a partly written export could not pass
    // for the old file.
    ChangeEverySetValue();
    {
        // The limit holds for this block alone. It has to end before the second part, which writes
        // files again.
        const FileSizeLimit bound(4096);
        EXPECT_FALSE(ExportWorkbook(*doc, book));
    }
    EXPECT_EQ(LastMessage(), LoadString(kStrFileNotWritten) + "\n" + book + "\nFile too large");
    EXPECT_EQ(files.Read("list.xlsx"), before);

    // The lambda hands back the message that the export left. The result is empty where no full
    // file system can be made.
    const std::optional<std::string> told = InAFullFolder([&](const std::string& full) {
        ExportWorkbook(*doc, full + "/list.xlsx");
        return LastMessage();
    });
    // Stands after the first half, so the size limit case has been checked even on machines that
    // skip the rest.
    if (!told) GTEST_SKIP() << "no full file system can be made here";
    EXPECT_TRUE(told->starts_with(LoadString(kStrFileNotWritten) + "\n/tmp/full-disk-")) << *told;
    EXPECT_TRUE(told->ends_with("/list.xlsx\nNo space left on device")) << *told;
}

// The sheets of a workbook as openpyxl reads them: name -> rows of cells.
std::map<std::string, std::vector<std::vector<std::string>>> OpenpyxlSheets(const std::string& path,
                                                                            const TestFolder& files,
                                                                            std::vector<std::string>& order) {
    std::map<std::string, std::vector<std::vector<std::string>>> sheets;
    // When the helper fails, the result and the order are both empty. The caller sees that from
    // the number of sheets and can say what is needed.
    if (RunPython(kTool, {"dump", path, files.File("dump.txt")}) != 0) return sheets;
    std::istringstream text(files.Read("dump.txt"));
    std::string line;
    std::string name;
    while (std::getline(text, line)) {
        if (line.starts_with("== ")) {
            // The order is kept beside the map because the map sorts by name and would put Group10
            // before Group2.
            order.push_back(name = line.substr(3));
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream row(line);
        // Reading up to each tab drops an empty cell at the end of a row: a line "a", tab, "b",
        // tab gives two cells. Empty cells in the middle are kept.
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        sheets[name].push_back(cells);
    }
    return sheets;
}

TEST_F(ExchangeTest, ExportedWorkbookAsOpenpyxlReadsIt) {
    // A decimal such as 0.29 has no exact binary form, so it would show if the export stored a
    // number in place of the text.
    Entry(19, 1).setValue = "0.29";
    const std::string path = files.File("list.xlsx");
    ASSERT_TRUE(ExportWorkbook(*doc, path));
    EXPECT_EQ(LastMessage(), LoadString(kStrExported));
    std::vector<std::string> order;
    const auto sheets = OpenpyxlSheets(path, files, order);
    ASSERT_EQ(order.size(), 24u) << "python3-openpyxl is needed";
    EXPECT_EQ(order[0], "Group0");
    EXPECT_EQ(order[18], "Group18");
    EXPECT_EQ(order[19], "Group20") << "group index 19 is group 20";
    EXPECT_EQ(order[23], "Group24");
    const auto& group20 = sheets.at("Group20");
    // Two heading rows stand before the entries, so entry k is at index 2 + k. Entry 1 is
    // therefore compared at index 3 below.
    ASSERT_EQ(group20.size(), 2 + doc->Groups()[19].entries.size());
    EXPECT_EQ(group20[0], (std::vector<std::string>{"Parameter", "Factory_Setting", "Current_Value"}));
    EXPECT_EQ(group20[1],
              (std::vector<std::string>{LoadString(kStrColumnParameter), LoadString(kStrColumnFactory),
                                        LoadString(kStrColumnSet)}));
    EXPECT_EQ(group20[3], (std::vector<std::string>{Entry(19, 1).code, Entry(19, 1).factory, "0.29"}))
        << "values are strings, not numbers";
    EXPECT_EQ(sheets.at("Group0")[2][0], Entry(0, 0).code);
}

TEST_F(ExchangeTest, WorkbookImportTakesFactoryAndSetValues) {
    Entry(5, 3).factory = "1.00";
    // The leading blanks belong to the value and have to survive the workbook, since the whole
    // text is compared with the snapshot.
    Entry(5, 3).setValue = "  0.29";
    const auto before = SetValues();
    const std::string path = files.File("list.xlsx");
    ASSERT_TRUE(ExportWorkbook(*doc, path));
    // The set values and one factory value are spoilt after the export, so what the checks find
    // must have been read from the file. The CSV lines carry the set value alone, while a workbook
    // brings back both columns.
    ChangeEverySetValue();
    Entry(5, 3).factory = "x";
    doc->SetParamChanged(5, 3);
    ASSERT_TRUE(ImportFile(*doc, path, drive)) << LastMessage();
    EXPECT_EQ(SetValues(), before);
    EXPECT_EQ(Entry(5, 3).factory, "1.00");
    EXPECT_FALSE(doc->IsParamChanged(5, 3));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(LastMessage(), LoadString(kStrWorkbookImported));
}

TEST_F(ExchangeTest, WorkbookWithNumberCellsFromOpenpyxl) {
    const std::string path = files.File("list.xlsx");
    ASSERT_TRUE(ExportWorkbook(*doc, path));
    // 00-15 (0.1 to 6000.0) on row 18 of Group0.
    ASSERT_EQ(
        RunPython(kTool, {"set", path, files.File("numbers.xlsx"), "Group0!B18=7", "Group0!C18=1234.5"}), 0);
    ASSERT_TRUE(ImportWorkbook(*doc, files.File("numbers.xlsx"), drive)) << LastMessage();
    // The cells now hold numbers and not text. They come in as the shortest decimal text, 7 and
    // not 7.0, so the project still stores strings.
    EXPECT_EQ(Entry(0, 15).factory, "7");
    EXPECT_EQ(Entry(0, 15).setValue, "1234.5");
}

TEST_F(ExchangeTest, RefusedWorkbooksNameWhyAndChangeNothing) {
    const std::string unreadable = LoadString(kStrWorkbookUnreadable);
    const struct {
        const char* what;
        std::function<void(Workbook&)> edit;
        std::string message;
    } cases[] = {
        {"a sheet missing", [](Workbook& b) { b.sheets.erase(b.sheets.begin() + 7); },
         unreadable + FillText(LoadString(kStrSheetMissing), {"Group7"})},
        {"a column missing", [](Workbook& b) { b.sheets[2].SetCell(0, 2, "Value"); },
         unreadable + FillText(LoadString(kStrColumnMissing), {"Group2", "Current_Value"})},
        {"a sorted sheet",
         [this](Workbook& b) {
             // The codes of the first two entries change places. The check goes down the rows and
             // stops at the first that does not fit, so the message names sheet row 3, the code
             // expected there and the one found.
             b.sheets[3].SetCell(2, 0, Entry(3, 1).code);
             b.sheets[3].SetCell(3, 0, Entry(3, 0).code);
         },
         unreadable + FillText(LoadString(kStrWorkbookRowRefused),
                               {"Group3", "3", Entry(3, 0).code.substr(0, 5), Entry(3, 1).code})},
        {"a row past the group's last entry",
         [this](Workbook& b) { b.sheets[18].SetCell(static_cast<int>(2 + Entry18Count()), 0, "18-07 X"); },
         unreadable + FillText(LoadString(kStrWorkbookExtraRow),
                               {"Group18", std::to_string(3 + Entry18Count()), "18-07 X"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The edits change the workbook in place, so each case starts from a new one.
        Workbook book = ExportWorkbookOf(doc->Groups());
        // As in the CSV test, this value is bad itself but the message has to be about the sheet's
        // layout. The layout of the whole book is checked before the values.
        book.sheets[0].SetCell(2, 2, "changed");
        c.edit(book);
        const std::string path = files.File("list.xlsx");
        std::string reason;
        ASSERT_TRUE(WriteWorkbook(path, book, &reason)) << reason;
        const auto before = SetValues();
        EXPECT_FALSE(ImportWorkbook(*doc, path, drive));
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(SetValues(), before);
    }
}

TEST_F(ExchangeTest, WorkbookWithFewerRowsLeavesTheRestAsItWas) {
    Workbook book = ExportWorkbookOf(doc->Groups());
    // The cells are ordered by row and then column, so erasing from {4, 0} on leaves rows 0 to 3:
    // the two headings and entries 0 and 1. Entry 5 has no row in the file.
    book.sheets[9].cells.erase(book.sheets[9].cells.lower_bound({4, 0}), book.sheets[9].cells.end());
    book.sheets[9].SetCell(2, 2, "17");
    // Set after the book was made, so this text is nowhere in the file and can remain just because
    // the import leaves the entry alone.
    Entry(9, 5).setValue = "kept";
    std::string reason;
    ASSERT_TRUE(WriteWorkbook(files.File("short.xlsx"), book, &reason)) << reason;
    ASSERT_TRUE(ImportWorkbook(*doc, files.File("short.xlsx"), drive)) << LastMessage();
    EXPECT_EQ(Entry(9, 0).setValue, "17");
    EXPECT_EQ(Entry(9, 5).setValue, "kept");
}

TEST_F(ExchangeTest, FilesThatAreNoWorkbooksAreNamed) {
    const auto before = SetValues();
    // The first string needs its length because the bytes are not a text; with the zeros the file
    // has 512 bytes.
    files.Write("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    // The name says workbook and the content is plain text, so the refusal has to come from
    // reading the file and not from its extension.
    files.Write("text.xlsx", "Parameter,Value\r\n");
    EXPECT_FALSE(ImportFile(*doc, files.File("old.xls"), drive));
    EXPECT_EQ(LastMessage(), LoadString(kStrOldWorkbookFormat));
    EXPECT_FALSE(ImportFile(*doc, files.File("text.xlsx"), drive));
    EXPECT_EQ(LastMessage(), LoadString(kStrWorkbookUnreadable) + LoadString(kStrNotAWorkbook) + "\n" +
                                 files.File("text.xlsx"));
    EXPECT_EQ(SetValues(), before);
}

TEST(ImportFormat, ByExtensionInAnyCase) {
    // The extension counts in any mixture of capitals. In "dir.csv/a" the dot belongs to the
    // folder, so the file has no extension and its format is unknown.
    const std::pair<const char*, ImportFormat> cases[] = {
        {"a.xlsx", ImportFormat::Workbook},   {"a.XLSX", ImportFormat::Workbook},
        {"a.Xls", ImportFormat::OldWorkbook}, {"a.csv", ImportFormat::Csv},
        {"a.CSV", ImportFormat::Csv},         {"a.txt", ImportFormat::Unknown},
        {"dir.csv/a", ImportFormat::Unknown},
    };
    for (auto [path, format] : cases) EXPECT_EQ(ImportFormatOf(path), format) << path;
}

// A value the project cannot hold, as the import names it.
std::string ValueRefusal(const std::string& code, const std::string& value, const std::string& why) {
    // Gives, for example: parameter 00-16, value "99999": outside the range 0.1~6000.0. Callers
    // pass the five-character code without the name, and a reason without its full stop, which is
    // added here.
    return "parameter " + code + ", value \"" + value + "\": " + why + ".";
}

// Group 0's rows from the third on are entries 0 on: entry k is sheet row 3 + k.
std::string SetCellOf(int entry) {
    // Entry 15 gives C18. Column C holds the set values; the factory values are in column B.
    return "C" + std::to_string(3 + entry);
}

// One fault and the reason the import must give for it. The CSV and workbook tests run through the
// same list, so both imports have to word a refusal alike.
struct BadValue {
    const char* what;
    int entry;  // of group 00
    std::string value;
    std::string why;
};

// One of each kind of fault on group 00's rows.
const BadValue kBadValues[] = {
    {"not a number", 15, "abc", "not a number"},
    {"too many decimals", 19, "1.25", "more than 1 decimals"},
    {"above the range", 16, "99999", "outside the range 0.1~6000.0"},
    {"below the range", 19, "-7", "outside the range 0.1~600.0"},
    {"not a list item", 0, "9", "not a value of its list (0~5)"},
    {"between two list items", 1, "0.5", "not a value of its list (0~1)"},
    {"empty", 17, "", "the value is empty"},
    {"blanks only", 12, "  ", "the value is empty"},
};

TEST_F(ExchangeTest, CsvValuesTheProjectCannotHoldAreRefusedAndNothingChanges) {
    const auto base = Lines();
    for (const BadValue& c : kBadValues) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = base;
        lines[3 + 2] = Entry(0, 2).code + ",1";  // a good change before the bad line goes too
        const size_t n = 3 + static_cast<size_t>(c.entry);
        lines[n] = Entry(0, c.entry).code + "," + c.value;
        // Taken from the project, which the edited lines have not touched. After the refusal the
        // project must still equal it, including entry 2.
        const auto before = SetValues();
        doc->SetModifiedFlag(false);
        EXPECT_FALSE(ImportCsv(*doc, WriteCsv(lines), drive));
        EXPECT_EQ(LastMessage(), Formatted(kStrCsvLineRefused, std::to_string(n + 1), lines[n]) + "\n" +
                                     ValueRefusal(Entry(0, c.entry).code.substr(0, 5), c.value, c.why));
        EXPECT_EQ(SetValues(), before);
        EXPECT_FALSE(doc->IsModified());
    }
    // A line of another parameter where a value is expected is refused by its code.
    std::vector<std::string> lines = base;
    // The value 1.0 would do for either parameter, so the code alone is wrong. The message then
    // has no second line about a value.
    lines[3 + 15] = Entry(0, 16).code + ",1.0";
    EXPECT_FALSE(ImportCsv(*doc, WriteCsv(lines), drive));
    EXPECT_EQ(LastMessage(), Formatted(kStrCsvLineRefused, "19", lines[18]));
}

// A Russian-locale spreadsheet saves the names in cp1251: the refusal still
// names the line and the fault, the line's bytes as they stand.
TEST_F(ExchangeTest, ARefusedLineInAnotherEncodingIsNamedWithItsFault) {
    // This is the list-item case, whose entry 0 stands on the file's fourth line, so the number in
    // the message is 4.
    const BadValue& c = kBadValues[4];
    std::vector<std::string> lines = Lines();
    const std::string code = Entry(0, c.entry).code.substr(0, 5);
    // The name after the code is not the project's, yet the refusal is about the value. A line is
    // matched by its five-character code, and the name may differ.
    lines[3] = code + " \xCF\xF3\xF1\xEA," + c.value;
    EXPECT_FALSE(ImportCsv(*doc, WriteCsv(lines), drive));
    EXPECT_EQ(LastMessage(),
              Formatted(kStrCsvLineRefused, "4", lines[3]) + "\n" + ValueRefusal(code, c.value, c.why));
}

// A damaged definition file can leave a group shorter than its pages: its
// values cannot be checked, so the import refuses them and says why.
TEST_F(ExchangeTest, AGroupShorterThanItsPagesRefusesItsValues) {
    // Done before the lines are made, so the file has the same shortened group. Its layout fits
    // the project, and the refusal comes from checking the values.
    doc->Groups()[0].entries.pop_back();
    std::vector<std::string> lines = Lines();
    // Gives the file one value that differs from the project's, and so a change that has to be
    // checked.
    lines[3 + 2] = Entry(0, 2).code + ",1";
    const auto before = SetValues();
    EXPECT_FALSE(ImportCsv(*doc, WriteCsv(lines), drive));
    EXPECT_NE(LastMessage().find("The project's group 00 has no entry"), std::string::npos) << LastMessage();
    EXPECT_EQ(SetValues(), before);
}

TEST_F(ExchangeTest, WorkbookValuesTheProjectCannotHoldAreRefusedByTheirCell) {
    const std::string head = LoadString(kStrWorkbookUnreadable);
    for (const BadValue& c : kBadValues) {
        SCOPED_TRACE(c.what);
        Workbook book = ExportWorkbookOf(doc->Groups());
        book.sheets[0].SetCell(2 + 2, 2, "1");
        // Cells are addressed from 0 here, while the message uses the sheet's own numbering: row
        // index 2 + k is sheet row 3 + k. The good change above must be dropped along with the bad
        // one.
        book.sheets[0].SetCell(2 + c.entry, 2, c.value);
        std::string reason;
        ASSERT_TRUE(WriteWorkbook(files.File("bad.xlsx"), book, &reason)) << reason;
        const auto before = SetValues();
        EXPECT_FALSE(ImportWorkbook(*doc, files.File("bad.xlsx"), drive));
        EXPECT_EQ(LastMessage(), head + "sheet Group0, cell " + SetCellOf(c.entry) + ": " +
                                     ValueRefusal(Entry(0, c.entry).code.substr(0, 5), c.value, c.why));
        EXPECT_EQ(SetValues(), before);
    }
    // A row of another parameter, and a factory setting the import would change to no number.
    Workbook book = ExportWorkbookOf(doc->Groups());
    // Row index 17 is sheet row 18, where 00-15 belongs. With the code of 00-16 there, the row is
    // refused by its code before its value matters.
    book.sheets[0].SetCell(2 + 15, 0, Entry(0, 16).code);
    std::string reason;
    ASSERT_TRUE(WriteWorkbook(files.File("bad.xlsx"), book, &reason)) << reason;
    EXPECT_FALSE(ImportWorkbook(*doc, files.File("bad.xlsx"), drive));
    EXPECT_EQ(LastMessage(), head + FillText(LoadString(kStrWorkbookRowRefused),
                                             {"Group0", "18", "00-15", Entry(0, 16).code}));
    book = ExportWorkbookOf(doc->Groups());
    // Column index 1 is the factory setting and row index 4 the third entry, which makes this cell
    // B5. Factory settings are checked as well as set values.
    book.sheets[1].SetCell(2 + 2, 1, "fast");
    ASSERT_TRUE(WriteWorkbook(files.File("bad.xlsx"), book, &reason)) << reason;
    // Saved before the import, because the snapshot from SetValues does not include factory
    // settings.
    const std::string factory = Entry(1, 2).factory;
    EXPECT_FALSE(ImportWorkbook(*doc, files.File("bad.xlsx"), drive));
    EXPECT_EQ(LastMessage().rfind(head + "sheet Group1, cell B5: parameter " + Entry(1, 2).code.substr(0, 5) +
                                      ", value \"fast\": ",
                                  0),
              0u)
        << LastMessage();
    EXPECT_EQ(Entry(1, 2).factory, factory);
}

TEST_F(ExchangeTest, ABadNumberCellThatOpenpyxlWroteIsNamed) {
    const std::string path = files.File("list.xlsx");
    ASSERT_TRUE(ExportWorkbook(*doc, path));
    // C18 gets a good number and C19 one above the range. The good one comes first and must not be
    // applied either, and the refused number is quoted without decimals.
    ASSERT_EQ(
        RunPython(kTool, {"set", path, files.File("bad.xlsx"), "Group0!C18=1234.5", "Group0!C19=99999"}), 0);
    const auto before = SetValues();
    EXPECT_FALSE(ImportWorkbook(*doc, files.File("bad.xlsx"), drive));
    EXPECT_EQ(LastMessage(), LoadString(kStrWorkbookUnreadable) + "sheet Group0, cell C19: " +
                                 ValueRefusal("00-16", "99999", "outside the range 0.1~6000.0"));
    EXPECT_EQ(SetValues(), before);
}

TEST_F(ExchangeTest, WhatIsExportedImportsAgainUnchangedForEveryModel) {
    // Every model starts from these values, so neither the defaults nor the changes of one model
    // reach the next.
    const auto shipped = SetValues();
    for (const ModelRow& model : ModelTable()) {
        SCOPED_TRACE(model.name);
        // A new project of the model: the voltages of its class.
        frame.modelCode = drive.frame.modelCode = model.code;
        size_t at = 0;
        // Counts through the groups and entries in the same order as SetValues, so each entry gets
        // its own value back.
        for (ParamGroup& group : doc->Groups())
            for (ParamEntry& entry : group.entries) entry.setValue = shipped[at++];
        ASSERT_TRUE(doc->ApplyVoltageClassDefaults(model.code));
        // Three DC bus levels the class defaults leave at the low class's values, which the high class's page
        // refuses.
        const std::pair<int, const char*> highClass[] = {{1138, "400"}, {1139, "600"}, {1165, "400"}};
        for (auto [code, value] : highClass) {
            // The number splits into group and parameter: 1138 is 11-38. ParamIndex turns the
            // parameter number into a position, which differs from it where a group has gaps.
            // Codes from 33 on belong to the high voltage class.
            if (model.code >= 33) Entry(code / 100, doc->ParamIndex(code / 100, code % 100)).setValue = value;
        }
        for (int highFrequency : {0, 1}) {
            // The drive's setting takes part in the value checks, so the same project has to pass
            // with it off and on.
            drive.highFrequency = highFrequency;
            const auto before = SetValues();
            ASSERT_TRUE(ExportCsv(*doc, model.name, now, files.File("list.csv")));
            ASSERT_TRUE(ExportWorkbook(*doc, files.File("list.xlsx")));
            ChangeEverySetValue();
            ASSERT_TRUE(ImportCsv(*doc, files.File("list.csv"), drive)) << LastMessage();
            EXPECT_EQ(SetValues(), before);
            // After the CSV import the project equals the snapshot again. Without another change
            // here, the workbook import could pass without writing anything.
            ChangeEverySetValue();
            ASSERT_TRUE(ImportWorkbook(*doc, files.File("list.xlsx"), drive)) << LastMessage();
            EXPECT_EQ(SetValues(), before);
        }
    }
}

// A 400 V project that took a 200 V drive's values (read after the model
// question): 01-14 holds 220.0, outside its range 310.0~510.0. The program's
// own export imports back unchanged, naming that value once; a file that
// changes a value to one the project cannot hold is refused as before.
class OwnValuesImport : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // The document reads its model from frame and the checks read theirs from drive, so both
        // must name the same one.
        frame.modelCode = drive.frame.modelCode = 47;
        ASSERT_TRUE(doc->ApplyVoltageClassDefaults(47));
        for (auto [code, value] : {std::pair{1138, "400"}, {1139, "600"}, {1165, "400"}})
            Entry(code / 100, doc->ParamIndex(code / 100, code % 100)).setValue = value;
        // Set after the class defaults, which could replace it, and before the exports, so that
        // both files hold the value outside the range.
        Entry0114().setValue = "220.0";
        ASSERT_TRUE(ExportCsv(*doc, ModelNameFromCode(47), now, files.File("list.csv")));
        ASSERT_TRUE(ExportWorkbook(*doc, files.File("list.xlsx")));
    }
    // The position is looked up because group 1 lacks some parameter numbers, so 14 is not its
    // index.
    ParamEntry& Entry0114() { return Entry(1, doc->ParamIndex(1, 14)); }
    // The exported file with 01-14 given as `value`.
    std::string FileGiving(const std::string& file, const std::string& value) {
        if (file == "list.csv") {
            CCsvFile csv;
            std::vector<std::string> lines;
            std::string reason;
            EXPECT_TRUE(csv.OpenForReading(files.File(file), &reason)) << reason;
            csv.ReadLines(lines);
            // Finds the line by the project's own layout, which matches the file because both have
            // the same entries. list.csv is then written again, and the next case reads that file
            // and replaces the same line.
            lines[LineOf("01-14")] = Entry0114().code + "," + value;
            return WriteCsv(lines);
        }
        // The workbook is made from the project at the time of the call, so the caller has to put
        // the held value in place first. Apart from the given value, the file then agrees with the
        // project.
        Workbook book = ExportWorkbookOf(doc->Groups());
        book.sheets[1].SetCell(2 + doc->ParamIndex(1, 14), 2, value);
        std::string reason;
        EXPECT_TRUE(WriteWorkbook(files.File("given.xlsx"), book, &reason)) << reason;
        return files.File("given.xlsx");
    }
};

TEST_F(OwnValuesImport, TheProjectsOwnValuesComeBackAndAreNamedOnce) {
    const std::string refusal = ValueRefusal("01-14", "220.0", "outside the range 310.0~510.0");
    struct Case {
        const char* what;
        std::string held;   // 01-14 in the project at the import
        std::string given;  // 01-14 in the file
        bool taken;
    };
    // A value outside the range is taken when the project holds that very value at the time of the
    // import. That is why 220.0 passes in the first case and is refused in the third, where the
    // project holds 380.0 by then. A value in range can always replace one that is not.
    const Case cases[] = {
        {"the file as exported", "220.0", "220.0", true},
        {"another value outside the range", "220.0", "221.0", false},
        {"the value the project no longer holds", "380.0", "220.0", false},
        {"a value in range for one outside it", "220.0", "380.0", true},
    };
    for (const char* file : {"list.csv", "list.xlsx"}) {
        const int done = std::string(file) == "list.csv" ? kStrCsvImported : kStrWorkbookImported;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            Entry0114().setValue = c.held;
            const std::string path = FileGiving(file, c.given);
            Entry0114().setValue = c.held;
            const auto before = SetValues();
            // Cleared just before the import, so the flag can tell a value that was kept from one
            // that was changed.
            doc->SetModifiedFlag(false);
            EXPECT_EQ(ImportFile(*doc, path, drive), c.taken) << LastMessage();
            EXPECT_EQ(Entry0114().setValue, c.taken ? c.given : c.held);
            if (!c.taken) {
                // Searches for the refusal inside the message, because the two formats put
                // different words in front of it.
                EXPECT_NE(LastMessage().find(ValueRefusal("01-14", c.given, "outside the range 310.0~510.0")),
                          std::string::npos)
                    << LastMessage();
                EXPECT_EQ(SetValues(), before);
            } else if (c.given == c.held) {
                // The import succeeds and adds the kept value to its message. Comparing the whole
                // text shows that the value is named once and that nothing else is listed.
                EXPECT_EQ(LastMessage(),
                          LoadString(done) + "\n\n" + LoadString(kStrKeptValues) + "\n" + refusal);
                EXPECT_EQ(SetValues(), before);
                EXPECT_FALSE(doc->IsModified());
            } else {
                // With the value back in range there is nothing to list, so the plain message is
                // expected.
                EXPECT_EQ(LastMessage(), LoadString(done));
            }
        }
    }
}

TEST(ExportPath, TheChosenFormatsExtension) {
    // An extension of the chosen format stays as typed, capitals included. One that belongs to
    // another known format is replaced: params.csv becomes params.xlsx. An unknown one counts as
    // part of the name, so params.v2 becomes params.v2.xlsx. A dot in a folder name is ignored.
    const struct {
        const char* chosen;
        ImportFormat format;
        const char* written;
    } cases[] = {
        {"/p/params.csv", ImportFormat::Workbook, "/p/params.xlsx"},
        {"/p/params.xls", ImportFormat::Workbook, "/p/params.xlsx"},
        {"/p/params.XLSX", ImportFormat::Workbook, "/p/params.XLSX"},
        {"/p/params", ImportFormat::Workbook, "/p/params.xlsx"},
        {"/p/params.v2", ImportFormat::Workbook, "/p/params.v2.xlsx"},
        {"/p.csv/params", ImportFormat::Workbook, "/p.csv/params.xlsx"},
        {"/p/params.xlsx", ImportFormat::Csv, "/p/params.csv"},
        {"/p/params.Csv", ImportFormat::Csv, "/p/params.Csv"},
        {"/p/params", ImportFormat::Csv, "/p/params.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportPathOf(c.chosen, c.format), c.written) << c.chosen;
}

}  // namespace
