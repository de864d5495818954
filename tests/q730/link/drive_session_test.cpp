// Reply checks, register helpers and identity reads against the simulated drive.
#include <gtest/gtest.h>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

// These tests drive the session's checks and register helpers, first with bare reply codes and
// then against a simulated drive whose registers and faults they set. A fault is injected just
// before the call it should hit and is used up by it, so later calls on the same link succeed
// unless the port was closed. Results come back through out parameters or the shared link state,
// and failures through lastError, a message box or both, depending on the helper. A failed read
// mostly leaves the caller's value as it was, so the tests start values at -1 to tell that from a
// real 0.
TEST(Q730LinkReplyCheck, KindsAndFunctionsBecomeMessages) {
    LinkedDrive link;
    struct Case {
        int kind, function, expected;
        bool ok;
        int message;
    };
    // Kind 0 passes only if the function matches as well: 0x83 is 0x03 with the high bit set, the
    // Modbus mark of an exception reply. Kind 1 gives the CRC message and kind 2 the time-out; the
    // other kinds tried here fall to the general error.
    const Case cases[] = {
        {0, 0x03, 0x03, true, 0},
        {0, 0x83, 0x03, false, kStrCommError},
        {5, 0x03, 0x03, false, kStrCommError},
        {1, 0x03, 0x03, false, kStrCrcError},
        {2, 0x03, 0x03, false, kStrTimeout},
        {3, 0x10, 0x10, false, kStrCommError},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a passing check can be seen to leave the last error alone.
        link.state.lastError = "old";
        EXPECT_EQ(link.session.CheckReply(c.kind, c.function, c.expected), c.ok);
        EXPECT_EQ(link.state.lastError, c.ok ? "old" : LoadString(c.message)) << c.kind << " " << c.function;
    }
    // 0x90 is the exception form of 0x10. Unlike CheckReply, the write check turns exception code
    // 2 into a text of its own.
    EXPECT_FALSE(link.session.CheckWriteReply(0, 0x90, 2, 0x10));
    EXPECT_EQ(link.state.lastError, "Address Error ");
    // The function matches here, yet the time-out kind decides the result.
    EXPECT_FALSE(link.session.CheckWriteReply(2, 0x10, 0, 0x10));
    EXPECT_EQ(link.state.lastError, LoadString(kStrTimeout));
    EXPECT_TRUE(link.session.CheckWriteReply(0, 0x10, 0, 0x10));
}

TEST(Q730LinkRegisterHelpers, TurnRegistersIntoState) {
    LinkedDrive link;
    int value = -1;
    // Of the lock words tried only 2 counts as locked; 1 and 3 do not. The first element spells
    // out std::pair so that the type of the list can be deduced.
    for (auto [word, locked] : {std::pair{1, 0}, {2, 1}, {3, 0}}) {
        link.sim.SetRegister(0x0D07, static_cast<uint16_t>(word));
        ASSERT_TRUE(link.session.ReadLockState(1, value));
        EXPECT_EQ(value, locked) << "lock word " << word;
    }
    // Status 3 counts as running and 2 as stopped, so a nonzero word alone does not mean running.
    for (auto [word, running] : {std::pair{3, 1}, {2, 0}}) {
        link.sim.SetRegister(0x2520, static_cast<uint16_t>(word));
        ASSERT_TRUE(link.session.ReadRunState(1, value));
        EXPECT_EQ(value, running) << "status word " << word;
    }
    link.sim.SetRegister(0x0A22, 3);
    // This helper has no out parameter; its result goes into the shared state.
    ASSERT_TRUE(link.session.ReadParam1034(1));
    EXPECT_EQ(link.state.value1034, 3);

    // With 600 in register 0102, the raw 1000 is expected back as 6000, and the raw 0 stays 0.
    link.sim.SetRegisters(0x000C, {1000, 0});
    link.sim.SetRegister(0x0102, 600);
    int upper = -1;
    int lower = -1;
    ASSERT_TRUE(link.session.ReadScaledPair(1, upper, lower));
    EXPECT_EQ(upper, 6000);
    EXPECT_EQ(lower, 0);
    EXPECT_TRUE(link.ui.messages.empty());
}

