// What a page or a group transmit may claim about the drive, over the
// simulated drive on a pseudo terminal and on TCP: a row text counts as the
// drive's only once the drive confirmed its write; the firmware word is
// scaled by the model variant the drive reports; a frequency goes out at the
// drive's resolution or not at all.
#include <functional>

#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"

namespace {

class PageDriveRules : public PagesFixture, public ::testing::WithParamInterface<bool> {
protected:
    DriveSetup Setup(DriveSetup setup = {}) const {
        setup.pty = GetParam();
        return setup;
    }
    bool Modified(int groupNumber, int number) const {
        return drive->document->IsParamChanged(groupNumber, drive->document->ParamIndex(groupNumber, number));
    }
    std::string SetValue(int groupNumber, int number) const {
        return drive->Group(groupNumber)
            .entries[size_t(drive->document->ParamIndex(groupNumber, number))]
            .setValue;
    }
};

// 07-01 written as 100; then 200 typed and pressed, and the drive does not
// take it. OK keeps 200 as a change the drive does not hold yet.
TEST_P(PageDriveRules, ARowWriteTheDriveDidNotConfirmLeavesTheParameterModified) {
    struct Case {
        const char* name;
        std::function<void(LinkedDrive&)> arrange;
        bool writeSent;  // the drive received the write but did not answer
        int message;     // 0: none
        size_t questions;
    };
    const Case cases[] = {
        {"running", [](LinkedDrive& d) { d.sim.SetRegister(0x2520, 1); }, false, kStrDriveRunning, 0},
        // The drive is another model; the question is answered No.
        {"model_question_no", [](LinkedDrive& d) { d.sim.SetRegister(0x0D00, 7); }, false, 0, 1},
        // Silent from the write on: the lock, 00-00, run state, model code,
        // firmware and drive code answer, each read with its closing read.
        {"no_reply",
         [](LinkedDrive& d) {
             d.ExpectTimeoutsOnlyAtFaults();
             d.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 12});
         },
         true, kStrTimeout, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link(Setup());
        ParaPageCore& page = Page(kPara07Page1);
        page.Values().SetText(1071, "100");
        Press(page, 1);
        ASSERT_EQ(Writes(), std::vector<std::string>{Frame(0x0701, 100)});
        ASSERT_EQ(SetValue(7, 1), "100");
        ASSERT_FALSE(Modified(7, 1));

        page.Values().SetText(1071, "200");
        c.arrange(*drive);
        Press(page, 1);
        EXPECT_EQ(Writes(),
                  c.writeSent ? std::vector<std::string>{Frame(0x0701, 200)} : std::vector<std::string>{});
        EXPECT_EQ(Messages(),
                  c.message ? std::vector<std::string>{Text(c.message)} : std::vector<std::string>{});
        EXPECT_EQ(drive->ui.questions.size(), c.questions);
        EXPECT_EQ(drive->sim.GetRegister(0x0701), 100);
        page.Commit();  // OK
        EXPECT_EQ(SetValue(7, 1), "200");
        EXPECT_TRUE(Modified(7, 1)) << "the drive still holds 100";
    }
}

// A project of variant 0, a drive of variant 1 at firmware word 82 (0.82):
// 13-14 and 10-40 need 0.822 on variant 1.
TEST_P(PageDriveRules, TheFirmwareWordIsScaledByTheDrivesVariant) {
    DriveSetup setup = Setup(Fw(0.82f, 0, 1));
    Link(setup);
    drive->document->SetModelVariant(0);
    drive->sim.SetRegister(0x0D01, 82);
    ParaPageCore& page = Page(kPara13Page2);
    page.Values().SetSelection(1002, 1);
    Press(page, 4);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrRetained)});
    EXPECT_EQ(drive->state.firmware, 0.82f);
    EXPECT_EQ(drive->document->ModelVariant(), 1);
    // The model code comes before the firmware word.
    const std::vector<std::string> requests = drive->Requests();
    const auto model = std::find(requests.begin(), requests.end(), "R 252F 1");
    const auto firmware = std::find(requests.begin(), requests.end(), "R 0D01 1");
    ASSERT_NE(model, requests.end());
    EXPECT_LT(model, firmware);

    // The transmit of group 10 leaves out 10-40 (0x0A28).
    drive->document->SetModelVariant(0);
    GroupCore& g = Group(10);
    (void)g;
    Transmit();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{Text(kStrWritten), Text(kStrUnwrittenParameters, {"10-40"})}));
    EXPECT_EQ(drive->state.firmware, 0.82f);
    for (const std::string& request : drive->Requests()) {
        if (request.rfind("W 0A", 0) != 0) continue;
        const int first = std::stoi(request.substr(2, 4), nullptr, 16);
        const int count = std::stoi(request.substr(7));
        EXPECT_FALSE(first <= 0x0A28 && 0x0A28 < first + count) << request;
    }
}

