// Export and import of the R640 parameter list: CSV files and workbooks
// written, read back, read by openpyxl and written by it; imports refused
// whole when a line or row does not fit the project or a value is one the
// project cannot hold for its model.
#include "r640/shell/exchange_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "print_test_time.h"
#include "r640/document/model_table.h"
#include "r640/document/r640_doc.h"
#include "shared/base/csv_file.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "support/import_modified_cases.h"
#include "support/python_tool.h"
#include "support/test_folder.h"

using namespace r640;

namespace {

// The script is shared with the q730 tests. Two of its commands are used here: dump writes a
// workbook out as text, and set copies a workbook with the given cells replaced.
const std::string kTool = FERROWEN_SOURCE_DIR "/tests/q730/exchange/openpyxl_tool.py";

// Each test gets a new project of the model R640-2P5-Hxx. The tests change its entries directly,
// run an export or import on real files in a test folder, then compare the entries, the modified
// flag and the last message collected by ui.
class R640Exchange : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin"));
        InstallUiServices(&ui);
        // The folder and the model name have to be in place before OnNewDocument, which fills the
        // groups from them. Only the name is set here; CsvLinesOfTheProject then finds that
        // m_nModelCode leads back to the same name.
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        project.m_strModel = "R640-2P5-Hxx";
        doc = std::make_unique<CR640Doc>(project);
        ASSERT_TRUE(doc->OnNewDocument()) << doc->LastError();
    }
    // ui is a member of the fixture, so its pointer is taken out before the fixture is destroyed.
    void TearDown() override { InstallUiServices(nullptr); }

    // The group and entry of a parameter code ("02-01").
    std::pair<int, int> Place(const std::string& code) {
        // The first entry whose text begins with the code wins, so a code should be given in full:
        // "02-0" would stop at the first entry of that ten.
        for (size_t g = 0; g < doc->Groups().size(); ++g) {
            const auto& entries = doc->Groups()[g].m_entries;
            for (size_t k = 0; k < entries.size(); ++k)
                if (entries[k].m_strText.starts_with(code)) return {static_cast<int>(g), static_cast<int>(k)};
        }
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded and the first entry returned, so that callers still index an entry that exists.
        ADD_FAILURE() << code;
        return {0, 0};
    }
    ParamEntry& Entry(const std::string& code) {
        const auto [g, k] = Place(code);
        return Entry(g, k);
    }
    ParamEntry& Entry(int g, int k) {
        return doc->Groups()[static_cast<size_t>(g)].m_entries[static_cast<size_t>(k)];
    }
    // Visits the groups in order and the entries in order within each, which makes the lists from
    // SetValues comparable by position. for_each takes its own copy of act for every group, so an
    // action that gathers results must hold them by reference.
    template <class Act>
    void EveryEntry(Act act) {
        for (ParamGroup& group : doc->Groups())
            std::for_each(group.m_entries.begin(), group.m_entries.end(), act);
    }
    std::vector<std::string> SetValues() {
        std::vector<std::string> values;
        EveryEntry([&values](const ParamEntry& e) { values.push_back(e.m_strSet); });
        return values;
    }
    // Makes every set value differ from what an earlier export holds, even an empty one. Calls add
    // up: "5" becomes "59", then "599".
    void ChangeEverySetValue() {
        EveryEntry([](ParamEntry& e) { e.m_strSet += "9"; });
    }
    // Built anew from the groups and model code at the time of the call, so lines taken before a
    // change keep the old values.
    std::vector<std::string> Lines() const { return CsvLinesOf(doc->Groups(), project.m_nModelCode, now); }
    // The lines as a file of CR LF lines, written without our CSV writer.
    std::string WriteCsv(const std::vector<std::string>& lines) {
        // The separator goes ahead of each further line, so the last line has no line ending and
        // an empty list gives an empty file.
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // an import opens it. Binary mode keeps CR LF from being translated.
        std::ofstream(files.File("list.csv"), std::ios::binary) << text;
        return files.File("list.csv");
    }
    size_t LineOf(const std::string& code) const {
        const auto lines = Lines();
        // The search starts after the model line, the headings and the date. The index counts from
        // 0 while the import's messages count lines from 1, hence the n + 1 in the expected texts.
        for (size_t n = 3; n < lines.size(); ++n)
            if (lines[n].starts_with(code)) return n;
        // Zero is the model line's index, so it can stand for "not found"; a caller that wrote to
        // it would overwrite the model line.
        return 0;
    }
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back(); }

    HeadlessUiServices ui;
    // The document works on this object and not on a copy: the tests see an import change
    // m_strModel here. It is declared before doc so that it is destroyed after it.
    ProjectValues project;
    std::unique_ptr<CR640Doc> doc;
    // A fixed time keeps the date line predictable, and a day above 12 shows that the month comes
    // first.
    std::tm now = Moment(2026, 12, 13, 3, 4, 5);
    TestFolder files;
};