TEST(Q730LinkRegisterHelpers, DriveFlagsKeepWhatTheReadsGotTo) {
    LinkedDrive link;
    link.sim.SetRegister(0x0A03, 1);
    link.sim.SetRegister(0x1807, 1);
    // Two reads are let by and the third gets the exception. The flag is already 1 from the
    // earlier reads and keeps that value although the call returns false.
    link.sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 2});
    int flag = -1;
    EXPECT_FALSE(link.session.ReadDriveFlags(1, flag));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(link.state.lastError, LoadString(kStrCommError));

    link.sim.SetRegister(0x1807, 2);
    // Register 0D0C now decides the flag: 8 gives 1, and 0 further down gives 0, while 0A03 still
    // holds 1.
    link.sim.SetRegister(0x0D0C, 8);
    EXPECT_TRUE(link.session.ReadDriveFlags(1, flag));
    EXPECT_EQ(flag, 1);
    link.sim.SetRegister(0x0D0C, 0);
    EXPECT_TRUE(link.session.ReadDriveFlags(1, flag));
    EXPECT_EQ(flag, 0);
}

TEST(Q730LinkRegisterHelpers, Param0102WithoutALinkComesFromTheProject) {
    LinkedDrive link;
    // Without a connection the value comes from the set text of the project's entry, and the empty
    // request log at the end shows that the drive was not asked.
    link.state.connected = false;
    ParamEntry& entry = link.Group(1).entries.at(1);
    int value = -1;
    entry.setValue = "50.00";
    ASSERT_TRUE(link.session.GetParam0102(1, value));
    // The text is turned into tenths, so 50.00 becomes 500.
    EXPECT_EQ(value, 500);
    entry.setValue = "0.29";
    ASSERT_TRUE(link.session.GetParam0102(1, value));
    // 0.29 is 2.9 tenths; the rest is cut off, not rounded, which leaves 2.
    EXPECT_EQ(value, 2);
    entry.setValue = "fast";
    EXPECT_FALSE(link.session.GetParam0102(1, value));
    // A text that is no number leaves the earlier result in place, and the error names the
    // parameter so that the user can find it.
    EXPECT_EQ(value, 2);
    EXPECT_NE(link.state.lastError.find("01-02"), std::string::npos) << link.state.lastError;
    EXPECT_TRUE(link.Requests().empty());
}

TEST(Q730LinkRegisterHelpers, FailureStyles) {
    // The three styles share one link, and the closing style has to come last because no helper
    // after it would find an open port.
    LinkedDrive link;
    int value = -1;
    // Box: its own message, the port stays open, the last error untouched.
    link.state.lastError = "old";
    link.sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 2});
    EXPECT_FALSE(link.session.ReadParam0000(1, value));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrReadFailed)});
    link.sim.InjectFault({.kind = FaultKind::BadCrc});
    EXPECT_FALSE(link.session.ReadRunState(1, value));
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrCrcError));
    // Checked after two box failures, so neither of them wrote the last error.
    EXPECT_EQ(link.state.lastError, "old");
    EXPECT_TRUE(link.transport.IsOpen());
    // Silent: only the last error.
    link.ui.messages.clear();
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = FaultKind::Silence});
    EXPECT_FALSE(link.session.ReadParam1101(1, value));
    EXPECT_EQ(link.state.lastError, LoadString(kStrTimeout));
    EXPECT_TRUE(link.ui.messages.empty());
    // Close: the failure told as what it is (a time-out as one), the port
    // closed, the program no longer connected.
    link.sim.InjectFault({.kind = FaultKind::Silence});
    EXPECT_FALSE(link.session.ReadParam0002(1, value));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrTimeout)});
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_FALSE(link.state.connected);
    // Still the starting value: none of the five failed reads wrote to it.
    EXPECT_EQ(value, -1);
}

// The failure is shown and left as the last error, for a caller that reports
// what stopped it.
TEST(Q730LinkRegisterHelpers, WriteRegisterShowsAndRecordsItsFailure) {
    LinkedDrive link;
    EXPECT_TRUE(link.session.WriteRegister(1, 0x0100, 0x10F));
    EXPECT_EQ(link.sim.GetRegister(0x0100), 0x10F);
    link.sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 2});
    EXPECT_FALSE(link.session.WriteRegister(1, 0x0100, 1));
    ASSERT_EQ(link.ui.messages.size(), 1u);
    // An exception is reported with the station number in front, while the time-out further down
    // has the plain message without it.
    EXPECT_EQ(link.ui.messages[0], "Station Num 1 \nAddress Error ");
    EXPECT_EQ(link.state.lastError, "Station Num 1 \nAddress Error ");
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = FaultKind::Silence});
    EXPECT_FALSE(link.session.WriteRegister(1, 0x0100, 1));
    EXPECT_EQ(link.ui.messages.back(), LoadString(kStrTimeout));
    EXPECT_EQ(link.state.lastError, LoadString(kStrTimeout));
}

