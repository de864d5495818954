// Workbooks written with libxlsxwriter and read with our own reader: every
// cell comes back as text, workbooks of other writers read, damaged and
// foreign files are named.
#include "shared/workbook/workbook.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/python_tool.h"
#include "support/special_files.h"
#include "support/test_folder.h"

namespace {

const std::string kTools = FERROWEN_SOURCE_DIR "/tests/shared/workbook/";

// Each cell is there for a case: gaps between rows and columns, leading blanks that must survive,
// and characters that need escaping in XML next to Cyrillic and Chinese ones. Indices count from
// 0, so column 30 is AE, past the single-letter columns.
Workbook Sample() {
    Workbook book;
    WorkbookSheet& first = book.AddSheet("Group0");
    first.SetCell(0, 0, "Parameter");
    first.SetCell(0, 2, "Current_Value");
    first.SetCell(2, 1, "  0.29");
    first.SetCell(5, 30, "Станция 参数 <&>\"'");
    book.AddSheet("Group20").SetCell(0, 0, "x");
    return book;
}

TEST(Workbook, WrittenCellsReadBackAsTheSameTexts) {
    TestFolder folder;
    const std::string path = folder.File("book.xlsx");
    std::string reason;
    ASSERT_TRUE(WriteWorkbook(path, Sample(), &reason)) << reason;
    Workbook read;
    ASSERT_EQ(ReadWorkbook(path, read, &reason), WorkbookError::None) << reason;
    ASSERT_EQ(read.sheets.size(), 2u);
    // Comparing all the cells with a fresh Sample() also catches a cell the reader adds, not only
    // one it loses or changes.
    EXPECT_EQ(read.sheets[0].cells, Sample().sheets[0].cells);
    EXPECT_EQ(read.FindSheet("Group20")->Cell(0, 0), "x");
    // "Group2" is the beginning of "Group20", so a lookup that matched only a prefix would find a
    // sheet here.
    EXPECT_EQ(read.FindSheet("Group2"), nullptr);
    // The last row is an index, not a count: the cell set at (5, 30) gives 5.
    EXPECT_EQ(read.sheets[0].LastRow(), 5);
    EXPECT_EQ(read.sheets[0].Cell(1, 1), "");
}

// 0.28999999999999998 and 0.29 parse to the same double, so the two-digit text is enough, while
// 1.0 / 3 needs sixteen digits to come back unchanged.
TEST(Workbook, NumbersBecomeTheShortestTextOfTheSameDouble) {
    const std::pair<double, const char*> cases[] = {
        {0.28999999999999998, "0.29"},   {50.0, "50"}, {-3.5, "-3.5"}, {1e-7, "1e-07"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(ShortestNumberText(value), text);
}

// The script runs once for the whole suite and its workbooks lie in one shared folder, so tests
// only read from it. The folder is held by pointer to be removed when the suite ends, not at
// program exit.
class OtherWriters : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TestFolder;
        made = RunPython(kTools + "make_workbooks.py", {folder->Path()}) == 0;
    }
    static void TearDownTestSuite() { delete folder; }
    // The script's result is kept in `made` and asserted here, so each test stops with the cause
    // instead of failing on files that were not written.
    void SetUp() override { ASSERT_TRUE(made) << "make_workbooks.py failed; python3-openpyxl is needed"; }
    static WorkbookError Read(const std::string& name, Workbook& book, std::string* detail = nullptr) {
        return ReadWorkbook(folder->File(name), book, detail);
    }
    static inline TestFolder* folder = nullptr;
    static inline bool made = false;
};

TEST_F(OtherWriters, OpenpyxlNumbersAndSharedStrings) {
    Workbook book;
    ASSERT_EQ(Read("openpyxl.xlsx", book), WorkbookError::None);
    const WorkbookSheet* sheet = book.FindSheet("Group0");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Cell(0, 1), "Factory_Setting");
    EXPECT_EQ(sheet->Cell(2, 0), "00-00 Mode");
    EXPECT_EQ(sheet->Cell(2, 1), "0.29");
    EXPECT_EQ(sheet->Cell(2, 2), "50");
    // The trailing zero shows that this cell is held as text: as a number it would read "1.5",
    // just as the one above reads "0.29".
    EXPECT_EQ(sheet->Cell(3, 1), "1.50");
    EXPECT_EQ(sheet->Cell(3, 2), "-3.5");
    EXPECT_EQ(book.FindSheet("Group1")->Cell(1, 1), "Станция");
}