TEST_F(R640Exchange, CsvLinesOfTheProject) {
    const auto lines = Lines();
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Model:R640-2P5-Hxx");
    EXPECT_EQ(lines[1], "Parameter Name,Set Value");
    EXPECT_EQ(lines[2], "Date: 12-13-2026,Time: 03:04:05");
    EXPECT_EQ(lines[3], Entry(0, 0).m_strText + "," + Entry(0, 0).m_strSet);
    size_t entries = 0;
    for (const ParamGroup& group : doc->Groups()) entries += group.m_entries.size();
    // One line for each entry, after the model, heading and date lines.
    EXPECT_EQ(lines.size(), entries + 3);
    // A code outside the model table leaves the model name empty.
    EXPECT_EQ(CsvLinesOf(doc->Groups(), 4242, now)[0], "Model:");
}

TEST_F(R640Exchange, CsvExportReadsBackIncludingTheLineWithAComma) {
    ASSERT_TRUE(ExportCsv(doc->Groups(), project.m_nModelCode, now, files.File("out.csv")));
    EXPECT_EQ(LastMessage(), "Export success.");
    const std::vector<std::string> exported = SetValues();
    std::vector<std::string> split;
    // The name of 10-00 holds a comma that is written without quotes, so a plain split gives three
    // fields, two of the name and one of the value. The import has to put the name together again
    // to find the value.
    CCsvFile::SplitLine(Lines()[LineOf("10-00")], split);
    EXPECT_EQ(split.size(), 3u);
    ChangeEverySetValue();
    // Raised by hand, to see that a successful import lowers the changed flags.
    doc->m_paramChanged[5] = 1;
    ASSERT_TRUE(ImportFile(*doc, files.File("out.csv"))) << LastMessage();
    EXPECT_EQ(LastMessage(), "Import success.");
    EXPECT_EQ(SetValues(), exported);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_paramChanged[5], 0);
}

