// The unlock step and the password commands against a simulated drive that
// guards its parameters and its ladder program with passwords.
#include "q730/link/password_commands.h"

#include <gtest/gtest.h>

#include <deque>

#include "link_test_support.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"
#include "shared/link/write_fate.h"

using namespace q730;

namespace {

// Dialogs answered from a script: each prompt takes the next answer of its
// kind, nothing (Cancel) when none is left, and counts how often it was asked.
struct Typed {
    std::deque<std::optional<std::string>> inputs;
    std::deque<std::optional<std::string>> sets;
    std::deque<std::optional<PasswordChange>> changes;
    int asked = 0;

    PasswordPrompts Prompts() {
        return {[this] { return Next(inputs); }, [this] { return Next(sets); },
                [this] { return Next(changes); }};
    }
    template <class T>
    std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        ++asked;
        if (answers.empty()) return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class Q730Passwords : public ::testing::Test {
protected:
    explicit Q730Passwords(uint16_t parameterPassword = 4711, uint16_t ladderPassword = 0)
        : link(
              {.passwords = true, .parameterPassword = parameterPassword, .ladderPassword = ladderPassword}) {
        link.ClearLog();
    }
    uint16_t Lock() { return link.sim.GetRegister(drivesim::kRegLockState); }
    uint16_t LadderLock() { return link.sim.GetRegister(drivesim::kRegLadderLock); }

    LinkedDrive link;
    Typed typed;
};

TEST_F(Q730Passwords, UnlockingALockedDriveAnsweredNoSendsOnlyTheLockRead) {
    link.ui.answer = false;
    EXPECT_FALSE(UnlockParameters(link.session, 1, typed.Prompts()));
    // The lock read decides the unlock: its closing read (two registers) proves it.
    EXPECT_EQ(link.Frames(),
              (std::vector<std::string>{"01 03 0D 07 00 01 37 67", "01 03 0D 07 00 02 77 66"}));
    EXPECT_EQ(link.ui.questions, std::vector<std::string>{LoadString(kStrParametersLocked)});
    EXPECT_EQ(typed.asked, 0);
}

TEST_F(Q730Passwords, UnlockingWithTheRightWrongOrOutOfRangePassword) {
    link.KnowThePromptDrive(drivesim::kRegLockState);
    struct Case {
        const char* typed;
        bool unlocked;
        std::vector<std::string> requests;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"0815", false, {"R 0D07 1", "R 0D07 2", "S 0D07", "R 0D07 1"}, {LoadString(kStrPasswordWrong)}},
        {"65536", false, {"R 0D07 1", "R 0D07 2"}, {LoadString(kStrPasswordRange)}},
        {"123456789012345678901234567890", false, {"R 0D07 1", "R 0D07 2"}, {LoadString(kStrPasswordRange)}},
        {"4711", true, {"R 0D07 1", "R 0D07 2", "S 0D07", "R 0D07 1"}, {}},
    };
    for (const Case& c : cases) {
        link.ClearLog();
        link.ui.messages.clear();
        typed.inputs = {std::string(c.typed)};
        EXPECT_EQ(UnlockParameters(link.session, 1, typed.Prompts()), c.unlocked) << c.typed;
        EXPECT_EQ(link.Requests(), c.requests) << c.typed;
        EXPECT_EQ(link.ui.messages, c.messages) << c.typed;
    }
    EXPECT_EQ(Lock(), 1);
    // Unlocked: one read, no question.
    link.ClearLog();
    link.ui.questions.clear();
    EXPECT_TRUE(UnlockParameters(link.session, 1, typed.Prompts()));
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R 0D07 1", "R 0D07 2"}));
    EXPECT_TRUE(link.ui.questions.empty());
}

TEST_F(Q730Passwords, ChangingTheParameterPasswordWritesTheOldThenTheNewTwice) {
    link.KnowThePromptDrive(drivesim::kRegLockState);
    typed.changes = {PasswordChange{"4711", "1234"}};
    ASSERT_TRUE(ParamPasswordCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    // Each lock read that a write follows is proved by its closing read first.
    EXPECT_EQ(link.Frames(), (std::vector<std::string>{"01 03 0D 07 00 01 37 67", "01 03 0D 07 00 02 77 66",
                                                       "01 06 0D 07 12 67 77 ED", "01 03 0D 07 00 01 37 67",
                                                       "01 03 0D 07 00 02 77 66", "01 06 0D 07 04 D2 B8 3A",
                                                       "01 06 0D 07 04 D2 B8 3A"}));
    // The drive took the new password: after a power cycle it opens with it only.
    link.sim.LockPasswords();
    EXPECT_EQ(Lock(), 2);
    typed.inputs = {std::string("4711"), std::string("1234")};
    EXPECT_FALSE(ParamPasswordClearCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    EXPECT_TRUE(ParamPasswordClearCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    EXPECT_EQ(Lock(), 1);
}

TEST_F(Q730Passwords, AWrongOldPasswordStopsTheChange) {
    typed.changes = {PasswordChange{"1", "2"}};
    EXPECT_FALSE(ParamPasswordCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R 0D07 1", "R 0D07 2", "S 0D07", "R 0D07 1"}));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrPasswordWrong)});
    typed.changes = {PasswordChange{"4711", "70000"}};
    link.ClearLog();
    EXPECT_FALSE(ParamPasswordCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    EXPECT_EQ(link.Requests(), std::vector<std::string>{"R 0D07 1"})
        << "nothing sent for a new password above 65535";
}

TEST_F(Q730Passwords, TheLadderFramesWordComesFirstAndItsFailureSkipsTheRest) {
    link.sim.SetRegister(0x170A, 0);
    typed.inputs = {std::string("77")};
    typed.changes = {PasswordChange{"4711", "5"}};
    ASSERT_TRUE(ParamPasswordCommand(link.session, 1, {.ladder = true, .parameters = true}, typed.Prompts()));
    EXPECT_EQ(link.sim.GetRegister(0x170A), 77);
    EXPECT_EQ(link.Requests().front(), "R 170A 1");
    EXPECT_EQ(link.Requests()[1], "R 170A 2");
    EXPECT_EQ(link.Requests()[2], "S 170A");
    // A 23-10 password above 9999 ends the command before the parameter password.
    link.ClearLog();
    typed.sets = {std::string("10000")};
    EXPECT_FALSE(
        ParamPasswordCommand(link.session, 1, {.ladder = true, .parameters = true}, typed.Prompts()));
    EXPECT_EQ(link.Requests(), std::vector<std::string>{"R 170A 1"});
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrPassword2310Range));
}

class Q730PasswordsUnlocked : public Q730Passwords {
protected:
    Q730PasswordsUnlocked() : Q730Passwords(0, 0) {}
};

TEST_F(Q730PasswordsUnlocked, ClearingOnAnUnlockedDriveSaysSoAfterOneRead) {
    EXPECT_FALSE(ParamPasswordClearCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    EXPECT_EQ(link.Requests(), std::vector<std::string>{"R 0D07 1"});
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrNoPassword)});
    EXPECT_FALSE(PlcUnlockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrNoPassword));
}

// A parameter password set where none guards goes to the drive twice, and
// the drive takes it. Judged by the writes the drive saw, by what it holds
// after a power cycle and by no message, not by the whole list of requests:
// a write whose reply came far sooner than the reads before it (slowed by a
// busy machine, or by the drive) may be the request heard back, and the link
// then reads it back. The reads answered late on purpose make that happen.
TEST(Q730PasswordsSet, SettingAParameterPasswordWritesItTwice) {
    const struct {
        const char* name;
        int readsLateMs;  // the lock read and its closing read answered so late
    } cases[] = {{"prompt replies", 0}, {"the reads answered late", 60}};
    LoadLinkStrings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedDrive link({.passwords = true});
        link.ClearLog();
        if (c.readsLateMs > 0) {
            link.sim.InjectFault(
                {.kind = drivesim::FaultKind::Delay,
                 .delayMs = c.readsLateMs,
                 .times = 2,
                 .when = [](const std::vector<uint8_t>& request) { return request[1] == 0x03; }});
        }
        Typed typed;
        typed.sets = {std::string("42")};
        ASSERT_TRUE(ParamPasswordCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
        EXPECT_TRUE(link.ui.messages.empty()) << testing::PrintToString(link.ui.messages);
        // Every request that was not a read: function, register and value.
        std::vector<std::string> writes;
        for (const std::string& frame : link.Frames()) {
            if (frame.substr(3, 2) != "03") writes.push_back(frame.substr(0, 17));
        }
        EXPECT_EQ(writes, (std::vector<std::string>{"01 06 0D 07 00 2A", "01 06 0D 07 00 2A"}))
            << testing::PrintToString(link.Requests());
        // Powered up again, the drive is locked, and 42 opens it.
        link.sim.LockPasswords();
        EXPECT_EQ(link.sim.GetRegister(drivesim::kRegLockState), 2);
        typed.inputs = {std::string("42")};
        EXPECT_TRUE(UnlockParameters(link.session, 1, typed.Prompts()));
        EXPECT_EQ(link.sim.GetRegister(drivesim::kRegLockState), 1);
    }
}

TEST_F(Q730PasswordsUnlocked, TheLadderProgramIsLockedChangedAndUnlocked) {
    typed.sets = {std::string("300")};
    ASSERT_TRUE(PlcLockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(LadderLock(), 1);
    // A wrong old password writes only the old password.
    link.ClearLog();
    typed.changes = {PasswordChange{"301", "400"}};
    EXPECT_FALSE(PlcLockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R AA03 1", "R AA03 2", "S AA01", "R AA03 1"}));
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrPasswordWrong));
    typed.changes = {PasswordChange{"300", "400"}};
    ASSERT_TRUE(PlcLockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(LadderLock(), 1);
    typed.inputs = {std::string("65536"), std::string("400")};
    EXPECT_FALSE(PlcUnlockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrPasswordRange));
    EXPECT_TRUE(PlcUnlockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(LadderLock(), 0);
}

TEST_F(Q730PasswordsUnlocked, AFailedWriteShowsItsReasonAndStops) {
    // The first write, after the lock read and its closing read.
    link.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 2, .skip = 2});
    typed.sets = {std::string("42")};
    EXPECT_FALSE(ParamPasswordCommand(link.session, 1, {.parameters = true}, typed.Prompts()));
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R 0D07 1", "R 0D07 2", "S 0D07"}))
        << "no second write";
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrReadFailed)});
    link.sim.InjectFault({.kind = drivesim::FaultKind::BadCrc});
    EXPECT_FALSE(PlcUnlockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrCrcError));
}

