// The ladder program's download and upload against the simulated drive.
#include "q730/link/ladder_transfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <optional>

#include "link_test_support.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/ladder_link_strings.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "support/ladder_samples.h"

namespace {

// Answers the questions in turn (Yes when none is left).
class AnsweringUi : public QueuedUiServices {
public:
    bool AskYesNo(const std::string& text, bool) override {
        questions.push_back(text);
        if (answers.empty()) return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;
};

void SetText(LadderProgram& program, int line, const char (&text)[17]) {
    SetLineText(program, line, text);
}

class LadderTransfer : public ::testing::Test {
protected:
    // With `prompt`, the download's writes of one register are counted as
    // the drive's answers cost them, however slow the machine made the
    // replies before (a read of the run state made first; the locked
    // program's test counts the closing reads that read would change).
    explicit LadderTransfer(const DriveSetup& setup = {}, bool prompt = true) : link(setup) {
        if (prompt) link.KnowThePromptDrive(0xA600);
        InstallUiServices(&ui);
    }
    ~LadderTransfer() override { InstallUiServices(&link.ui); }

    LadderProgram& Program() { return link.document->Ladder(); }
    bool Download() { return DownloadPlcProgramSteps(link.session, 1, password, plcWasRunning); }
    bool Upload() { return ReadProgramFromDrive(link, password); }
    // Frames after the run-state read and the download flag.
    std::vector<std::string> ImageFrames() {
        std::vector<std::string> frames = link.Frames();
        const auto flag = std::find(frames.begin(), frames.end(), "01 06 A6 01 00 01 3B 42");
        EXPECT_NE(flag, frames.end());
        return {flag == frames.end() ? frames.end() : flag + 1, frames.end()};
    }
    // The sample program, with notes that the drive does not hold.
    void FillProgram() {
        FillSampleLadder(Program());
        link.document->Notes().AddList(NoteKindI);
    }

    LinkedDrive link;
    AnsweringUi ui;
    PlcPasswordPrompt password;
    bool plcWasRunning = false;
};

TEST_F(LadderTransfer, AnEmptyProgramSendsOnlyTheMaskWord) {
    ASSERT_TRUE(Download()) << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_EQ(ImageFrames(), std::vector<std::string>{"01 10 A2 B8 00 01 02 00 00 3E E2"});
    EXPECT_EQ(link.Requests().front(), "R A600 1");
    EXPECT_EQ(ui.questions, std::vector<std::string>{LoadString(kStrConfirmWrite)});
    EXPECT_FALSE(link.state.ladderReload);
}

TEST_F(LadderTransfer, AModeSevenTimerAndItsMaskBit) {
    SetText(Program(), 0, "            \x07T01");
    auto timer = Program().Range(BlockRecordStart<TimerBlock>(1) + 1, 10);
    const uint8_t record[] = {0x71, 0x01, 0x50, 'L', 'o', 0, 0x72, 0xA0, 0x02, 0x02};
    std::copy(std::begin(record), std::end(record), timer.begin());
    ASSERT_TRUE(Download());
    const std::vector<std::string> frames = ImageFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], "01 10 A2 00 00 03 06 97 00 00 96 00 51 D2 0D");
    EXPECT_EQ(frames[2], "01 10 A2 B8 00 01 02 00 01 FF 22");
    // Read back into a fresh record, the timer is the one sent.
    std::fill(timer.begin(), timer.end(), uint8_t{0});
    ASSERT_TRUE(Upload());
    EXPECT_TRUE(std::equal(timer.begin(), timer.end(), std::begin(record)));
}

