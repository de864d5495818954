// The R640 test set-up: factory texts as register values, and a drive filled
// from the shipped definition files answering the group reads with them.
#include "r640_drive.h"

#include <gtest/gtest.h>

#include "r640/document/definition_file.h"
#include "r640/link/read_all.h"

namespace {

// The groups of the model's shipped definition file.
testing::AssertionResult LoadShippedDefinitions(int modelCode, std::vector<ParamGroup>& groups) {
    std::string error;
    if (LoadParamDefinitions(
            std::string(FERROWEN_SOURCE_DIR "/resources/r640/data/") + DefinitionFileOf(modelCode),
            FamilyOf(modelCode), groups, error))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << error;
}

TEST(R640DriveSetup, FactoryTextsBecomeRegisterWords) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t word;
    };
    for (const Case& c : {Case{"0", true, 0}, Case{"50.00", true, 5000}, Case{"0.29", true, 29},
                          Case{"-1.5", true, 0xFFF1}, Case{"65535", true, 65535}, Case{"65536", false, 0},
                          Case{"", false, 0}, Case{"1.2.3", false, 0}, Case{"abc", false, 0}}) {
        uint16_t word = 0;
        EXPECT_EQ(FactoryWord(c.text, word), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(word, c.word) << c.text;
        }
    }
}

// Every family's drive, filled from its definition file, identifies itself
// as that family and holds each numeric factory value at its register.
TEST(R640DriveSetup, FillsTheGroupsOfEachFamily) {
    for (int modelCode : {1205, 17826997}) {
        R640Drive drive({.modelCode = modelCode, .factory = true});
        EXPECT_EQ(drive.sim.GetRegister(0x252F), FamilyOf(modelCode) == 2 ? 0x0110 : 0x0100);
        EXPECT_EQ(drive.sim.GetRegister(0x0D00), 0x04B5);
        std::vector<ParamGroup> groups;
        ASSERT_TRUE(LoadShippedDefinitions(modelCode, groups));
        const ParamEntry& entry = groups.at(1).m_entries.at(0);
        uint16_t word = 0;
        ASSERT_TRUE(FactoryWord(entry.m_strFactory, word)) << entry.m_strText;
        EXPECT_EQ(drive.sim.GetRegister(0x0100), word);
    }
}

// A value has one form wherever it is shown: each factory text of the
// definition files, written to the drive as its word, reads back as the same
// text (08-11 "0.00" read as "0.0" would show the user two values).
TEST(R640DriveSetup, FactoryTextsReadBackInTheirOwnForm) {
    for (int modelCode : {1205, 17826997}) {
        SCOPED_TRACE(modelCode);
        R640Drive drive({.modelCode = modelCode, .factory = true});
        std::vector<ParamGroup> groups;
        ASSERT_TRUE(LoadShippedDefinitions(modelCode, groups));
        ASSERT_TRUE(ReadAllGroups(drive.transfer, drive.session, groups, 1)) << drive.fields.m_strLastError;
        // Group 13 shows what the drive reports of itself.
        for (size_t g = 0; g < 13; ++g) {
            for (const ParamEntry& entry : groups[g].m_entries) {
                uint16_t word = 0;
                if (!FactoryWord(entry.m_strFactory, word)) continue;
                EXPECT_EQ(entry.m_strRead, entry.m_strFactory) << entry.m_strText;
            }
        }
    }
}

}  // namespace