// 10-22 "123.45" with the project's high-frequency flag clear: the drive's
// 01-02 at the press decides what its register can hold.
TEST_P(PageDriveRules, AFrequencyRowFollowsTheDrivesResolution) {
    struct Case {
        const char* typed;
        uint16_t p0102;
        std::string frame;  // empty: refused
    };
    const Case cases[] = {
        {"123.45", 3001, ""},
        {"123.4", 3001, Frame(0x0A16, 1234)},
        {"123.45", 3000, Frame(0x0A16, 12345)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.p0102));
        Link(Setup(Fw(1.44f)));
        ASSERT_EQ(drive->state.highFrequency, 0);
        const std::string before = SetValue(10, 22);
        ParaPageCore& page = Page(kPara10Page3);
        page.Values().SetText(1072, c.typed);
        drive->sim.SetRegister(0x0102, c.p0102);
        Press(page, 1);
        if (c.frame.empty()) {
            EXPECT_TRUE(Writes().empty());
            EXPECT_EQ(Messages(),
                      std::vector<std::string>{Text(kStrFinerThanResolution, {"123.45", "10-22"})});
            EXPECT_EQ(SetValue(10, 22), before);
            page.Commit();
            EXPECT_TRUE(Modified(10, 22)) << "the drive holds what it held";
        } else {
            EXPECT_EQ(Writes(), std::vector<std::string>{c.frame});
            EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
            EXPECT_FALSE(Modified(10, 22));
        }
    }
}

TEST_P(PageDriveRules, AGroupTransmitRefusesAFrequencyTheDriveCannotHold) {
    Link(Setup(Fw(1.44f)));
    GroupCore& g = Group(10);
    g.Page(2).Values().SetText(1072, "123.45");
    drive->sim.SetRegister(0x0102, 3001);
    drive->document->SetParamChanged(10, drive->document->ParamIndex(10, 22));
    Transmit();
    EXPECT_TRUE(Writes().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages().front().find("10-22"), std::string::npos) << Messages().front();
    EXPECT_NE(Messages().front().find("123.45"), std::string::npos) << Messages().front();
    EXPECT_TRUE(Modified(10, 22));

    g.Page(2).Values().SetText(1072, "123.4");
    Transmit();
    EXPECT_EQ(MessagesButUnwritten(), std::vector<std::string>{Text(kStrWritten)});
    EXPECT_EQ(drive->sim.GetRegister(0x0A16), 1234);
}

std::string LineName(const ::testing::TestParamInfo<bool>& line) {
    return line.param ? "Pty" : "Tcp";
}

// A group transmit names, after its closing messages, the parameters of the
// group that it writes to a drive at some version and this one was not sent
// (24-00 too while the drive's pump card is off); they stay modified. The
// newest drive with nothing held back gets no list.
TEST_P(PageDriveRules, AGroupTransmitNamesWhatTheDrivesVersionLeftOut) {
    struct Case {
        float firmware;
        int group;
        const char* unwritten;  // nullptr: no list
        int sent;               // a parameter that went out
    };
    const Case cases[] = {
        {1.024f, 0, "00-03,00-04,00-10,00-11,00-33", 0},
        {1.51f, 0, nullptr, 0},
        {1.44f, 24, "24-00,24-09,24-10,24-11,24-12,24-13,24-14,24-15,24-16", 2401},
        {1.51f, 24, "24-00", 2401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firmware << " group " << c.group);
        DriveSetup setup = Setup();
        setup.firmware = c.firmware;
        Link(setup);
        const int index = GroupIndexOf(c.group);
        const size_t count = drive->Group(c.group).entries.size();
        for (size_t p = 0; p < count; ++p) drive->document->SetParamChanged(index, static_cast<int>(p));
        Group(index);
        Transmit();
        std::vector<std::string> expected = MessagesButUnwritten();
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected.back(), Text(kStrWritten));
        if (c.unwritten) expected.push_back(Text(kStrUnwrittenParameters, {c.unwritten}));
        EXPECT_EQ(Messages(), expected);
        const auto changed = [&](int code) {
            return drive->document->IsParamChanged(index, drive->document->ParamIndex(c.group, code % 100));
        };
        EXPECT_FALSE(changed(c.sent));
        std::string codes = c.unwritten ? c.unwritten : "";
        for (size_t at = 0; at + 5 <= codes.size(); at += 6) {
            EXPECT_TRUE(changed(ParseParamCode(codes.substr(at, 5)))) << codes.substr(at, 5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Link, PageDriveRules, ::testing::Values(false, true), LineName);

}  // namespace