TEST_F(LadderTransfer, AProgramReadsBackUnchanged) {
    FillProgram();
    ASSERT_TRUE(Download()) << (ui.messages.empty() ? "" : ui.messages.back());
    const LadderProgram sent = Program();
    Program().Blank();
    ASSERT_TRUE(Upload()) << (ui.messages.empty() ? "" : ui.messages.back());
    const LadderProgram& read = Program();
    for (int line = 0; line < BaseLineCount; ++line) {
        const auto a = sent.LineBytes(line);
        const auto b = read.LineBytes(line);
        // An uploaded slot holds spaces where the editor left a connector 0.
        for (size_t i = 0; i < LadderLine::Size; ++i) {
            const uint8_t expected = a[i] == 0 && i % 4 == 3 ? ' ' : a[i];
            EXPECT_EQ(b[i], expected) << "line " << line << " byte " << i;
        }
        EXPECT_TRUE(std::ranges::equal(sent.LinkMapBytes(line), read.LinkMapBytes(line))) << line;
    }
    const auto blocks = [](const LadderProgram& p) {
        auto r = p.Range(LadderProgram::BlockRegionStart, LadderProgram::BlockRegionSize);
        return std::vector<uint8_t>(r.begin(), r.end());
    };
    EXPECT_EQ(blocks(read), blocks(sent));
    // The drive holds this project's program: notes stay.
    EXPECT_EQ(link.document->Notes().ListCount(), 1u);
}

TEST_F(LadderTransfer, ARunningPlcIsStoppedOnlyOnceBothQuestionsAreAnswered) {
    link.sim.SetRegister(0xA600, 1);
    ui.answers = {true, false};
    EXPECT_FALSE(Download());
    EXPECT_EQ(ui.questions,
              (std::vector<std::string>{LoadString(kStrStopPlcForDownload), LoadString(kStrConfirmWrite)}));
    EXPECT_EQ(link.sim.GetRegister(0xA600), 1);
    // The run flag's read and its closing read of two words.
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R A600 1", "R A600 2"}));
    EXPECT_FALSE(plcWasRunning);

    // A failure after the stop says that the PLC stays stopped.
    SetText(Program(), 9, "I01-            ");
    link.ClearLog();
    link.sim.InjectFault({drivesim::FaultKind::Exception, 2, 0, 1, 0, 4});
    EXPECT_FALSE(Download());
    EXPECT_TRUE(plcWasRunning);
    EXPECT_EQ(link.sim.GetRegister(0xA600), 0);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back(),
              FillText(LoadString(kStrWriteStoppedAt), {"1", "line block 3", "Address Error "}) + "\n" +
                  LoadString(kStrPlcLeftStopped));
    EXPECT_TRUE(link.state.ladderReload);
}

TEST_F(LadderTransfer, ChecksRefuseBeforeAnythingIsSent) {
    struct Case {
        int line;
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {9, "            \x07T03", "%s\n"},
        {9, "T09-            ", "line 11, T09"},
        {9, "F00-            ", "line 11, F00"},
    };
    SetText(Program(), 3, "            \x07T03");
    link.document->Notes().AddList(NoteKindI);
    InsertCommentLine(*link.document, 2, {"c", "", "", ""});
    for (const Case& c : cases) {
        SetText(Program(), 8, "                ");
        LadderLine line;
        std::memcpy(line.bytes.data(), c.text, 16);
        Program().SetLine(c.line, line);
        link.ClearLog();
        EXPECT_FALSE(Download());
        EXPECT_TRUE(link.Requests().empty());
        ASSERT_FALSE(ui.messages.empty());
        if (c.message == "%s\n") {
            EXPECT_EQ(ui.messages.back(), FillText(LoadString(61488), {" T03"}));
        } else {
            EXPECT_NE(ui.messages.back().find(c.message), std::string::npos) << ui.messages.back();
        }
        SetText(Program(), c.line, "                ");
    }
}

class LockedLadderTransfer : public LadderTransfer {
protected:
    LockedLadderTransfer() : LadderTransfer(DriveSetup{0, 1.5f}, false) { link.sim.SetPlcPassword(4321); }
};

