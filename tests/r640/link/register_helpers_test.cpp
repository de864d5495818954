// The R640 register helpers against the simulated drive: what each reads,
// what it reports when the exchange or the reply fails, and the checks before
// a write in their order.
#include "r640/link/register_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "r640_drive.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace {

using Helper = std::function<bool(RegisterHelpers&, int&)>;

struct HelperCase {
    const char* name;
    Helper call;
    uint16_t reg;
    uint16_t value;
    std::optional<drivesim::Fault> fault;
    bool ok;
    int out;              // the out value (untouched: -7)
    std::string message;  // the one message shown, or none
};

constexpr int kUntouched = -7;
const drivesim::Fault kSilent{.kind = drivesim::FaultKind::Silence};
const drivesim::Fault kBadCrc{.kind = drivesim::FaultKind::BadCrc};
const drivesim::Fault kException2{.kind = drivesim::FaultKind::Exception, .exceptionCode = 2};
const drivesim::Fault kException52{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52};

bool Lock(RegisterHelpers& h, int& out) {
    bool locked = false;
    if (!h.ReadLockState(1, locked)) return false;
    out = locked;
    return true;
}

bool Running(RegisterHelpers& h, int& out) {
    bool running = false;
    if (!h.ReadRunState(1, running)) return false;
    out = running;
    return true;
}

// The version in thousandths, so the table compares integers.
bool Firmware(RegisterHelpers& h, int& out) {
    float version = 0.0f;
    if (!h.ReadFirmwareVersion(1, version)) return false;
    out = static_cast<int>(version * 1000.0f + 0.5f);
    return true;
}

bool DriveCode(RegisterHelpers& h, int& out) {
    return h.ReadDriveCode(1, out);
}
bool Series(RegisterHelpers& h, int& out) {
    return h.ReadModelCode(1, out);
}
bool P0003(RegisterHelpers& h, int& out) {
    return h.ReadParam0003(1, out);
}
bool P0200(RegisterHelpers& h, int& out) {
    return h.ReadParam0200(1, out);
}
bool P0107(RegisterHelpers& h, int& out) {
    return h.ReadParam01(1, 7, out);
}

// A drive whose paced sends do not wait, the helpers' texts, messages kept.
struct HelperBench {
    HelperBench() {
        LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-registers.txt");
        LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-writes.txt");
        InstallUiServices(&ui);
        drive.transport.SetPacedPause(std::chrono::milliseconds(0));
    }
    ~HelperBench() { InstallUiServices(nullptr); }
    R640Drive drive;
    HeadlessUiServices ui;
};

class R640RegisterHelper : public testing::TestWithParam<HelperCase> {};