TEST_F(R640Exchange, CsvValuesAreCheckedForTheModelItsModelLineNames) {
    std::vector<std::string> lines = Lines();
    // The file names a model of another family and, cut to its three head lines, carries no
    // parameters. The import still succeeds and rebuilds the project for that model, as the code
    // and the entry count of group 1 show.
    lines[0] = "Model:M7-6300-E2P5";
    lines.resize(3);
    WriteCsv(lines);
    ASSERT_TRUE(ImportCsv(*doc, files.File("list.csv"))) << LastMessage();
    EXPECT_EQ(project.m_strModel, "M7-6300-E2P5");
    EXPECT_EQ(project.m_nModelCode, 17826997);
    EXPECT_EQ(doc->Groups()[1].m_entries.size(), static_cast<size_t>(kFamily2Entries[1]));

    // 02-01 of 4.2 lies above this model's motor current, within that of the model M7-6300-E201.
    lines = CsvLinesOf(doc->Groups(), project.m_nModelCode, now);
    // The lines are taken again because the entries are now those of the new model; an index from
    // the old list could point to another parameter.
    const size_t at = LineOf("02-01");
    ASSERT_GT(at, 0u);
    lines[at] = Entry("02-01").m_strText + ",4.2";
    WriteCsv(lines);
    const std::vector<std::string> before = SetValues();
    // The import above may have raised the flag; it is lowered so that the check below speaks for
    // the refused import alone.
    doc->SetModifiedFlag(false);
    EXPECT_FALSE(ImportCsv(*doc, files.File("list.csv")));
    EXPECT_EQ(
        LastMessage(),
        "Line " + std::to_string(at + 1) + "(" + lines[at] +
            ") of the import ffile is error.\nparameter 02-01, value \"4.2\": outside the range 0.2~3.8.");
    EXPECT_EQ(SetValues(), before);
    EXPECT_FALSE(doc->IsModified());
    // Only the model line changes, and the same 4.2 is now accepted. The range therefore comes
    // from the model the file names, not from the one the project holds when the import starts.
    lines[0] = "Model:M7-6300-E201";
    WriteCsv(lines);
    ASSERT_TRUE(ImportCsv(*doc, files.File("list.csv"))) << LastMessage();
    EXPECT_EQ(project.m_strModel, "M7-6300-E201");
    EXPECT_EQ(Entry("02-01").m_strSet, "4.2");
}

TEST_F(R640Exchange, RefusedCsvFilesChangeNothing) {
    const std::vector<std::string> good = Lines();
    const size_t first = 3;
    // Still begins with the right code, but has a comma that this parameter's own name lacks. An
    // extra field is accepted for 10-00 and refused here.
    const std::string comma00 = Entry(0, 0).m_strText + " x, y";
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"swapped lines", [](auto& l) { std::swap(l[4], l[5]); }, "Line 5(" + good[5] + ")"},
        {"another parameter's comma", [&](auto& l) { l[first] = comma00 + ",5"; },
         "Line 4(" + comma00 + ",5)"},
        {"more lines than entries", [](auto& l) { l.push_back("13-99 extra,1"); },
         "Line " + std::to_string(good.size() + 1) + "(13-99 extra,1)"},
        {"a line of one field", [](auto& l) { l[first] = "00-00 only"; }, "Line 4(00-00 only)"},
        {"no line at all", [](auto& l) { l.clear(); }, "Line 1()"},
        // A binary file's bytes would show as garbage: its line is named by its number alone.
        {"a binary file's line", [](auto& l) { l[first] = std::string("\x89PNG\0\x1A\xE9\x98\xA3Z", 10); },
         "Line 4() of the import ffile is error."},
        // A model the model list does not hold is refused, and the project keeps its own.
        // A file without its model line is told so, not taken for one naming its headings.
        {"no model line", [](auto& l) { l.erase(l.begin()); },
         "The import file has no model line: its first line must name the model (\"Model:\" and its "
         "name). Nothing was imported; the project keeps its model."},
        {"a model not in the model list", [](auto& l) { l[0] = "Model:R640-9P9-Hxx"; },
         "The import file names the model \"R640-9P9-Hxx\", which is not in the model list. Nothing was "
         "imported; the project keeps its model."},
    };
    for (const Case& c : cases) {
        // The good lines were taken before this change, so a value imported from them, even from a
        // line ahead of the spoilt one, would show up against before.
        ChangeEverySetValue();
        const std::vector<std::string> before = SetValues();
        std::vector<std::string> lines = good;
        c.spoil(lines);
        WriteCsv(lines);
        doc->SetModifiedFlag(false);
        EXPECT_FALSE(ImportCsv(*doc, files.File("list.csv"))) << c.what;
        EXPECT_NE(LastMessage().find(c.message), std::string::npos) << c.what << ": " << LastMessage();
        EXPECT_EQ(SetValues(), before) << c.what;
        EXPECT_FALSE(doc->IsModified()) << c.what;
    }
    EXPECT_EQ(project.m_strModel, "R640-2P5-Hxx");
}