TEST_F(LockedLadderTransfer, ThePasswordOpensALockedProgram) {
    struct Case {
        std::optional<std::string> typed;
        bool passes;
        int message;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {std::nullopt, false, 0, {"R AA03 1", "R AA03 2"}},
        {"70000", false, kStrPasswordRange, {"R AA03 1", "R AA03 2"}},
        {"1234", false, kStrPasswordRefused, {"R AA03 1", "R AA03 2", "S AA02"}},
        {"4321", true, 0, {"R AA03 1", "R AA03 2", "S AA02", "R A600 1", "R A600 2", "S A601", "W A2B8 1"}},
    };
    for (const Case& c : cases) {
        link.ClearLog();
        ui.messages.clear();
        password = [&] { return c.typed; };
        EXPECT_EQ(Download(), c.passes);
        EXPECT_EQ(link.Requests(), c.requests);
        EXPECT_EQ(ui.messages,
                  c.message ? std::vector<std::string>{LoadString(c.message)} : std::vector<std::string>{});
    }
    // Unlocked now, an upload asks for nothing.
    link.ClearLog();
    password = [] { return std::optional<std::string>(); };
    EXPECT_TRUE(Upload());
}

TEST_F(LadderTransfer, AnUploadThatCannotBeReadLeavesTheProjectAsItWas) {
    FillProgram();
    ASSERT_TRUE(Download());
    struct Case {
        uint16_t reg;
        uint16_t value;
        std::string what;
    };
    // A contact code that names no element; a timer preset of 10000.
    for (const Case& c : {Case{0xA000, 0x1700, "line block 1"}, Case{0xA201, 0x2710, "T01"}}) {
        const uint16_t before = link.sim.GetRegister(c.reg);
        link.sim.SetRegister(c.reg, c.value);
        const LadderProgram project = Program();
        EXPECT_FALSE(Upload());
        EXPECT_EQ(ui.messages.back(), FillText(LoadString(kStrCannotReadProgram), {c.what}));
        EXPECT_EQ(Program().bytes, project.bytes);
        link.sim.SetRegister(c.reg, before);
    }
    // A reply cut short.
    link.ExpectTimeoutsOnlyAtFaults();
    link.sim.InjectFault({drivesim::FaultKind::ShortReply, 0, 0, 2, 0, 5});
    const LadderProgram project = Program();
    EXPECT_FALSE(Upload());
    EXPECT_EQ(ui.messages.back(), LoadString(kStrReadFailed));
    EXPECT_EQ(Program().bytes, project.bytes);
}

TEST_F(LadderTransfer, AnUploadIntoAnotherProjectDropsNotesAndComments) {
    SetText(Program(), 0, "I01-        \x07Q01");
    InsertCommentLine(*link.document, 0, {"pump", "", "", ""});
    link.document->Notes().AddList(NoteKindQ);
    link.document->SetModifiedFlag(false);
    ASSERT_TRUE(link.state.ladderReload);
    ASSERT_TRUE(Upload());
    EXPECT_EQ(link.document->LineCount(), BaseLineCount);
    EXPECT_EQ(Program().CommentLineCount(), 0);
    EXPECT_EQ(link.document->Notes().ListCount(), 0u);
    EXPECT_TRUE(link.document->IsModified());
    // The drive's empty program: spaces in lines 0-79, zeros beyond.
    EXPECT_EQ(Program().LineBytes(0)[0], ' ');
    EXPECT_EQ(Program().LineBytes(80)[0], 0);
}

// Runs the command's hook once, where the case sets it: at its second
// question (the PLC's stop is asked, then the write) or at the first image
// write's progress report.
class HookedUi : public QueuedUiServices {
public:
    enum class At { Start, Password, SecondQuestion, WriteConfirmed, ImageWrite };
    bool AskYesNo(const std::string& question, bool) override {
        if (++asked == 2 && at == At::SecondQuestion) hook();
        if (at == At::WriteConfirmed && question == LoadString(kStrConfirmWrite)) hook();
        return true;
    }
    void ReportProgress(const std::string& text, int position, int total) override {
        QueuedUiServices::ReportProgress(text, position, total);
        if (!text.empty() && at == At::ImageWrite && !imageWriteSeen) {
            imageWriteSeen = true;
            hook();
        }
    }
    At at = At::Start;
    std::function<void()> hook;
    int asked = 0;
    bool imageWriteSeen = false;
};

