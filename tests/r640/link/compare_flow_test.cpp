// The Compare command's core against a simulated drive.
#include "r640/link/compare_flow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "r640/link/link_texts.h"
#include "r640/link/register_helpers.h"
#include "r640/link/transfer_types.h"
#include "r640_drive.h"
#include "shared/base/ui_services.h"
#include "support/test_folder.h"

namespace {

// Compares a document's value columns with each other or with a simulated drive, and writes a list
// of differences to a text file. The fixture supplies the project and the headless UI services;
// the comparing tests build their own drive and document, so no read values or errors carry over
// from case to case. Registers and faults are set on the simulator first, then RunCompare is
// called, and the test judges its return value with the document's read column, the differences
// and the session's last error.
class R640Compare : public testing::Test {
protected:
    void SetUp() override {
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        project.m_strModel = "R640-2P5-Hxx";
        InstallUiServices(&ui);
    }
    void TearDown() override { InstallUiServices(nullptr); }

    HeadlessUiServices ui;
    ProjectValues project;
};

TEST_F(R640Compare, ReadValuesComeFromAFullRead) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        R640Drive drive({.modelCode = 1205});
        CR640Doc document(project);
        drive.sim.SetRegister(0x0D01, 1100);
        drive.sim.SetRegister(0x0400, 3);  // 04-00 differs from its set value
        if (fails) {
            drive.ExpectTimeouts();
            drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 8});
        }
        DifferenceList differences;
        EXPECT_EQ(
            RunCompare(document, drive.session, drive.transfer, CompareKind::SetAgainstRead, 1, differences),
            !fails);
        // Register 0x0400 is group 4, entry 0. After a read that broke off, the entry must still
        // be empty, so that a partial read never looks like drive values.
        EXPECT_EQ(document.Groups()[4].m_entries[0].m_strRead, fails ? "" : "3");
        if (!fails) {
            // The firmware register counts thousandths: 1100 gives 1.1.
            EXPECT_FLOAT_EQ(document.m_fFirmwareVersion, 1.1f);
            bool found = false;
            for (const DifferenceGroup& group : differences) {
                // The code field holds the code followed by the entry's name, hence the prefix
                // test; b is the second value compared, here the one read.
                for (const Difference& d : group.entries) found |= d.code.starts_with("04-00") && d.b == "3";
            }
            EXPECT_TRUE(found);
        } else {
            EXPECT_EQ(drive.fields.m_strLastError, "TimeOut!");
        }
    }
}

// The firmware read decides which registers the comparison reads: a reply
// repeated by a relay from the read before it (the drive code, 1205) is not
// taken as the firmware; every reply repeated ends with the one text.
TEST_F(R640Compare, TheFirmwareReadIsBeyondDoubt) {
    for (int times : {1, -1}) {
        SCOPED_TRACE(times);
        R640Drive drive({.modelCode = 1205});
        CR640Doc document(project);
        drive.sim.SetRegister(0x0D01, 1100);
        drive.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .times = times});
        int code = 0;
        // Puts the drive code's reply on the line first. Taken as the firmware, 1205 would read as
        // 1.205 and not the 1.1 expected below.
        ASSERT_TRUE(drive.session.ReadParamWord(1, 0x0D00, code));
        DifferenceList differences;
        const bool compared =
            RunCompare(document, drive.session, drive.transfer, CompareKind::SetAgainstRead, 1, differences);
        if (times < 0) {
            EXPECT_FALSE(compared);
            EXPECT_EQ(drive.fields.m_strLastError, kTextRepliesInDoubt);
            // RunCompare leaves its text in the session's last error and shows no message itself;
            // showing it is left to the caller.
            EXPECT_TRUE(ui.messages.empty());
        } else {
            ASSERT_TRUE(compared) << drive.fields.m_strLastError;
            EXPECT_FLOAT_EQ(document.m_fFirmwareVersion, 1.1f);
        }
    }
}

// The firmware word is scaled as the writers scale it: an early drive at
// exactly 1.31 still takes the reduced variant after a comparison read.
TEST_F(R640Compare, FirmwareAtTheThresholdKeepsTheReducedVariant) {
    for (int model : {1102, 1105, 1202}) {
        SCOPED_TRACE(model);
        R640Drive drive({.modelCode = model});
        drive.sim.SetRegister(0x0D01, 1310);
        CR640Doc document(project);
        DifferenceList differences;
        ASSERT_TRUE(
            RunCompare(document, drive.session, drive.transfer, CompareKind::SetAgainstRead, 1, differences))
            << drive.fields.m_strLastError;
        // Compared for exact equality on purpose: a scaling that lands on the float next to 1.31
        // could fall on the other side of the threshold.
        EXPECT_EQ(document.m_fFirmwareVersion, FirmwareVersionOf(1310));
        EXPECT_EQ(drive.session.Firmware(), 1.31f);
        EXPECT_TRUE(IsReduced({1, model, drive.session.Firmware()}));
    }
}

TEST_F(R640Compare, FactoryAgainstSetNeedsNoDrive) {
    R640Drive drive;
    CR640Doc document(project);
    // Entry 03-02 is the one set value moved away from its factory setting, so a single group with
    // this entry is expected.
    document.Groups()[3].m_entries[2].m_strSet = "9";
    DifferenceList differences;
    ASSERT_TRUE(
        RunCompare(document, drive.session, drive.transfer, CompareKind::FactoryAgainstSet, 1, differences));
    EXPECT_TRUE(drive.Frames().empty());
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].entries.at(0).b, "9");
}

TEST_F(R640Compare, SavedTextAndFailedSave) {
    const DifferenceList differences = {{"00 Basic", {{"00-01 Run direction", "0", "1"}}}};
    TestFolder folder;
    std::string reason;
    ASSERT_TRUE(SaveCompareText(folder.File("c.txt"), differences, reason)) << reason;
    // Opened as binary so that the CR LF line ends are compared as written.
    std::ifstream in(folder.File("c.txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "00 Basic\r\n00-01 Run direction\t0\t1\r\n");
    // The folder "missing" does not exist, so the file cannot be created and the reason must be
    // filled in.
    EXPECT_FALSE(SaveCompareText(folder.File("missing/c.txt"), differences, reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