// A password write whose answer is lost (the drive takes it and its reply
// is spoilt, or it never hears it) is judged by what the drive shows of it:
// the ladder program locks as it takes a password, and its lock state
// tells. Where the drive shows nothing of it (the parameter password, whose
// register reads the lock state; 0 for the ladder program, which leaves it
// unlocked either way) the message says that it may have gone in.
TEST(Q730LostPasswordWrites, AreJudgedByWhatTheDriveShows) {
    using drivesim::FaultKind;
    struct Case {
        const char* name;
        bool ladder;
        const char* typed;
        FaultKind fault;
        bool done;
        std::vector<std::string> messages;
        uint16_t ladderLock;
    };
    LoadLinkStrings();
    const std::string crc = LoadString(kStrCrcError);
    const Case cases[] = {
        {"LadderTaken", true, "300", FaultKind::BadCrc, true, {}, 1},
        {"LadderNotHeard", true, "300", FaultKind::Silence, false, {LoadString(kStrTimeout)}, 0},
        {"LadderZero",
         true,
         "0",
         FaultKind::BadCrc,
         false,
         {crc + "\n" + LoadString(kStrLadderPasswordNotKnown)},
         0},
        {"Parameter",
         false,
         "42",
         FaultKind::BadCrc,
         false,
         {crc + "\n" + StoppedWriteAccount({}, {"13-07"}, {}, false)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedDrive link({.passwords = true});
        // A spoilt reply comes whole and is waited for as any other: only the
        // write the drive never hears is waited for briefly (a read before it
        // slowed past that wait would end the case as the write does).
        if (c.fault == FaultKind::Silence) link.ExpectTimeouts();
        link.sim.InjectFault({.kind = c.fault, .when = [](const std::vector<uint8_t>& request) {
                                  return request[1] == 0x06;
                              }});
        Typed typed;
        typed.sets = {std::string(c.typed)};
        const bool done = c.ladder
                              ? PlcLockCommand(link.session, 1, typed.Prompts())
                              : ParamPasswordCommand(link.session, 1, {.parameters = true}, typed.Prompts());
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(link.ui.messages, c.messages);
        EXPECT_EQ(link.sim.GetRegister(drivesim::kRegLadderLock), c.ladderLock);
    }
}

// The ladder program's password refused behind the write heard back, on a
// line that has echoed since it opened: the command tells the refusal as it
// tells one in time, and the program stays unlocked.
TEST_F(Q730PasswordsUnlocked, ALadderPasswordRefusedBehindItsEchoIsToldByItsCommand) {
    LineEchoedOnce(link, 1000);
    RefuseBehindItsEcho(link, drivesim::kRegLadderPassword, "S AA01");
    link.ui.messages.clear();
    typed.sets = {std::string("300")};
    EXPECT_FALSE(PlcLockCommand(link.session, 1, typed.Prompts()));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrReadFailed)});
    EXPECT_EQ(LadderLock(), 0);
}

}  // namespace