// Each exchange of a download or an upload that fails on the line says what
// the link found there, and the drive's log holds no request after the line
// went bad: the run flag's read, the password's write, the running PLC's
// stop, the download flag's write, an image write and the upload's first
// read, each on a line another device keeps busy after a time-out and on a
// link the drive's end closed. Over TCP and over a pseudo terminal.
//
// A machine so busy that it held the talker back for a frame stall left the
// line a lull: such a run tells nothing of a busy line and is made again.
TEST(LadderTransferOnTheLine, AFailedExchangeSaysWhatTheLinkFound) {
    using At = HookedUi::At;
    const struct {
        const char* name;
        At at;
        bool locked;
        bool running;
        // The message of the failure told `told`.
        std::function<std::string(const std::string&)> message;
        bool upload = false;
    } steps[] = {
        {"RunFlagRead", At::Start, false, false, [](const std::string& told) { return told; }},
        {"PasswordWrite", At::Password, true, false, [](const std::string& told) { return told; }},
        {"PlcStop", At::SecondQuestion, false, true, [](const std::string& told) { return told; }},
        {"DownloadFlagWrite", At::WriteConfirmed, false, false, [](const std::string& told) { return told; }},
        {"ProgramRead", At::Start, false, false, [](const std::string& told) { return told; }, true},
        {"ImageWrite", At::ImageWrite, false, false,
         [](const std::string& told) {
             return FillText(LoadString(kStrWriteStoppedAt), {"1", "line block 1", told});
         }},
    };
    constexpr int kRuns = 8;
    for (const bool pty : {false, true}) {
        for (const auto& step : steps) {
            for (const BadLine& line : BadLines()) {
                SCOPED_TRACE(std::string(pty ? "pty " : "tcp ") + step.name + " " + line.name);
                for (int run = 0;; ++run) {
                    LinkedDrive link(DriveSetup{.firmware = step.locked ? 1.5f : 1.44f, .pty = pty});
                    if (step.locked) link.sim.SetPlcPassword(4321);
                    link.sim.SetRegister(0xA600, step.running ? 1 : 0);
                    SetLineText(link.document->Ladder(), 0, "I01-            ");
                    HookedUi ui;
                    InstallUiServices(&ui);
                    ui.at = step.at;
                    ui.hook = [&] {
                        ASSERT_NO_FATAL_FAILURE(line.make(link));
                        ui.messages.clear();
                    };
                    const PlcPasswordPrompt password = [&] {
                        if (step.at == At::Password) ui.hook();
                        return std::optional<std::string>("4321");
                    };
                    if (step.at == At::Start) ui.hook();
                    bool plcWasRunning = false;
                    LadderProgram scratch;
                    const bool done = step.upload
                                          ? ReadPlcProgram(link.session, 1, password, scratch)
                                          : DownloadPlcProgramSteps(link.session, 1, password, plcWasRunning);
                    link.sim.StopChatter();
                    InstallUiServices(&link.ui);
                    if (line.talker && TalkerLeftALull(link)) {
                        ASSERT_LT(run + 1, kRuns)
                            << "the machine held the talker back for a lull in every run";
                        continue;
                    }
                    EXPECT_FALSE(done);
                    EXPECT_EQ(link.Requests(), std::vector<std::string>{});
                    EXPECT_EQ(link.sim.GetRegister(0xA600), step.running ? 1 : 0);
                    EXPECT_EQ(ui.messages, std::vector<std::string>{step.message(LoadString(line.told))});
                    break;
                }
            }
        }
    }
}

class LadderTransferOverPty : public LadderTransfer {
protected:
    LadderTransferOverPty() : LadderTransfer(DriveSetup{0, 1.44f, 0, 1, true}) {}
};

TEST_F(LadderTransferOverPty, AProgramGoesAndComesBack) {
    FillProgram();
    ASSERT_TRUE(Download());
    const LadderProgram sent = Program();
    Program().Blank();
    ASSERT_TRUE(Upload());
    const auto region = [](const LadderProgram& p) {
        auto r = p.Range(LadderProgram::BlockRegionStart, LadderProgram::BlockRegionSize);
        return std::vector<uint8_t>(r.begin(), r.end());
    };
    EXPECT_EQ(region(Program()), region(sent));
    EXPECT_EQ(Program().LineBytes(79)[13], 'D');
}

}  // namespace
