// The Read command's core against the simulated drive: identity, model
// change, every group into a scratch copy, committed whole.
#include <gtest/gtest.h>

#include "r640/document/model_table.h"
#include "shell_fixture.h"

namespace {

// Runs ReadProject and the refresh pair PollPass and CommitPoll against a simulated drive. Values
// are first read into a scratch table and reach the document only when the whole read has
// succeeded, so the failure tests compare the set values before and after. Faults and register
// values are set on the simulator before the read they are meant for.
class ReadCommand : public ShellFixture {};

TEST_F(ReadCommand, MakesEveryReadValueTheSetValue) {
    drive.sim.SetRegister(0x0003, 4);
    // All marks start set, so the check below shows that the read clears them.
    document->m_paramChanged.fill(1);
    ASSERT_TRUE(ReadProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    for (const ParamGroup& group : document->Groups())
        for (const ParamEntry& entry : group.m_entries)
            EXPECT_EQ(entry.m_strSet, entry.m_strRead) << entry.m_strText;
    EXPECT_EQ(document->Groups()[0].m_entries[2].m_strSet, "4");
    EXPECT_EQ(document->m_paramChanged, decltype(document->m_paramChanged){});
    EXPECT_FLOAT_EQ(document->m_fFirmwareVersion, 1.5f);
    std::string capacity;
    // 1205 is 0x04B5, the low 16 bits of the model code 0x11004B5 expected in the next test.
    EXPECT_EQ(drive.fields.m_strDriveModelName, LookupModelName(1205, capacity));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ReadCommand, ASecondSeriesDriveSwitchesTheProjectToItsFamily) {
    drive.sim.SetRegister(kRegSeries, kSecondFamilySeries);
    ASSERT_TRUE(ReadProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    EXPECT_EQ(document->Project().m_nModelCode, 0x11004B5);
    EXPECT_EQ(drive.fields.m_nModelCode, 0x11004B5);
    // A document built directly with the new model code gives the entry counts the switched
    // project must have.
    ProjectValues second = values;
    second.m_nModelCode = 0x11004B5;
    const CR640Doc expected(second);
    for (size_t g = 0; g < expected.Groups().size(); ++g)
        EXPECT_EQ(document->Groups()[g].m_entries.size(), expected.Groups()[g].m_entries.size()) << g;
}

TEST_F(ReadCommand, AFailureAtGroup07KeepsEverySetValue) {
    // Where group 07's first read goes in a whole read.
    ASSERT_TRUE(ReadProject(link, *document, 1));
    int group07 = -1;
    const auto frames = Frames();
    // The index of the first request to unit 1, function 03, with address high byte 07 equals the
    // number of requests before it, which is what the fault's skip needs.
    for (size_t i = 0; i < frames.size() && group07 < 0; ++i)
        if (frames[i].rfind("01 03 07", 0) == 0) group07 = static_cast<int>(i);
    ASSERT_GT(group07, 0);
    // A marker text in each set value makes a partial commit visible, since the groups before 07
    // are read without a fault.
    for (ParamGroup& group : document->Groups())
        for (ParamEntry& entry : group.m_entries) entry.m_strSet = "kept";
    document->m_paramChanged.fill(1);
    const auto before = SetValues();
    drive.ClearLog();
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = group07, .times = -1});
    EXPECT_FALSE(ReadProject(link, *document, 1));
    EXPECT_EQ(SetValues(), before);
    EXPECT_EQ(document->m_paramChanged[700], 1);
    EXPECT_EQ(TakeMessages().size(), 1u);
    // The document's table is the session's read target again.
    EXPECT_EQ(drive.session.ReadGroups(), &document->Groups());
}

TEST_F(ReadCommand, AnUnansweredIdentityReadChangesNothing) {
    // The drive replies with an exception here instead of staying silent; the read still ends with
    // one message.
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52});
    const auto before = SetValues();
    EXPECT_FALSE(ReadProject(link, *document, 1));
    EXPECT_EQ(SetValues(), before);
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(ReadCommand, AutoRefreshPassesCommitOnlyToATableOfTheirShape) {
    std::vector<ParamGroup> scratch = ShapeOf(document->Groups());
    drive.sim.SetRegister(0x0003, 2);
    document->m_paramChanged.fill(1);
    ASSERT_TRUE(PollPass(drive.transfer, drive.session, scratch, 1));
    std::vector<ParamGroup> shorter = scratch;
    // One entry fewer in group 4 is enough for the commit to be refused, and the mark of entry 0
    // in group 0 stays set. The full table is then accepted by the same document.
    shorter[4].m_entries.pop_back();
    EXPECT_FALSE(CommitPoll(*document, shorter));
    EXPECT_EQ(document->m_paramChanged[0], 1);
    ASSERT_TRUE(CommitPoll(*document, scratch));
    EXPECT_EQ(document->Groups()[0].m_entries[2].m_strSet, "2");
    EXPECT_EQ(document->m_paramChanged[0], 0);
}

}  // namespace