TEST_F(R640Exchange, FilesThatCannotBeReadOrWritten) {
    EXPECT_FALSE(ImportCsv(*doc, files.File("absent.csv")));
    EXPECT_NE(LastMessage().find("Opening the file is fail."), std::string::npos);
    EXPECT_FALSE(ExportCsv(doc->Groups(), 1205, now, files.File("no/such/folder/x.csv")));
    EXPECT_NE(LastMessage().find("Opening the file is fail."), std::string::npos);
    EXPECT_FALSE(ExportWorkbook(doc->Groups(), files.File("no/such/folder/x.xlsx")));
    EXPECT_NE(LastMessage().find("could not be written"), std::string::npos);
    // The extension is right and the content is not, so the refusal comes from opening the
    // workbook.
    std::ofstream(files.File("bad.xlsx")) << "not a zip";
    EXPECT_FALSE(ImportFile(*doc, files.File("bad.xlsx")));
    EXPECT_NE(LastMessage().find("DataBase error: The file is not an .xlsx workbook"), std::string::npos);
    // No such file is written: the .xls format is refused by its extension, in upper case too.
    EXPECT_FALSE(ImportFile(*doc, files.File("old.XLS")));
    EXPECT_NE(LastMessage().find(".xls"), std::string::npos);
    // The count is compared because LastMessage would still return the previous text if nothing
    // new was shown. An extension that ImportFile does not handle is refused without a message.
    const size_t shown = ui.messages.size();
    EXPECT_FALSE(ImportFile(*doc, files.File("list.txt")));
    EXPECT_EQ(ui.messages.size(), shown);
}

