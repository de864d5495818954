// The reads that decide what a write does (lock, run state, drive code,
// model variant, firmware, control mode, and within the write 01-02 and the
// frequency limits) on a line that repeats a reply or lets a late one land
// on the next command: Write, a group write and a row write each send
// exactly what a clean line sends, or stop with one message that says why;
// also while the auto-refresh worker or another thread reads on the link.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "pages_test_support.h"
#include "q730/link/auto_refresh.h"
#include "q730/link/link_strings.h"
#include "q730/link/write_all.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/unwritten_codes.h"
#include "support/write_relay_checks.h"

namespace {

using Command = WriteKind;

// The message that names 24-00 as left out as the pump card could not be
// read: in doubt, or failed with why.
bool TellsPumpCardUnread(const std::string& message) {
    if (message == FillText(LoadString(kStrPumpCardUnread), {"24-00"})) return true;
    const std::string failed = LoadString(kStrPumpCardFailed);
    const size_t why = failed.find("%s");
    return why != std::string::npos && message.starts_with(failed.substr(0, why)) &&
           message.ends_with(FillText(failed.substr(why + 2), {"24-00"}));
}

// The closing messages of a write whose pump card question failed or stayed
// in doubt, from those of a clean write that named 24-00 as not taken by the
// drive: 24-00 named for the question instead, by `told`.
std::vector<std::string> WithPumpCardUnread(const std::vector<std::string>& messages,
                                            const std::string& told = FillText(LoadString(kStrPumpCardUnread),
                                                                               {"24-00"})) {
    const std::string notTaken = FillText(LoadString(kStrUnwrittenParameters), {""});
    std::vector<std::string> result;
    for (const std::string& message : messages) {
        if (!message.starts_with(notTaken)) {
            result.push_back(message);
            continue;
        }
        std::string codes = message.substr(notTaken.size());
        for (const char* code : {",24-00", "24-00,", "24-00"}) {
            if (const size_t at = codes.find(code); at != std::string::npos) {
                codes.erase(at, std::string(code).size());
                break;
            }
        }
        result.push_back(told);
        if (!codes.empty()) result.push_back(notTaken + codes);
    }
    return result;
}

class Q730DecidingReads : public PagesFixture, public ::testing::WithParamInterface<Command> {
protected:
    // A drive of firmware 1.44 linked to a project whose command writes
    // something. The lock word reads 1 (not locked) and the status word 2
    // (stopped): a copy of either taken as the other reads as a running or
    // a locked drive.
    void Prepare() {
        Link({.pty = pty});
        drive->sim.SetRegister(0x0D07, 1);
        drive->sim.SetRegister(0x2520, 2);
        // The drive's 24-00 is not the project's: a write that leaves 24-00
        // out leaves the drive its own.
        drive2400 = static_cast<uint16_t>(std::stoi(drive->Group(24).entries.at(0).setValue) ^ 1);
        drive->sim.SetRegister(0x1800, drive2400);
        drive->ui.answer = true;
        switch (GetParam()) {
            case Command::WriteAll:
                break;
            case Command::GroupWrite:
                Group(0).Page(0).Values().SetSelection(1003, 1);
                break;
            case Command::RowWrite:
                row = &Page(kPara00Page1);
                row->Values().SetSelection(1003, 1);
                break;
        }
    }

    WriteOutcome Run() {
        drive->ClearLog();
        Messages().clear();
        drive->ui.questions.clear();
        switch (GetParam()) {
            case Command::WriteAll:
                WriteToDrive(drive->session, drive->transfer, {.station = 1});
                break;
            case Command::GroupWrite:
                group->Transmit();
                break;
            case Command::RowWrite:
                row->OnRowButton(1);
                break;
        }
        return {Writes(), Messages(), drive->ui.questions};
    }

    WriteCommand UnderTest() {
        return {.prepare = [this] { Prepare(); },
                .run = [this] { return Run(); },
                .sim = [this]() -> drivesim::DriveSim& { return drive->sim; },
                .setReplyTimeout = [this](int ms) { drive->transport.SetReplyTimeout(ms); },
                .useLine = [this](bool onPty) { pty = onPty; },
                .knowThePromptDrive = [this] { drive->KnowThePromptDrive(0x0D07); },
                .leftOutOnAFailedQuestion =
                    [this](const WriteOutcome& got, const WriteOutcome& right) {
                        return PumpCardLeftOut(got, right);
                    }};
    }