TEST_F(OtherWriters, InlineStringsFormulasAndPrefixedParts) {
    Workbook book;
    ASSERT_EQ(Read("assembled.xlsx", book), WorkbookError::None);
    ASSERT_EQ(book.sheets.size(), 2u);
    const WorkbookSheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, "Group20");
    EXPECT_EQ(sheet.Cell(0, 0), "  plain ") << "blanks of a shared string stay";
    EXPECT_EQ(sheet.Cell(0, 2), "rich") << "runs joined, the phonetic run left out";
    EXPECT_EQ(sheet.Cell(2, 1), "инлайн 参数");
    // The cell before is (2, 1), so this one takes the next column of the same row.
    EXPECT_EQ(sheet.Cell(2, 2), "0.29") << "a cell without a reference follows the one before";
    EXPECT_EQ(sheet.Cell(3, 0), "cached");
    EXPECT_EQ(sheet.Cell(3, 1), "0.3333333333333333");
    EXPECT_EQ(sheet.Cell(3, 2), "TRUE");
    EXPECT_EQ(sheet.Cell(3, 3), "#DIV/0!");
    EXPECT_EQ(sheet.Cell(3, 4), "") << "a shared string number past the table";
    // Column 27 is AB, so the reader has to work out a two-letter column reference.
    EXPECT_EQ(sheet.Cell(5, 27), "1e-07");
    EXPECT_TRUE(book.sheets[1].cells.empty()) << "a sheet without its part reads empty";
}

TEST_F(OtherWriters, DamagedAndForeignFilesAreNamed) {
    const struct {
        const char* file;
        WorkbookError error;
    } cases[] = {
        {"text.xlsx", WorkbookError::NotAWorkbook},
        {"truncated.xlsx", WorkbookError::NotAWorkbook},
        {"no-workbook.xlsx", WorkbookError::NotAWorkbook},
        {"old.xls", WorkbookError::OldFormat},
        {"bomb.xlsx", WorkbookError::TooLarge},
        {"missing.xlsx", WorkbookError::CannotRead},
    };
    for (const auto& c : cases) {
        Workbook book;
        // A sheet put in beforehand lets the check below prove that a failed read empties the book
        // rather than leaving old content in it.
        book.AddSheet("before");
        std::string detail;
        EXPECT_EQ(Read(c.file, book, &detail), c.error) << c.file;
        EXPECT_TRUE(book.sheets.empty()) << c.file;
    }
    std::string detail;
    Workbook book;
    Read("bomb.xlsx", book, &detail);
    EXPECT_EQ(detail, "xl/workbook.xml") << "the part that is too large";
}

// A FIFO, a device, a folder or a file past the bound in a workbook's
// place: refused at once with the reason, nothing read.
TEST(Workbook, FilesThatAreNoWorkbookAreRefusedWithTheReason) {
    // A new folder each round, since every special file is made under the same name. The size
    // bound goes in so that one of them can lie past it.
    for (const SpecialFile& special : SpecialFiles(kMaxWorkbookFileBytes)) {
        TestFolder folder;
        const std::string path = folder.File("list.xlsx");
        ASSERT_TRUE(special.make(path)) << special.name;
        Workbook book;
        book.AddSheet("before");
        std::string detail;
        EXPECT_EQ(ReadWorkbook(path, book, &detail), WorkbookError::CannotRead) << special.name;
        EXPECT_FALSE(detail.empty()) << special.name;
        EXPECT_TRUE(book.sheets.empty()) << special.name;
    }
}

// Two causes of failure: a folder that does not exist, and a sheet name with characters the format
// forbids. The second uses a writable folder, so the last check shows that no partial file stays
// behind.
TEST(Workbook, AFailedWriteSaysWhyAndLeavesNoFile) {
    TestFolder folder;
    std::string reason;
    EXPECT_FALSE(WriteWorkbook(folder.File("none/book.xlsx"), Sample(), &reason));
    EXPECT_FALSE(reason.empty());
    Workbook bad;
    bad.AddSheet("a/b:c");
    EXPECT_FALSE(WriteWorkbook(folder.File("book.xlsx"), bad, &reason)) << "a name a workbook cannot hold";
    EXPECT_FALSE(std::ifstream(folder.File("book.xlsx")).good());
}

}  // namespace