TEST(Q730LinkRegisterHelpers, TheSessionKeepsWhyItsLastExchangeEnded) {
    LinkedDrive link;
    int value = -1;
    struct Case {
        const char* name;
        FaultKind fault;
        ExchangeReason reason;
        uint8_t exceptionCode;
    };
    // Only the exception reply carries a code. For the other two faults the session must report 0,
    // and since the exception comes first, a leftover 2 would show.
    const Case cases[] = {
        {"exception", FaultKind::Exception, ExchangeReason::Exception, 2},
        {"bad CRC", FaultKind::BadCrc, ExchangeReason::CrcError, 0},
        {"wrong station", FaultKind::WrongStation, ExchangeReason::ForeignReply, 0},
    };
    link.ExpectTimeoutsOnlyAtFaults();  // a reply from another station is waited out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.sim.InjectFault({.kind = c.fault, .exceptionCode = c.exceptionCode});
        // This helper suits the loop because it fails without a box and keeps the port open, so
        // the next case can use the same link.
        EXPECT_FALSE(link.session.ReadParam1101(1, value));
        EXPECT_EQ(link.session.LastExchange().reason, c.reason);
        EXPECT_EQ(link.session.LastExchange().exceptionCode, c.exceptionCode);
    }
    // A later good exchange replaces it, a write as well as a read.
    EXPECT_TRUE(link.session.WriteRegisterChecked(1, 0x0100, 1));
    EXPECT_EQ(link.session.LastExchange().reason, ExchangeReason::Ok);
}

// One firmware word with the variant it is read under and the version expected from it. The
// variant matters because it changes where the decimal point goes in short words.
struct FirmwareCase {
    uint16_t word;
    int variant;
    float version;
};

TEST(Q730LinkIdentity, FirmwareWordsBecomeVersions) {
    // For variant 0 the size of the word places the decimal point: up to 99 it counts tenths, from
    // 100 hundredths and from 1000 thousandths. So 99 is 9.9, 100 is 1.00, 999 is 9.99 and 1000 is
    // 1.000. Variant 1 differs below 1000: 6 is 0.06 and 822 is 0.822.
    const FirmwareCase cases[] = {{99, 0, 9.9f},     {100, 0, 1.0f},    {999, 0, 9.99f}, {1000, 0, 1.0f},
                                  {14, 0, 1.4f},     {144, 0, 1.44f},   {6, 1, 0.06f},   {822, 1, 0.822f},
                                  {1404, 0, 1.404f}, {1404, 1, 1.404f}, {131, 0, 1.31f}};
    LinkedDrive link;
    for (const FirmwareCase& c : cases) {
        link.document->SetModelVariant(c.variant);
        link.sim.SetRegister(0x0D01, c.word);
        float version = -1.0f;
        ASSERT_TRUE(link.session.ReadFirmwareVersion(1, version));
        // EXPECT_EQ compares floats exactly, so the conversion must give the very float that the
        // literal names, not one close to it.
        EXPECT_EQ(version, c.version) << "word " << c.word << " variant " << c.variant;
    }
    float version = -1.0f;
    link.sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 1});
    EXPECT_FALSE(link.session.ReadFirmwareVersion(1, version));
    // The failed read leaves the version untouched.
    EXPECT_EQ(version, -1.0f);
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrCommError)});
}

TEST(Q730LinkIdentity, SeriesCodeSetsTheModelVariant) {
    LinkedDrive link;
    // The two codes of variant 1 come first, so the later ones show that the variant goes back to
    // 0 and does not stick. An unknown code such as 0x1234 also gives 0.
    for (auto [code, variant] : {std::pair{0x0420, 1}, {0x0421, 1}, {0x0400, 0}, {0x1234, 0}}) {
        link.sim.SetRegister(0x252F, static_cast<uint16_t>(code));
        ASSERT_TRUE(link.session.ReadModelCode(1));
        EXPECT_EQ(link.document->ModelVariant(), variant) << "series code " << code;
    }
}

TEST(Q730LinkIdentity, DriveCodeFailureClosesThePort) {
    LinkedDrive link({.modelCode = 40});
    int code = -1;
    ASSERT_TRUE(link.session.ReadDriveCode(1, code));
    EXPECT_EQ(code, 40);
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = FaultKind::Silence});
    EXPECT_FALSE(link.session.ReadDriveCode(1, code));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrTimeout)});
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_FALSE(link.state.connected);
    // A later command finds the port closed.
    int value = 0;
    // On a closed port the helper reports the general communication error, not the time-out that
    // closed it.
    EXPECT_FALSE(link.session.ReadParam1101(1, value));
    EXPECT_EQ(link.state.lastError, LoadString(kStrCommError));
}

}  // namespace
