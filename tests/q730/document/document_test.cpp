/*
 * Checks what a CQ730Doc holds right after construction, what OnNewDocument() changes in a
 * document in use, and how groups and parameters are addressed. The fixture supplies the strings,
 * a recorder for messages, a program folder and the frame state, but builds no document. Each test
 * constructs its own, so it can first alter the frame or the folder that the constructor meets.
 */
#include <gtest/gtest.h>

#include "project_fixture.h"
#include "q730/document/document_strings.h"
#include "q730/ladder/function_blocks.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDocumentStrings();
        InstallUiServices(&ui);
    }
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives
    // `ui`.
    void TearDown() override { InstallUiServices(nullptr); }

    HeadlessUiServices ui;
    FixtureFolder folder;
    // Commit() changes this object without being given it, so it has to outlive the document,
    // which is local to the test body.
    ProjectFrameState frame;
};

TEST_F(DocumentTest, ConstructionReadsTheDefinitionFileIntoTableOrder) {
    CQ730Doc doc(frame);
    ASSERT_EQ(doc.Groups().size(), 24u);
    EXPECT_EQ(doc.Groups()[19].name, "Group 20");
    EXPECT_EQ(doc.Groups()[0].entries[0].code, "00-00 Name 00-00");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocumentTest, ConstructionBlanksTheLadderProgram) {
    // Set before construction, so the checks at the end can tell whether the constructor or
    // Commit() replaced it.
    frame.trendCurves[2].maxText = "99";
    CQ730Doc doc(frame);
    const LadderProgram& ladder = doc.Ladder();
    for (int line = 0; line < LadderProgram::LineRecordCount; ++line) {
        LadderLine record = ladder.Line(line);
        for (size_t b = 0; b < LadderLine::Size; ++b) {
            // In a line below BaseLineCount byte 7 is 0 and byte 8 a blank; from BaseLineCount on,
            // bytes 3, 7 and 11 are blanks too.
            bool connector = line < BaseLineCount && (b == 3 || b == 7 || b == 11);
            EXPECT_EQ(record.bytes[b], connector ? 0 : ' ') << "line " << line << " byte " << b;
        }
    }
    auto linkMap = ladder.Range(LadderProgram::LinkMapStart, LadderProgram::LineRegionSize);
    EXPECT_TRUE(std::all_of(linkMap.begin(), linkMap.end(), [](uint8_t b) { return b == 0; }));
    // Range() takes a start and a size; from offset 0 the start of the block region serves as the
    // size.
    auto comments = ladder.Range(0, LadderProgram::BlockRegionStart);  // comments and line flags
    EXPECT_TRUE(std::all_of(comments.begin(), comments.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(doc.LineCount(), 80);
    EXPECT_EQ(doc.LadderCounter(), 0);
    EXPECT_EQ(doc.Notes().ListCount(), 0u);
    EXPECT_EQ(doc.PrintTitle().bytes, PrintTitleBlock{}.bytes);
    // The new project's trend settings reach the frame only when it is committed.
    EXPECT_EQ(frame.trendCurves[2].maxText, "99");
    doc.Commit();
    EXPECT_EQ(frame.trendCurves[2].maxText, "10.00");
    EXPECT_EQ(frame.trendCurves[2].itemText, LoadString(kStrCurveNotShown));
}

TEST_F(DocumentTest, ConstructionPresetsTheFunctionBlockTables) {
    CQ730Doc doc(frame);
    const LadderProgram& ladder = doc.Ladder();
    EXPECT_EQ(ladder.Timer(3).bytes, TimerBlock::Default(3).bytes);
    EXPECT_EQ(ladder.Counter(8).bytes, CounterBlock::Default(8).bytes);
    EXPECT_EQ(ladder.Comparator(1).bytes, ComparatorBlock::Default(1).bytes);
    EXPECT_EQ(ladder.Inverter(5).bytes, InverterBlock::Default(5).bytes);
    EXPECT_EQ(ladder.As(4).bytes, AsBlock::Default(4).bytes);
    EXPECT_EQ(ladder.Md(2).bytes, MdBlock::Default(2).bytes);
    // Region starts and the bytes behind the last records are 0.
    EXPECT_EQ(ladder.bytes[TimerBlock::RegionStart], 0);
    EXPECT_EQ(ladder.bytes[TimerBlock::RegionStart + 161], 0);
    EXPECT_EQ(ladder.bytes[InverterBlock::RegionStart + 199], 0);
}

TEST_F(DocumentTest, WithoutDefinitionFileTheDocumentHasNoGroupsAndSaysWhy) {
    // Must come before the construction, which is when the definition file is read.
    std::filesystem::remove(folder.Path() / "PARAM.DAT");
    CQ730Doc doc(frame);
    EXPECT_TRUE(doc.Groups().empty());
    EXPECT_FALSE(doc.IsPresent(0, 0));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(LoadString(kStrDefinitionUnreadable)), std::string::npos);
    EXPECT_NE(ui.messages[0].find("PARAM.DAT"), std::string::npos);
}

TEST_F(DocumentTest, OnNewDocumentKeepsValuesAndPresetsOnlyTheBlockTables) {
    CQ730Doc doc(frame);
    doc.Groups()[1].entries[2].setValue = "edited";
    doc.Ladder().bytes[BlockRecordStart<TimerBlock>(1)] = 0x55;
    doc.Ladder().bytes[BlockRecordStart<TimerBlock>(1) + 15] = 0x66;  // not a preset byte
    doc.Ladder().bytes[LadderProgram::LineRecordsStart] = 'I';
    doc.SetModifiedFlag();
    doc.OnNewDocument();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Groups()[1].entries[2].setValue, "edited");
    // The preset writes single bytes, not whole records: 0x55 at the record's start goes back to
    // 0x81, while 0x66, 15 bytes on, survives.
    EXPECT_EQ(doc.Ladder().bytes[BlockRecordStart<TimerBlock>(1)], 0x81);
    EXPECT_EQ(doc.Ladder().bytes[BlockRecordStart<TimerBlock>(1) + 15], 0x66);
    EXPECT_EQ(doc.Ladder().bytes[LadderProgram::LineRecordsStart], 'I');
}

TEST_F(DocumentTest, FlagsOfGroup20AreByTableIndexPresenceByGroupNumber) {
    CQ730Doc doc(frame);
    // Group 20 lacks 20-05 and 20-06: 20-07 is the sixth entry of table index 19.
    EXPECT_TRUE(doc.IsPresent(20, 3));
    EXPECT_FALSE(doc.IsPresent(20, 5));
    EXPECT_FALSE(doc.IsPresent(19, 3));
    // Entries are packed: with 20-05 and 20-06 absent, number 7 moves down by two to index 5.
    EXPECT_EQ(doc.ParamIndex(20, 7), 5);
    EXPECT_EQ(doc.Groups()[19].entries[5].code.substr(0, 5), "20-07");
    // The flags take a table index and an entry index, so the group is 19 here but 20 in the
    // ParamIndex() call.
    doc.SetParamChanged(19, doc.ParamIndex(20, 3));
    EXPECT_TRUE(doc.IsParamChanged(19, 3));
    EXPECT_FALSE(doc.IsParamChanged(20, 3));
    doc.ClearModifiedFlags();
    EXPECT_FALSE(doc.IsParamChanged(19, 3));
    // The table has 24 groups, so index 25 is out of range and throws.
    EXPECT_THROW(doc.SetParamChanged(25, 0), std::out_of_range);
}

}  // namespace