TEST_P(R640RegisterHelper, ReadsItsRegisterOrReportsOnce) {
    const HelperCase& c = GetParam();
    HelperBench bench;
    R640Drive& drive = bench.drive;
    HeadlessUiServices& ui = bench.ui;
    drive.sim.SetReadOnly(c.reg, false);
    drive.sim.SetRegister(c.reg, c.value);
    if (c.fault) {
        drive.ExpectTimeoutsOnlyAtFaults();
        drive.sim.InjectFault(*c.fault);
    }
    RegisterHelpers helpers(drive.transport, drive.fields);
    int out = kUntouched;
    EXPECT_EQ(c.call(helpers, out), c.ok);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(ui.messages, c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    // A request the drive leaves unanswered may reach its log after the
    // link has given up on it, on a busy machine.
    ASSERT_TRUE(drive.sim.WaitForRequests(1, 5000));
    char request[12];
    std::snprintf(request, sizeof request, "01 03 %02X %02X", c.reg >> 8, c.reg & 0xFF);
    EXPECT_EQ(drive.Frames().front().substr(0, 11), request);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, R640RegisterHelper,
    testing::Values(
        HelperCase{"LockedAt2", Lock, 0x0D07, 2, {}, true, 1, ""},
        HelperCase{"UnlockedAt0", Lock, 0x0D07, 0, {}, true, 0, ""},
        HelperCase{"UnlockedAt1", Lock, 0x0D07, 1, {}, true, 0, ""},
        HelperCase{"UnlockedAt3", Lock, 0x0D07, 3, {}, true, 0, ""},
        HelperCase{"LockSilent", Lock, 0x0D07, 2, kSilent, false, kUntouched, "TimeOut!"},
        HelperCase{"LockBadCrc", Lock, 0x0D07, 2, kBadCrc, false, kUntouched, "CRC parity error!"},
        HelperCase{"LockException", Lock, 0x0D07, 2, kException52, false, kUntouched, "Address Error "},
        HelperCase{"Running", Running, 0x2520, 0x0003, {}, true, 1, ""},
        HelperCase{"Stopped", Running, 0x2520, 0x0002, {}, true, 0, ""},
        HelperCase{"RunStateSilent", Running, 0x2520, 1, kSilent, false, kUntouched, "TimeOut!"},
        HelperCase{"RunStateBadCrc", Running, 0x2520, 1, kBadCrc, false, kUntouched, "CRC parity error!"},
        HelperCase{"RunStateException", Running, 0x2520, 1, kException52, false, kUntouched,
                   "Address Error "},
        HelperCase{"Firmware", Firmware, 0x0D01, 1234, {}, true, 1234, ""},
        HelperCase{"FirmwareZero", Firmware, 0x0D01, 0, {}, true, 0, ""},
        HelperCase{"FirmwareBadCrc", Firmware, 0x0D01, 1, kBadCrc, false, kUntouched, "CRC parity error!"},
        HelperCase{"DriveCode", DriveCode, 0x0D00, 1205, {}, true, 1205, ""},
        HelperCase{"DriveCodeException", DriveCode, 0x0D00, 1205, kException2, false, kUntouched,
                   "Writing Mode Error "},
        HelperCase{"SeriesException", Series, 0x252F, 0x0110, kException52, false, kUntouched,
                   "Address Error "},
        HelperCase{"Series", Series, 0x252F, 0x0110, {}, true, 0x0110, ""},
        HelperCase{"P0003", P0003, 0x0003, 3, {}, true, 3, ""},
        HelperCase{"P0003Exception", P0003, 0x0003, 3, kException2, false, kUntouched,
                   "Communication error!"},
        HelperCase{"P0003Silent", P0003, 0x0003, 3, kSilent, false, kUntouched, "Communication error!"},
        HelperCase{"P0200", P0200, 0x0200, 600, {}, true, 600, ""},
        HelperCase{"P0200SilentFailure", P0200, 0x0200, 600, kSilent, false, kUntouched, ""},
        HelperCase{"P0107", P0107, 0x0107, 25, {}, true, 25, ""},
        HelperCase{"P0107SilentFailure", P0107, 0x0107, 25, kException2, false, kUntouched, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Only the lock read waits its 10 ms before sending.
TEST(R640RegisterHelpers, OnlyTheLockReadIsPaced) {
    R640Drive drive;
    drive.transport.SetPacedPause(std::chrono::milliseconds(0));
    RegisterHelpers helpers(drive.transport, drive.fields);
    bool flag = false;
    float version = 0.0f;
    ASSERT_TRUE(helpers.ReadRunState(1, flag));
    ASSERT_TRUE(helpers.ReadFirmwareVersion(1, version));
    EXPECT_EQ(drive.transport.pacedSends, 0);
    ASSERT_TRUE(helpers.ReadLockState(1, flag));
    EXPECT_EQ(drive.transport.pacedSends, 1);
}

// The run source goes into the link fields; a failed read leaves the value
// that was there.
TEST(R640RegisterHelpers, RunSourceKeepsItsValueWhenTheReadFails) {
    R640Drive drive;
    HeadlessUiServices ui;
    InstallUiServices(&ui);
    drive.sim.SetRegister(0x0002, 2);
    RegisterHelpers helpers(drive.transport, drive.fields);
    drive.fields.m_nRunSource = 5;
    EXPECT_TRUE(helpers.ReadRunSource(1));
    EXPECT_EQ(drive.fields.m_nRunSource, 2);
    drive.fields.m_nRunSource = 5;
    drive.ExpectTimeouts();
    drive.sim.InjectFault(kSilent);
    EXPECT_FALSE(helpers.ReadRunSource(1));
    InstallUiServices(nullptr);
    EXPECT_EQ(drive.fields.m_nRunSource, 5);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// The model code joins the series and the drive code.
TEST(R640RegisterHelpers, FullModelCodeAddsTheSecondFamilyOffset) {
    for (auto [series, expected] : {std::pair{0x0100, 1205}, std::pair{0x0110, 17826997}}) {
        R640Drive drive;
        drive.sim.SetRegister(0x252F, static_cast<uint16_t>(series));
        drive.sim.SetRegister(0x0D00, 1205);
        RegisterHelpers helpers(drive.transport, drive.fields);
        int code = 0;
        ASSERT_TRUE(helpers.ReadFullModelCode(1, code));
        EXPECT_EQ(code, expected) << series;
    }
}

// A transport whose every exchange ends with one result kind.
class KindTransport : public CTransportHolder {
public:
    explicit KindTransport(int kind) : m_kind(kind) {}
    int CommandSend(const uint8_t*, uint32_t, uint8_t*, uint32_t) override { return m_kind; }

private:
    int m_kind;
};

// A result kind beyond the known three: the run state says nothing, the
// firmware read calls it a communication error.
TEST(R640RegisterHelpers, AnUnknownResultKind) {
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-registers.txt");
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-writes.txt");
    KindTransport transport(5);
    LinkFields fields;
    RegisterHelpers helpers(transport, fields);
    HeadlessUiServices ui;
    InstallUiServices(&ui);
    bool running = false;
    float version = 0.0f;
    EXPECT_FALSE(helpers.ReadRunState(1, running));
    EXPECT_FALSE(helpers.ReadFirmwareVersion(1, version));
    InstallUiServices(nullptr);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Communication error!", "Communication error!"}));
}

struct CheckCase {
    const char* name;
    uint16_t lock;
    uint16_t status;
    bool refuseRunning;
    bool ok;
    std::string message;
    size_t frames;  // the requests made: the reads, then the one closing read
};

class R640WriteCheck : public testing::TestWithParam<CheckCase> {};

// The lock first, then the run state, then the firmware; the first refusal
// ends the reads. The reads are one check: one closing read (the lock
// register, two words, a count none of them used) comes before the refusal
// or the answer.
TEST_P(R640WriteCheck, RefusesInOrder) {
    const CheckCase& c = GetParam();
    HelperBench bench;
    R640Drive& drive = bench.drive;
    HeadlessUiServices& ui = bench.ui;
    drive.sim.SetRegister(0x0D07, c.lock);
    drive.sim.SetRegister(0x2520, c.status);
    drive.sim.SetRegister(0x0D01, 1500);
    RegisterHelpers helpers(drive.transport, drive.fields);
    float firmware = 0.0f;
    EXPECT_EQ(helpers.CheckBeforeWrite(1, c.refuseRunning, firmware), c.ok);
    InstallUiServices(nullptr);
    EXPECT_EQ(ui.messages, c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    const std::vector<std::string> frames = drive.Frames();
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(frames.back(), "01 03 0D 07 00 02 77 66");
    if (c.ok) {
        EXPECT_FLOAT_EQ(firmware, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, R640WriteCheck,
    testing::Values(CheckCase{"Free", 0, 0, true, true, "", 4},
                    CheckCase{"Locked", 2, 1, true, false,
                              "The station num 1 has exist password, can't write parameter value!", 2},
                    CheckCase{"Running", 0, 1, true, false, "INV is running,please stop it first.", 3},
                    CheckCase{"RunningAllowed", 0, 1, false, true, "", 3}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