    // Write all whose question whether the pump card is on failed on the line
    // or stayed in doubt: it left 24-00 out, as a clean line does with the
    // card off, and went on; it names 24-00 for the question instead of as
    // not taken by the drive, and the drive keeps its own 24-00.
    bool PumpCardLeftOut(const WriteOutcome& got, const WriteOutcome& right) const {
        const auto told = std::find_if(got.messages.begin(), got.messages.end(), TellsPumpCardUnread);
        if (told == got.messages.end() || got.messages != WithPumpCardUnread(right.messages, *told))
            return false;
        EXPECT_EQ(drive->sim.GetRegister(0x1800), drive2400) << "24-00 is named as not written";
        return true;
    }

    ParaPageCore* row = nullptr;
    bool pty = false;  // link over a pseudo terminal, else TCP
    uint16_t drive2400 = 0;
};

TEST_P(Q730DecidingReads, ARepeatedReplyAtEachReadChangesNothingThatIsWritten) {
    CheckRepeatedRepliesAtTheReads(UnderTest());
}

TEST_P(Q730DecidingReads, ALineThatRepeatsEveryReplyWritesNothingAndSaysSo) {
    CheckALineThatRepeatsEveryReply(UnderTest());
}

TEST_P(Q730DecidingReads, ALateReplyOfAFailedCommandLandsOnTheFirstRead) {
    CheckALateReplyAtTheFirstRead(UnderTest());
}

TEST_P(Q730DecidingReads, WritesBehindARelayLeaveTheDriveWithWhatIsSaid) {
    CheckTheEchoesBehindARelay(UnderTest());
}

// Behind a line that hears itself, the drive's answer decides every write.
TEST_P(Q730DecidingReads, ALineThatEchoesRequestsChangesNothing) {
    CheckAnEchoingLine(UnderTest());
}

// Another talker on the line never keeps the command waiting, nor makes it
// write what a clean line does not.
TEST_P(Q730DecidingReads, AnotherTalkerOnTheLineEndsTheCommandInTime) {
    CheckAnotherTalkerOnTheLine(UnderTest());
}

// A drive that does not answer is told as a time-out.
TEST_P(Q730DecidingReads, ASilentDriveIsATimeOut) {
    Prepare();
    drive->ExpectTimeouts();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    const WriteOutcome got = Run();
    EXPECT_TRUE(got.writes.empty());
    EXPECT_EQ(got.messages, std::vector<std::string>{Text(kStrTimeout)});
}

// The texts of `requests` that `others` does not hold.
std::set<std::string> TextsOnlyIn(const std::vector<std::string>& requests,
                                  const std::vector<std::string>& others) {
    std::set<std::string> texts(requests.begin(), requests.end());
    for (const std::string& other : others) texts.erase(other);
    return texts;
}

// The places in `requests` of the texts `texts` holds.
std::vector<size_t> PositionsOf(const std::vector<std::string>& requests,
                                const std::set<std::string>& texts) {
    std::vector<size_t> found;
    for (size_t i = 0; i < requests.size(); ++i) {
        if (texts.contains(requests[i])) found.push_back(i);
    }
    return found;
}

// Auto-refresh reads on its worker while the command runs, on a line whose
// relay repeats every few replies, the copies landing on either's reads. Each
// proves its own reads: the command writes and says what a clean line does,
// or stops with one message that its reads were in doubt, having sent what a
// clean line sends first. A copy never decides it: taken as the lock or run
// state it would read as a locked or running drive and stop with that message.
TEST_P(Q730DecidingReads, AutoRefreshReadingBesideTheCommandNeverDecidesIt) {
    std::vector<drivesim::LoggedRequest> log;
    const WriteOutcome right = CleanWrite(UnderTest(), log);
    const std::vector<std::string> commandRequests = drive->Requests();
    // What a pass alone asks, and what only the command asks.
    Prepare();
    {
        AutoRefresh refresh(drive->session);
        drive->ClearLog();
        refresh.Start(1, *drive->document);
        ASSERT_TRUE(drive->ui.PumpUntil([&] { return !refresh.PassRunning(); }, std::chrono::seconds(20)));
    }
    const std::vector<std::string> passRequests = drive->Requests();
    const std::set<std::string> commandOnly = TextsOnlyIn(commandRequests, passRequests);
    const std::set<std::string> passOnly = TextsOnlyIn(passRequests, commandRequests);
    ASSERT_FALSE(commandOnly.empty());
    ASSERT_FALSE(passOnly.empty());

    int overlapped = 0;
    for (bool onPty : {false, true}) {
        for (int every : {3, 5, 8}) {
            SCOPED_TRACE(std::string("every ") + std::to_string(every) + "th reply repeated over " +
                         (onPty ? "a pseudo terminal" : "TCP"));
            pty = onPty;
            Prepare();
            for (int i = 0; i < 500; ++i)
                drive->sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = every - 1});
            AutoRefresh refresh(drive->session);
            refresh.Start(1, *drive->document);
            ASSERT_TRUE(drive->sim.WaitForRequests(1, 5000));
            const WriteOutcome got = Run();
            const std::vector<std::string> requests = drive->Requests();
            refresh.Stop();

            // The pass still read once the command had begun.
            const std::vector<size_t> command = PositionsOf(requests, commandOnly);
            const std::vector<size_t> pass = PositionsOf(requests, passOnly);
            if (!command.empty() &&
                std::any_of(pass.begin(), pass.end(), [&](size_t at) { return at > command.front(); }))
                ++overlapped;

            if (got.writes == right.writes && got.messages == right.messages) continue;
            // The pump card's question in doubt leaves out 24-00 (which the
            // clean line, the card off, does not write either) and says why.
            if (got.writes == right.writes && got.messages == WithPumpCardUnread(right.messages)) continue;
            ASSERT_LE(got.writes.size(), right.writes.size()) << testing::PrintToString(got.writes);
            EXPECT_EQ(got.writes, write_relay::FirstWrites(right, got.writes.size()));
            ASSERT_EQ(got.messages.size(), 1u) << testing::PrintToString(got.messages);
            const std::string& message = got.messages[0];
            EXPECT_TRUE(write_relay::TellsWriteRefused(message) ||
                        message.starts_with(FillText(LoadString(kStrWriteStoppedPartWay), {""})))
                << message;
        }
    }
    EXPECT_GE(overlapped, 1) << "the pass never read while the command ran";
}