TEST_F(R640Exchange, OpenpyxlReadsTheExportedWorkbook) {
    // A known value, so that the row looked for at the end does not depend on the default.
    Entry(10, 0).m_strSet = "3";
    ASSERT_TRUE(ExportWorkbook(doc->Groups(), files.File("list.xlsx")));
    ASSERT_EQ(RunPython(kTool, {"dump", files.File("list.xlsx"), files.File("dump.txt")}), 0);
    std::ifstream in(files.File("dump.txt"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string dump = text.str();
    // The line end in the search keeps "Group1" from being found in "Group10". Together with the
    // check for Group14 this pins the sheets to Group0 up to Group13.
    for (int g = 0; g < 14; ++g)
        EXPECT_NE(dump.find("== Group" + std::to_string(g) + "\n"), std::string::npos) << g;
    EXPECT_EQ(dump.find("== Group14"), std::string::npos);
    // Two heading rows come first, the column names the import looks for and then the titles to
    // read. Entry k is therefore on row k + 3 of its sheet.
    EXPECT_NE(dump.find("Parameter\tFactory_Setting\tCurrent_Value\nParameter Name\tDefault\tSet Value\n"),
              std::string::npos);
    const ParamEntry& e = Entry(10, 0);
    EXPECT_NE(dump.find("== Group10\nParameter\tFactory_Setting\tCurrent_Value\nParameter Name\tDefault\tSet "
                        "Value\n" +
                        e.m_strText + "\t" + e.m_strFactory + "\t3\n"),
              std::string::npos);
}

TEST_F(R640Exchange, AWorkbookOpenpyxlWroteIsImported) {
    ASSERT_TRUE(ExportWorkbook(doc->Groups(), files.File("list.xlsx")));
    // 02-01 on row 4 of Group2: a factory setting and a set value as number cells.
    ASSERT_EQ(Place("02-01"), std::make_pair(2, 1));
    // Column B is the factory setting and C the set value. Entry 1 of the group is on row 1 + 3 =
    // 4.
    ASSERT_EQ(RunPython(kTool, {"set", files.File("list.xlsx"), files.File("numbers.xlsx"), "Group2!B4=3",
                                "Group2!C4=1.5"}),
              0);
    ChangeEverySetValue();
    // Taken after the change, so each value here is the exported one with a "9" at its end.
    std::vector<std::string> expected = SetValues();
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(ImportFile(*doc, files.File("numbers.xlsx"))) << LastMessage();
    EXPECT_EQ(LastMessage(), "Import success.");
    // Number cells come back in their short form, "3" and not "3.0", and the factory setting is
    // imported along with the set value.
    EXPECT_EQ(Entry(2, 1).m_strFactory, "3");
    EXPECT_EQ(Entry(2, 1).m_strSet, "1.5");
    // Position 1 of the list is entry 1 of group 0. Without its added "9" it is the exported
    // value, which shows that cells the tool left alone are imported too.
    EXPECT_EQ(Entry(0, 1).m_strSet, expected[1].substr(0, expected[1].size() - 1));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(R640Exchange, RefusedWorkbooksChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Workbook&)> spoil;
        std::string message;
    };
    // SetCell counts rows and columns from 0, the messages count rows from 1. SetCell(4, 0) is row
    // 5, the place of entry 4 - 2 = 2, hence "03-02 expected". SetCell(0, 2) replaces the column
    // name by which the set values are found.
    const Case cases[] = {
        {"a row naming another parameter", [](Workbook& b) { b.sheets[3].SetCell(4, 0, "03-07 other"); },
         "DataBase error: Sheet Group3, row 5: parameter 03-02 expected"},
        {"a row past the group", [](Workbook& b) { b.sheets[12].SetCell(8, 0, "12-06 x"); },
         "Sheet Group12, row 9"},
        {"a missing sheet", [](Workbook& b) { b.sheets.pop_back(); }, "no sheet Group13"},
        {"a missing column", [](Workbook& b) { b.sheets[0].SetCell(0, 2, "Value"); },
         "Sheet Group0 has no column Current_Value"},
    };
    for (const Case& c : cases) {
        Workbook book = ExportWorkbookOf(doc->Groups());
        c.spoil(book);
        std::string reason;
        ASSERT_TRUE(WriteWorkbook(files.File("bad.xlsx"), book, &reason)) << reason;
        // Done after the workbook was written, so the file and the project differ in every set
        // value and a partial import would be noticed.
        ChangeEverySetValue();
        const std::vector<std::string> before = SetValues();
        doc->SetModifiedFlag(false);
        EXPECT_FALSE(ImportWorkbook(*doc, files.File("bad.xlsx"))) << c.what;
        EXPECT_NE(LastMessage().find(c.message), std::string::npos) << c.what << ": " << LastMessage();
        EXPECT_EQ(SetValues(), before) << c.what;
        EXPECT_FALSE(doc->IsModified()) << c.what;
    }
}

// A value to put into the row of code, and the fault the import should name, without the full
// stop. Later tests pick cases from the table by position (0, 2 and 3), so its order matters. Each
// value has one fault only: 1.25 lies within 0.2~3.8 and fails on its decimals alone.
struct BadValue {
    const char* what;
    const char* code;
    std::string value;
    std::string why;
};

// One of each kind of fault, on the rows of the first model (R640-2P5-Hxx).
const BadValue kBadValues[] = {
    {"not a number", "02-01", "abc", "not a number"},
    {"too many decimals", "02-01", "1.25", "more than 1 decimals"},
    {"outside the model's range", "02-01", "4.2", "outside the range 0.2~3.8"},
    {"not a list item", "00-01", "5", "not a value of its list (0~1)"},
    {"empty", "02-01", "", "the value is empty"},
};

// The part of the message that CSV and workbook refusals share, for example: parameter 02-01,
// value "abc": not a number.
std::string ValueRefusal(const BadValue& c) {
    return std::string("parameter ") + c.code + ", value \"" + c.value + "\": " + c.why + ".";
}

TEST_F(R640Exchange, ValuesTheProjectCannotHoldAreRefusedAndNothingChanges) {
    for (const BadValue& c : kBadValues) {
        SCOPED_TRACE(c.what);
        const auto [g, k] = Place(c.code);
        const std::vector<std::string> before = SetValues();
        // Lowered once for both imports; the check at the end of the loop covers the CSV file and
        // the workbook.
        doc->SetModifiedFlag(false);

        std::vector<std::string> lines = Lines();
        const size_t n = LineOf(c.code);
        lines[n] = Entry(g, k).m_strText + "," + c.value;
        WriteCsv(lines);
        EXPECT_FALSE(ImportCsv(*doc, files.File("list.csv")));
        EXPECT_EQ(LastMessage(), "Line " + std::to_string(n + 1) + "(" + lines[n] +
                                     ") of the import ffile is error.\n" + ValueRefusal(c));
        EXPECT_EQ(SetValues(), before);

        Workbook book = ExportWorkbookOf(doc->Groups());
        // Row and column count from 0 here, and from 1 in the cell name of the message. For 02-01,
        // k is 1: SetCell(3, 2) is the cell C4.
        book.sheets[static_cast<size_t>(g)].SetCell(2 + k, 2, c.value);
        std::string reason;
        ASSERT_TRUE(WriteWorkbook(files.File("bad.xlsx"), book, &reason)) << reason;
        EXPECT_FALSE(ImportWorkbook(*doc, files.File("bad.xlsx")));
        EXPECT_EQ(LastMessage(), "DataBase error: Sheet Group" + std::to_string(g) + ", cell C" +
                                     std::to_string(3 + k) + ": " + ValueRefusal(c));
        EXPECT_EQ(SetValues(), before);
        EXPECT_FALSE(doc->IsModified());
    }
}

// A value the project holds outside its range comes back from the program's
// own workbook, named once; a workbook that changes it to another such value
// is refused. (A CSV file builds the project anew for its model line, so its
// values are all checked.)
TEST_F(R640Exchange, TheProjectsOwnValuesComeBackFromItsWorkbookNamedOnce) {
    const BadValue& c = kBadValues[2];
    const auto [g, k] = Place(c.code);
    // Set directly in the entry, which passes by the checks of an import, so the project now holds
    // 4.2 against a range of 0.2~3.8.
    Entry(g, k).m_strSet = c.value;
    Workbook book = ExportWorkbookOf(doc->Groups());
    std::string reason;
    ASSERT_TRUE(WriteWorkbook(files.File("own.xlsx"), book, &reason)) << reason;
    const std::vector<std::string> before = SetValues();
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(ImportWorkbook(*doc, files.File("own.xlsx"))) << LastMessage();
    // The whole text is compared, so a second mention of the value would fail the test.
    EXPECT_EQ(LastMessage(),
              LoadString(kStrImported) + "\n\n" + LoadString(kStrKeptValues) + "\n" + ValueRefusal(c));
    EXPECT_EQ(SetValues(), before);
    EXPECT_FALSE(doc->IsModified());
    // 4.3 is outside the range as 4.2 is, but it is not the value the project holds, so the
    // exception for kept values does not cover it.
    book.sheets[static_cast<size_t>(g)].SetCell(2 + k, 2, "4.3");
    ASSERT_TRUE(WriteWorkbook(files.File("other.xlsx"), book, &reason)) << reason;
    EXPECT_FALSE(ImportWorkbook(*doc, files.File("other.xlsx")));
    EXPECT_EQ(SetValues(), before);
}

// A Russian-locale spreadsheet saves the names in cp1251: the refusal still
// names the line and the fault, the line's bytes as they stand.
TEST_F(R640Exchange, ARefusedLineInAnotherEncodingIsNamedWithItsFault) {
    const BadValue& c = kBadValues[3];
    std::vector<std::string> lines = Lines();
    const size_t n = LineOf(c.code);
    // The code at the start is intact and only the name differs. The import still gets as far as
    // the value and reports its fault.
    lines[n] = std::string(c.code) + " \xCF\xF3\xF1\xEA," + c.value;
    WriteCsv(lines);
    EXPECT_FALSE(ImportCsv(*doc, files.File("list.csv")));
    EXPECT_EQ(LastMessage(), "Line " + std::to_string(n + 1) + "(" + lines[n] +
                                 ") of the import ffile is error.\n" + ValueRefusal(c));
}

TEST_F(R640Exchange, ABadCellThatOpenpyxlWroteIsNamed) {
    ASSERT_TRUE(ExportWorkbook(doc->Groups(), files.File("list.xlsx")));
    ASSERT_EQ(Place("02-01"), std::make_pair(2, 1));
    // The cell and text have to agree with the first row of kBadValues, 02-01 and "abc", from
    // which the expected message is made.
    ASSERT_EQ(RunPython(kTool, {"set", files.File("list.xlsx"), files.File("bad.xlsx"), "Group2!C4=abc"}), 0);
    const std::vector<std::string> before = SetValues();
    EXPECT_FALSE(ImportFile(*doc, files.File("bad.xlsx")));
    EXPECT_EQ(LastMessage(), "DataBase error: Sheet Group2, cell C4: " + ValueRefusal(kBadValues[0]));
    EXPECT_EQ(SetValues(), before);
}

// An import that changed a value marks the project modified; one that
// changed nothing leaves the modified state as it was, so a file just
// exported asks for no save at exit.
TEST_F(R640Exchange, AnImportMarksTheProjectModifiedOnlyWhenItChangedAValue) {
    // Both files are written before the loop from the same values. Each import thus puts 02-01
    // back, and the next case starts from a project equal to both files.
    ASSERT_TRUE(ExportCsv(doc->Groups(), project.m_nModelCode, now, files.File("list.csv")));
    ASSERT_TRUE(ExportWorkbook(doc->Groups(), files.File("list.xlsx")));
    for (const char* file : {"list.csv", "list.xlsx"}) {
        for (const ImportModifiedCase& c : kImportModifiedCases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            // Writing to the entry does not touch the modified flag; the next line sets the state
            // the case starts from.
            if (c.valueChangedSince) Entry("02-01").m_strSet = "changed";
            doc->SetModifiedFlag(c.modifiedBefore);
            ASSERT_TRUE(ImportFile(*doc, files.File(file))) << LastMessage();
            EXPECT_EQ(doc->IsModified(), c.modifiedAfter);
        }
    }
}

TEST_F(R640Exchange, WhatIsExportedImportsAgainUnchangedForEveryModel) {
    for (const ModelRecord& model : ModelTable()) {
        SCOPED_TRACE(model.name);
        // Code and name are set together, and ReloadDefinitions then builds the entries for that
        // model. The values to compare are taken after it, since they belong to the new model.
        project.m_nModelCode = model.code;
        project.m_strModel = model.name;
        ASSERT_TRUE(doc->ReloadDefinitions()) << doc->LastError();
        const std::vector<std::string> before = SetValues();
        ASSERT_TRUE(ExportCsv(doc->Groups(), model.code, now, files.File("list.csv")));
        ASSERT_TRUE(ExportWorkbook(doc->Groups(), files.File("list.xlsx")));
        // Without this change an import that did nothing would pass. It is repeated before the
        // workbook import for the same reason.
        ChangeEverySetValue();
        ASSERT_TRUE(ImportCsv(*doc, files.File("list.csv"))) << LastMessage();
        EXPECT_EQ(SetValues(), before);
        // The CSV file carries the model's name and not its code, so this checks that the name
        // leads back to the same code.
        EXPECT_EQ(project.m_nModelCode, model.code);
        ChangeEverySetValue();
        ASSERT_TRUE(ImportWorkbook(*doc, files.File("list.xlsx"))) << LastMessage();
        EXPECT_EQ(SetValues(), before);
    }
}

}  // namespace
