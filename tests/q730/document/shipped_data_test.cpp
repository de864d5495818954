// The data files that the program ships, read with the program's own readers.
#include <gtest/gtest.h>

#include <filesystem>

#include "project_fixture.h"
#include "q730/document/model_list_file.h"
#include "q730/document/model_table.h"
#include "shared/base/program_folder.h"

using namespace q730;

namespace {

// File names are appended directly, so the slash at the end is needed.
const std::string kDataFolder = FERROWEN_SOURCE_DIR "/resources/q730/data/";

class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"PARAM.DAT", "IntialParam.DAT", "M7-H4100.SPE"}) {
            if (!std::filesystem::exists(kDataFolder + name)) {
                // Skipping in SetUp leaves out the test body, so a tree without the data files
                // reports skipped tests and not failures. TearDown still runs and then just clears
                // the services.
                GTEST_SKIP() << "resources/q730/data/" << name << " is not in the tree yet";
            }
        }
        LoadDocumentStrings();
        InstallUiServices(&ui);
        SetProgramFolder(kDataFolder);
    }
    void TearDown() override { InstallUiServices(nullptr); }

    HeadlessUiServices ui;
    ProjectFrameState frame;
};

TEST_F(ShippedDataTest, TheDefinitionFileHoldsTheGroupsOfTheTransferTables) {
    CQ730Doc doc(frame);
    // Entries per group (00 to 18, 20 to 24) as the group transfer routines address them.
    const size_t counts[GroupCount] = {49, 15, 19, 40, 16, 49, 48, 34, 32, 11, 44, 62,
                                       65, 46, 48, 33, 38, 14, 7,  20, 4,  25, 65, 17};
    // Has to hold before the loop, which indexes the groups and the counts with the same number.
    ASSERT_EQ(doc.Groups().size(), static_cast<size_t>(GroupCount));
    size_t total = 0;
    for (int g = 0; g < GroupCount; ++g) {
        SCOPED_TRACE(doc.Groups()[static_cast<size_t>(g)].name);
        const auto& entries = doc.Groups()[static_cast<size_t>(g)].entries;
        EXPECT_EQ(entries.size(), counts[g]);
        // There is no group 19, so from index 19 on the number is one higher: index 19 is group 20
        // and index 23 is group 24.
        int groupNumber = g <= 18 ? g : g + 1;
        for (const ParamEntry& entry : entries) {
            EXPECT_EQ(std::stoi(entry.code.substr(0, 2)), groupNumber) << entry.code;
        }
        total += entries.size();
    }
    EXPECT_EQ(total, 801u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ShippedDataTest, TheInitialValuesCoverEveryModelOfTheTable) {
    for (int model : {1, 18, 33, 46, 47, 58}) {
        SCOPED_TRACE(model);
        // The code goes into the frame before the document is built, and each model gets a new
        // document, so no records of the model before it remain.
        frame.modelCode = model;
        CQ730Doc doc(frame);
        EXPECT_TRUE(doc.LoadInitialParams(kDataFolder + "IntialParam.DAT"));
        EXPECT_GE(doc.InitialRecords().size(), 54u);
        // The message is read just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        EXPECT_TRUE(doc.ApplyVoltageClassDefaults(model));
    }
}

TEST_F(ShippedDataTest, TheModelListOffersEveryModelOfTheTable) {
    ModelList list;
    ASSERT_TRUE(ReadModelList(kDataFolder + "M7-H4100.SPE", list));
    // The loop compares both lists place by place, so the file must have the table's length and
    // also its order. A matching set of names in another order fails.
    ASSERT_EQ(list.names.size(), ModelTable().size());
    for (size_t i = 0; i < list.names.size(); ++i) {
        EXPECT_EQ(ModelCodeFromName(list.names[i]), ModelTable()[i].code) << list.names[i];
        EXPECT_FALSE(list.descriptions[i].empty()) << list.names[i];
    }
}

}  // namespace