// The command's reads are its own to prove while another thread's watch is
// open, as an auto-refresh pass's is.
TEST_P(Q730DecidingReads, ARepeatedReplyAtEachReadWhileAnotherThreadWatchesChangesNothing) {
    CheckRepeatedRepliesWhileAnotherThreadWatches(UnderTest(),
                                                  [this]() -> CSerial& { return drive->transport; });
}

INSTANTIATE_TEST_SUITE_P(Commands, Q730DecidingReads,
                         ::testing::Values(Command::WriteAll, Command::GroupWrite, Command::RowWrite),
                         WriteKindName{});

// The reads in the middle of a write whose answers decide what it sends:
// 01-02 before group 00's requests (it chooses their forms) and the frequency
// limits before 00-18 (they choose whether it goes out or is listed unwritten).
enum class MidRead { Refresh0102, Limits };

// Where the read is in a clean write's request log; the log's size when absent.
size_t PositionOf(const std::vector<drivesim::LoggedRequest>& log, MidRead read) {
    const int reg = read == MidRead::Refresh0102 ? 0x0102 : 0x000C;
    const int count = read == MidRead::Refresh0102 ? 1 : 2;
    for (size_t i = 0; i < log.size(); ++i) {
        const std::vector<uint8_t>& b = log[i].bytes;
        if (write_relay::IsRead(log[i], count) && (b[2] << 8 | b[3]) == reg) return i;
    }
    return log.size();
}

size_t WritesBefore(const std::vector<drivesim::LoggedRequest>& log, size_t at) {
    size_t writes = 0;
    for (size_t i = 0; i < at; ++i) writes += write_relay::IsWrite(log[i]) ? 1 : 0;
    return writes;
}

