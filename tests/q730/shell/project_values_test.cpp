/*
 * Checks how values are taken from a project's texts and parameters: plain text helpers first,
 * then the reading of four parameters from a real document. The fixture builds that document from
 * the shipped data, and each test changes set values or removes entries before it reads. A value
 * that is not found, or not wanted for the kind of opening, comes back without a value.
 */
#include "q730/shell/project_values.h"

#include <gtest/gtest.h>

#include <memory>

#include "q730/document/q730_doc.h"
#include "shared/base/program_folder.h"
#include "shared/base/ui_services.h"

using namespace q730;

namespace {

// The flag is 1 only above 300.0, judged on whole tenths: 300.09 counts as 300.0 and gives 0,
// 300.19 counts as 300.1 and gives 1. Leading blanks and a trailing unit are passed over; text
// without a number gives 0.
TEST(HighFrequency, TenthsOf0102Exactly) {
    const std::pair<const char*, int> cases[] = {
        {"300.0", 0}, {"300.1", 1},  {"300.09", 0}, {"300.19", 1}, {"400", 1},  {" 300.1Hz", 1},
        {"60.0", 0},  {"-400.0", 0}, {"abc", 0},    {"", 0},       {"3000", 1}, {"300.", 0},
    };
    for (const auto& [text, flag] : cases) EXPECT_EQ(HighFrequencyFromText(text), flag) << text;
}

TEST(ProjectTexts, FileTitleModelChoiceAndArgument) {
    EXPECT_EQ(ProjectFileTitle("/home/u/pump 3.qpc"), "pump 3.qpc");
    EXPECT_EQ(ProjectFileTitle("pump.qpc"), "");
    EXPECT_EQ(ModelCodeOfChoice("  Q730-2001-H \t"), 1);
    EXPECT_EQ(ModelCodeOfChoice("M7-Н4100-075H"), 46);
    // The match minds upper and lower case, and a text that is no known model gives 0.
    EXPECT_EQ(ModelCodeOfChoice("q730-2001-h"), 0);
    EXPECT_EQ(ModelCodeOfChoice(""), 0);
    EXPECT_EQ(ProjectPathFromArgument("/home/u/a.qpc/dde"), "/home/u/a.qpc");
    EXPECT_EQ(ProjectPathFromArgument("/home/u/a.qpc"), "/home/u/a.qpc");
    EXPECT_EQ(ProjectPathFromArgument("/dde"), "");
}

class ProjectValuesOfDoc : public ::testing::Test {
protected:
    // The services and the data folder are set before the document is made. Without groups every
    // later index would be out of range, so the test stops here.
    void SetUp() override {
        InstallUiServices(&ui);
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data");
        doc = std::make_unique<CQ730Doc>(frame);
        ASSERT_FALSE(doc->Groups().empty());
    }
    void TearDown() override {
        SetProgramFolder("");
        InstallUiServices(nullptr);
    }
    // Takes group and parameter numbers, not positions, and looks both positions up. Neither is
    // checked, so the parameter must exist in the loaded data.
    void Set(int group, int number, const char* value) {
        doc->Groups()[static_cast<size_t>(GroupIndexOf(group))]
            .entries[static_cast<size_t>(doc->ParamIndex(group, number))]
            .setValue = value;
    }
    HeadlessUiServices ui;
    ProjectFrameState frame;
    std::unique_ptr<CQ730Doc> doc;
};

TEST_F(ProjectValuesOfDoc, ReadsTheFourParameters) {
    Set(1, 2, "300.1");
    Set(23, 20, "1");
    Set(10, 34, "3");
    Set(3, 30, "1");
    const ProjectValues open = ReadProjectValues(*doc, ProjectValuesFor::OpenCommand);
    EXPECT_EQ(open.highFrequency, 1);
    EXPECT_EQ(open.value2320, 1);
    EXPECT_EQ(open.value1034, 3);
    EXPECT_EQ(open.value0330, 1);
    const ProjectValues created = ReadProjectValues(*doc, ProjectValuesFor::NewProject);
    // A new project leaves the frequency flag unset, though parameter 01-02 still holds 300.1
    // here.
    EXPECT_FALSE(created.highFrequency.has_value());
    EXPECT_EQ(created.value1034, 3);
}

TEST_F(ProjectValuesOfDoc, ByPathTakesPosition20OfGroup23) {
    // Writes to position 20 of the entries directly instead of looking up parameter number 20, as
    // the opening by path reads by position.
    doc->Groups()[static_cast<size_t>(GroupIndexOf(23))].entries[20].setValue = "7";
    EXPECT_EQ(ReadProjectValues(*doc, ProjectValuesFor::OpenByPath).value2320, 7);
}

TEST_F(ProjectValuesOfDoc, AMissingEntryChangesNothing) {
    // The entries are cleared before the groups are cut: resize(5) keeps only positions 0 to 4,
    // and the index into the groups is not checked. Group 1 stays, so the frequency flag can still
    // be read.
    doc->Groups()[static_cast<size_t>(GroupIndexOf(10))].entries.clear();
    doc->Groups().resize(5);
    const ProjectValues v = ReadProjectValues(*doc, ProjectValuesFor::OpenCommand);
    EXPECT_FALSE(v.value1034.has_value());
    EXPECT_FALSE(v.value2320.has_value());
    EXPECT_TRUE(v.highFrequency.has_value());
    EXPECT_FALSE(SetValueAt(*doc, 19, 0).has_value());
}

}  // namespace
