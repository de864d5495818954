// The R640 test set-up: factory texts as register values, and a drive filled
// from the shipped definition files answering the group reads with them.
#include "r640_drive.h"

#include <gtest/gtest.h>

#include "r640/document/definition_file.h"

namespace {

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
        std::string error;
        ASSERT_TRUE(LoadParamDefinitions(
            std::string(FERROWEN_SOURCE_DIR "/resources/r640/data/") + DefinitionFileOf(modelCode),
            FamilyOf(modelCode), groups, error))
            << error;
        const ParamEntry& entry = groups.at(1).m_entries.at(0);
        uint16_t word = 0;
        ASSERT_TRUE(FactoryWord(entry.m_strFactory, word)) << entry.m_strText;
        EXPECT_EQ(drive.sim.GetRegister(0x0100), word);
    }
}

}  // namespace