class Q730MidWriteReads : public Q730DecidingReads {
protected:
    // The one message of a write that stopped at a read in doubt: that
    // nothing was written; or, once part of it had gone out (`before`: the
    // clean write's requests up to the read), that it stopped part-way, with
    // the codes of what went out.
    static std::string DoubtMessage(const std::vector<drivesim::LoggedRequest>& before) {
        const std::vector<uint16_t> registers = write_relay::AddressedRegisters(before);
        if (registers.empty()) return LoadString(kStrWriteUnproven);
        std::vector<std::string> codes;
        for (uint16_t reg : registers) codes.push_back(FormatParamCode((reg >> 8) * 100 + (reg & 0xFF)));
        return FillText(LoadString(kStrWriteStoppedPartWay), {JoinCodes(codes, CodeList::WentOut)});
    }

    // The write stopped at the read, having sent what a clean line sends
    // before it and nothing further, with the one message that says why.
    void ExpectStoppedAtTheRead(const WriteOutcome& got, const WriteOutcome& right,
                                const std::vector<drivesim::LoggedRequest>& before) {
        EXPECT_EQ(got.writes, write_relay::FirstWrites(right, WritesBefore(before, before.size())));
        EXPECT_EQ(got.messages, std::vector<std::string>{DoubtMessage(before)});
    }

    // Exactly what the clean line wrote and said, or stopped at the read.
    void ExpectAllOrStoppedAtTheRead(const WriteOutcome& got, const WriteOutcome& right,
                                     const std::vector<drivesim::LoggedRequest>& before) {
        if (got.writes.size() == WritesBefore(before, before.size()) && got.writes != right.writes) {
            ExpectStoppedAtTheRead(got, right, before);
            return;
        }
        EXPECT_EQ(got.writes, right.writes);
        EXPECT_EQ(got.messages, right.messages);
        EXPECT_EQ(got.questions, right.questions);
    }

    // The clean write, then `strike(at, right, before)` for each read in the
    // middle of it: `at` is its place in the clean request log, `before` the
    // requests that went out before it.
    template <class Strike>
    void AtEachRead(Strike strike) {
        std::vector<drivesim::LoggedRequest> log;
        const WriteOutcome right = CleanWrite(UnderTest(), log);
        for (MidRead read : {MidRead::Refresh0102, MidRead::Limits}) {
            const size_t at = PositionOf(log, read);
            ASSERT_LT(at, log.size());
            ASSERT_GT(at, 0u);
            strike(at, right,
                   std::vector<drivesim::LoggedRequest>(log.begin(),
                                                        log.begin() + static_cast<std::ptrdiff_t>(at)));
        }
    }
};

// A copy of the reply before the read lands on it, and a copy of its own
// reply lands on the request after it: the read runs once more on a clean
// line and the write sends what a clean one does.
TEST_P(Q730MidWriteReads, ARepeatedReplyAtTheReadChangesNothingThatIsWritten) {
    AtEachRead(
        [this](size_t at, const WriteOutcome& right, const std::vector<drivesim::LoggedRequest>& before) {
            for (size_t skip : {at - 1, at}) {
                SCOPED_TRACE("the reply to request " + std::to_string(skip) + " repeated, the read at " +
                             std::to_string(at));
                Prepare();
                drive->sim.InjectFault(
                    {.kind = drivesim::FaultKind::RepeatReply, .skip = static_cast<int>(skip)});
                ExpectAllOrStoppedAtTheRead(Run(), right, before);
            }
        });
}

// A line that repeats every reply from the read on: the read stays in doubt,
// so the write stops there with one message and sends nothing further.
TEST_P(Q730MidWriteReads, EveryReplyRepeatedFromTheReadOnStopsTheWriteThere) {
    AtEachRead(
        [this](size_t at, const WriteOutcome& right, const std::vector<drivesim::LoggedRequest>& before) {
            SCOPED_TRACE("every reply repeated from request " + std::to_string(at));
            Prepare();
            drive->sim.InjectFault(
                {.kind = drivesim::FaultKind::RepeatReply, .skip = static_cast<int>(at), .times = -1});
            ExpectStoppedAtTheRead(Run(), right, before);
        });
}

INSTANTIATE_TEST_SUITE_P(Commands, Q730MidWriteReads,
                         ::testing::Values(Command::WriteAll, Command::GroupWrite), WriteKindName{});

}  // namespace
