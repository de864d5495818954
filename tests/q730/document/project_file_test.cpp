/*
 * Checks the project file both ways: what saving writes, and what loading makes of current and
 * older files. One group of tests fills or edits a document, saves or encodes it and compares
 * bytes or a second document with the first. The other group takes bytes that OldProjectFile
 * assembles for a given version, changes single bytes such as the model code at offset 20 where
 * needed, and loads them. Tests that look at the frame after a load call Commit first. The
 * expected texts come from the generated definition and initial-value files, so a change to the
 * fixture's patterns changes what these tests expect.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "project_file_support.h"
#include "q730/document/document_strings.h"
#include "q730/document/project_versions.h"
#include "shared/base/byte_stream.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

class ProjectFileTest : public ProjectTestBase {};

TEST_F(ProjectFileTest, TheHeaderNamesVersionFormatAndMaker) {
    ASSERT_TRUE(doc->SaveProject(folder.File("p.qpc")));
    std::vector<uint8_t> bytes = ReadFile(folder.File("p.qpc"));
    // The first byte, 0x17 or 23, sits where OldProjectFile writes its version number. A new file
    // version therefore changes this table too.
    const std::vector<uint8_t> header = {0x17, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x4F, 0x73,
                                         0x6B, 0x61, 0x72, 0x79, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Stops the test here when the file is too short, because the iterators and the index below
    // would otherwise reach past its end.
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), header);
    EXPECT_EQ(std::vector<uint8_t>(doc->ProjectHeader().begin(), doc->ProjectHeader().end()), header);
    EXPECT_EQ(bytes[20], 1);  // the model code of a new project
}

// Saves a filled project, loads it into a second document and compares section by section, so that
// a failure names the section. The second save at the end then catches differences in bytes that
// no check above looks at.
TEST_F(ProjectFileTest, AProjectWithEverySectionFilledReadsBackAndSavesByteForByte) {
    FillProject(*doc, frame);
    ASSERT_TRUE(doc->SaveProject(folder.File("full.qpc")));

    ProjectFrameState frame2;
    // The second document has its own frame, so no value found in frame2 can be left over from the
    // frame that was filled.
    CQ730Doc doc2(frame2);
    ASSERT_TRUE(doc2.LoadProject(folder.File("full.qpc"))) << doc2.ProjectMessage();
    doc2.Commit();
    EXPECT_EQ(frame2.modelCode, 36);
    EXPECT_EQ(frame2.secondModelWord, 0x1234);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(frame2.trendCurves[k].itemIndex, frame.trendCurves[k].itemIndex);
        EXPECT_EQ(frame2.trendCurves[k].itemText, frame.trendCurves[k].itemText);
        EXPECT_EQ(frame2.trendCurves[k].maxText, frame.trendCurves[k].maxText);
        EXPECT_EQ(frame2.trendCurves[k].minText, frame.trendCurves[k].minText);
    }
    for (size_t g = 0; g < doc->Groups().size(); ++g) {
        for (size_t e = 0; e < doc->Groups()[g].entries.size(); ++e) {
            ASSERT_EQ(doc2.Groups()[g].entries[e].setValue, doc->Groups()[g].entries[e].setValue);
            // FillProject gives no read values, and loading must not copy the set value into this
            // field.
            ASSERT_EQ(doc2.Groups()[g].entries[e].readValue, "");
        }
    }
    EXPECT_EQ(doc2.PrintTitle().Text(PrintTitleBlock::Date), "2024-01-25");
    for (int line = 0; line < BaseLineCount; ++line) {
        EXPECT_EQ(doc2.Ladder().Line(line).bytes, doc->Ladder().Line(line).bytes);
    }
    // The comparison covers 1280 link bytes, which is 16 for each of the 80 base lines.
    for (size_t i = LadderProgram::LinkMapStart; i < LadderProgram::LinkMapStart + 1280; ++i) {
        ASSERT_EQ(doc2.Ladder().bytes[i], doc->Ladder().bytes[i]);
    }
    EXPECT_EQ(doc2.Ladder().Timer(8).bytes, doc->Ladder().Timer(8).bytes);
    EXPECT_EQ(doc2.Ladder().Counter(1).bytes, doc->Ladder().Counter(1).bytes);
    EXPECT_EQ(doc2.Ladder().Inverter(8).bytes, doc->Ladder().Inverter(8).bytes);
    EXPECT_EQ(doc2.Ladder().Md(4).bytes, doc->Ladder().Md(4).bytes);
    EXPECT_EQ(doc2.LineCount(), 83);  // three flagged lines
    EXPECT_EQ(doc2.LadderCounter(), -2);
    EXPECT_EQ(doc2.Ladder().CommentText(1, 0), std::string(52, '#'));  // 52 characters, stored with L = 52
    EXPECT_EQ(doc2.Ladder().CommentText(5, 2), "comment 2");
    EXPECT_EQ(doc2.Ladder().CommentText(199, 3), "last line");
    ASSERT_EQ(doc2.Notes().ListCount(), 4u);
    // Notes are named from 1 and stored from 0: T03 is the text that FillNotes put at index 2, and
    // MD04 the one at index 3.
    EXPECT_EQ(doc2.Notes().GetNoteText("T03"), "Timer three");
    EXPECT_EQ(doc2.Notes().GetNoteText("MD04"), std::string(1999, 'x'));
    // The fourth list has no notes at all, yet it has to come back with its kind, since the file
    // keeps empty lists as well.
    EXPECT_EQ(doc2.Notes().List(3).Kind(), NoteKindQ);

    ASSERT_TRUE(doc2.SaveProject(folder.File("again.qpc")));
    EXPECT_EQ(ReadFile(folder.File("again.qpc")), ReadFile(folder.File("full.qpc")));
}

TEST_F(ProjectFileTest, ACommentSlotIsStoredWithItsLength) {
    std::string text = "Start";
    // Copies five characters and no terminator, so the test counts on the rest of a new project's
    // slot being empty.
    std::copy(text.begin(), text.end(), doc->Ladder().CommentSlot(0, 0).begin());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(doc->EncodeProject(bytes));
    ByteReader in{std::span<const uint8_t>(bytes).subspan(kNotesOffset + 4)};  // no notes: their count only
    uint32_t length = 0;
    ASSERT_TRUE(in.U32(length));
    EXPECT_EQ(length, 5u);
    uint8_t first = 0;
    ASSERT_TRUE(in.Bytes(std::span<uint8_t>(&first, 1)));
    EXPECT_EQ(first, 'S');
}

// The version, the group index and the number of stored values together decide where a value goes.
// In version 0, index 25 of group 0 moves to 33 when the group holds 41 values but stays at 25
// when it holds 40. Neighbouring versions mark the limits: index 10 of group 1 becomes 11 in
// version 8 and stays 10 in version 9. An empty position means that the value has no entry any
// more and is dropped.
TEST_F(ProjectFileTest, StoredPositionsOfOlderVersionsMoveToTheirEntries) {
    struct Case {
        int version;
        int groupIndex;
        int storedCount;
        int storedIndex;
        std::optional<int> position;
    };
    const Case cases[] = {
        {0, 0, 41, 3, 5},     {0, 0, 41, 25, 33},   {0, 0, 40, 25, 25},   {1, 3, 23, 22, 26},
        {1, 3, 22, 15, 20},   {1, 3, 21, 15, 15},   {8, 1, 20, 10, 11},   {9, 1, 20, 10, 10},
        {18, 11, 60, 48, 54}, {18, 11, 60, 49, 57}, {1, 21, 20, 11, {}},  {1, 21, 20, 17, {}},
        {1, 21, 19, 11, 11},  {1, 21, 18, 16, 18},  {7, 22, 60, 29, 33},  {22, 11, 60, 25, 29},
        {23, 11, 60, 25, 25}, {20, 22, 60, 19, 19}, {20, 22, 60, 20, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "version " << c.version << " group " << c.groupIndex << " index " << c.storedIndex);
        EXPECT_EQ(CurrentEntryPosition(c.version, c.groupIndex, c.storedCount, c.storedIndex), c.position);
    }
}

TEST_F(ProjectFileTest, AVersion8FileSkipsThePositionGroup01LacksInIt) {
    // Group 0 is left with no values. Group 1 gets s0 to s13, which fill entries 0 to 9 and 11 to
    // 14.
    std::vector<std::vector<std::string>> groups(2);
    for (int i = 0; i < 14; ++i) {
        groups[1].push_back(Numbered("s", i));
    }
    ASSERT_TRUE(doc->LoadProjectFrom(OldProjectFile(8, groups))) << doc->ProjectMessage();
    const auto& entries = doc->Groups()[1].entries;
    EXPECT_EQ(entries[9].setValue, "s9");
    EXPECT_EQ(entries[10].setValue, "0111");  // 01-11 keeps the definition file's value
    EXPECT_EQ(entries[11].setValue, "s10");
    EXPECT_EQ(entries[14].setValue, "s13");
}

TEST_F(ProjectFileTest, Group00ReferencesOfVersion15AndOlderBecomeCodes) {
    for (int version : {15, 16}) {
        SCOPED_TRACE(version);
        std::vector<std::vector<std::string>> groups(1, std::vector<std::string>(45, "7"));
        // Entry 5 holds the same digits as the reference and must keep them in both versions, so
        // the conversion has to go by position and not by the look of the value.
        groups[0][5] = "1203";
        groups[0][version == 15 ? 29 : 33] = "1203";  // both land at position 33
        ASSERT_TRUE(doc->LoadProjectFrom(OldProjectFile(version, groups))) << doc->ProjectMessage();
        EXPECT_EQ(doc->Groups()[0].entries[33].setValue, version == 15 ? "12-03" : "1203");
        EXPECT_EQ(doc->Groups()[0].entries[5].setValue, "1203");
    }
}

TEST_F(ProjectFileTest, AVersion1FileDropsTwoValuesOfGroup22AndHasNoCurves) {
    frame.trendCurves[0].maxText = "kept";
    // Group 22 is the table's index 21, because there is no group 19. The 21 groups before it are
    // written with a count of zero.
    std::vector<std::vector<std::string>> groups(22);
    for (int i = 0; i < 20; ++i) {
        groups[21].push_back(Numbered("s", i));
    }
    ASSERT_TRUE(doc->LoadProjectFrom(OldProjectFile(1, groups))) << doc->ProjectMessage();
    doc->Commit();
    const auto& entries = doc->Groups()[21].entries;
    EXPECT_EQ(entries[10].setValue, "s10");
    // Stored values 11 and 17 are dropped, so these entries keep the definition file's set values:
    // entry 11 is 22-12 and entry 17 is 22-18. The values around them do not shift.
    EXPECT_EQ(entries[11].setValue, "2212");
    EXPECT_EQ(entries[12].setValue, "s12");
    EXPECT_EQ(entries[17].setValue, "2218");
    EXPECT_EQ(entries[19].setValue, "s19");
    // A version 1 file ends after its groups, so neither the load nor Commit may clear the curve
    // settings that the frame already had.
    EXPECT_EQ(frame.trendCurves[0].maxText, "kept");
}

TEST_F(ProjectFileTest, LoadingAppliesInitialValuesThenVoltageClassThenStoredValues) {
    std::vector<std::vector<std::string>> groups(2);
    groups[0] = std::vector<std::string>(15, "stored");  // reaches 00-14, a target of record 0
    std::vector<uint8_t> bytes = OldProjectFile(23, groups);
    bytes[20] = 40;  // model code 40: column 25, 400 V class
    ASSERT_TRUE(doc->LoadProjectFrom(bytes)) << doc->ProjectMessage();
    doc->Commit();
    EXPECT_EQ(frame.modelCode, 40);
    EXPECT_EQ(doc->Groups()[0].entries[14].setValue, "stored");
    EXPECT_EQ(doc->Groups()[0].entries[14].factory, "r0c25");
    // Entry 15 lies past the 15 stored values and so shows the step before them: record 1, column
    // 25 of the initial values.
    EXPECT_EQ(doc->Groups()[0].entries[15].setValue, "r1c25");
    // The definition file gives this entry, 01-03, the factory value 3.0 and the initial values
    // have the form r0c25, so 440.0 shows that the voltage class step ran.
    EXPECT_EQ(doc->Groups()[1].entries[2].factory, "440.0");
}

TEST_F(ProjectFileTest, AModelWithoutInitialValuesOpensWithTheDefinitionsFactoryValues) {
    std::vector<uint8_t> bytes = OldProjectFile(23, std::vector<std::vector<std::string>>(24));
    bytes[20] = 20;  // between the voltage classes: no row, no value column
    ASSERT_TRUE(doc->LoadProjectFrom(bytes)) << doc->ProjectMessage();
    doc->Commit();
    EXPECT_EQ(frame.modelCode, 20);
    EXPECT_EQ(doc->Groups()[0].entries[14].factory, "14.0");
    // The load succeeds for such a model, and the user is told exactly once.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], FormatString(kStrNoInitialValuesForModel, 20));
}

}  // namespace
