/*
 * Puts a simulated drive and the link code under test into one process, so that a test can run a
 * real exchange and then inspect what the drive received. LinkedDrive's constructor loads the
 * simulator from a project document, starts it on TCP or a pseudo terminal and opens the transport
 * to it; the destructor takes this down again. Tests then act through the session and transfer
 * objects and compare the simulator's request log as short texts. The remaining helpers pick a
 * group's routine by number, or spoil the line in a repeatable way before the next exchange.
 */
#include "link_test_support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "portwire/link_backend.h"
#include "q730/link/read_all.h"
#include "q730/link/write_table.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/link/write_fate.h"
#include "support/frame_text.h"
#include "support/prompt_read.h"
#include "support/talker_quiet.h"

using namespace q730;

// Each LinkedDrive calls this, but the tables load once per process. A file that fails to load is
// reported in the test that came first, the files after it are still tried, and later tests do not
// try again.
void LoadLinkStrings() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string folder = FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/";
        for (const char* file : {"strings.txt", "strings-link.txt", "strings-writes.txt", "strings-drive.txt",
                                 "strings-ladder.txt", "strings-faults.txt"}) {
            std::string error;
            if (!LoadStringTable(folder + file, &error)) ADD_FAILURE() << file << ": " << error;
        }
    });
}

void UseShippedDataFolder() {
    SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
}

// Rounds rather than truncates, because a float can lie just below its decimal value: 1.3f times
// 1000 is about 1299.99995, which a plain cast would turn into 1299 instead of 1300.
uint16_t FirmwareWordOf(float firmware) {
    return static_cast<uint16_t>(std::lround(static_cast<double>(firmware) * 1000.0));
}

namespace {

drivesim::Options SimOptions(const DriveSetup& setup) {
    drivesim::Options options;
    options.stations = setup.stations;
    options.passwords = setup.passwords;
    options.parameterPassword = setup.parameterPassword;
    options.ladderPassword = setup.ladderPassword;
    // Over TCP a lineBaud in the setup has no effect: it is not passed on here, and the
    // constructor looks at it only for a pseudo terminal.
    if (setup.pty) options.lineBaud = setup.lineBaud;
    return options;
}

}  // namespace

// The order matters: the strings and the data folder come before the document that is built from
// them, and the simulator holds its registers before a port opens. ADD_FAILURE records an error
// without leaving the constructor, so the steps after it still run.
LinkedDrive::LinkedDrive(const DriveSetup& setup) : sim(SimOptions(setup)) {
    LoadLinkStrings();
    UseShippedDataFolder();
    InstallUiServices(&ui);
    document = std::make_unique<CQ730Doc>(state.frame);
    document->SetModelVariant(setup.variant);
    session.SetDocument(document.get());
    state.firmware = setup.firmware;
    state.controlMode = setup.controlMode;
    state.frame.modelCode = setup.modelCode;

    const DriveIdentity identity{setup.modelCode, FirmwareWordOf(setup.firmware),
                                 static_cast<uint16_t>(setup.variant == 1 ? 0x0420 : 0x0400)};
    const std::vector<std::string> unconverted = LoadDriveSim(sim, *document, identity, setup.controlMode);
    // The parameters' factory values fill the password registers too: the locks show again.
    sim.LockPasswords();
    transport.SetReplyTimeout(kReplyPatienceMs);
    std::string port = "TCPIP";
    uint32_t baud = 9600;
    if (setup.pty) {
        port = sim.StartPty();
        // The simulator and the transport get the same speed, so both ends keep the same byte
        // timing. With 0 the port opens at 9600 and the transport's line timing is left as it was.
        if (setup.lineBaud != 0) {
            transport.SetLineTiming(LineTiming::Always);
            baud = setup.lineBaud;
        }
    } else {
        transport.m_remoteAddress.sin_family = AF_INET;
        // The simulator has to start first, since StartTcp returns the port number the transport
        // connects to.
        transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
        transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    if (!transport.InitComm(port.c_str(), baud, 8, 0, 1.0f, 2048, 2048)) {
        ADD_FAILURE() << "cannot link to the simulated drive: " << transport.LastOpenError();
    }
    state.connected = true;
    state.station = 1;
    // Taken straight from the simulator and not over the link, so it leaves no request in the log
    // that tests compare.
    state.p0102 = sim.GetRegister(0x0102);
    state.highFrequency = HighFrequencyOf(state.p0102);
}

// The transport closes before its peer stops. The services are uninstalled last because `ui` is a
// member and is destroyed right after this body; a test that installed its own services must have
// put others back before they die.
LinkedDrive::~LinkedDrive() {
    transport.Close();
    sim.Stop();
    InstallUiServices(nullptr);
}

void LinkedDrive::KnowThePromptDrive(uint16_t reg) {
    EXPECT_TRUE(TimeAPromptRead(transport, state.station, reg));
    ClearLog();
}

// Register and count are read high byte first: 01 10 A2 B8 00 01 gives "W A2B8 1". In function
// 0x06 bytes 4 and 5 carry the value, not a count, so it is left out: 01 06 A6 01 00 01 gives "S
// A601". Any function other than 0x03 and 0x06 shows as W.
std::string RequestText(const std::vector<uint8_t>& b) {
    if (b.size() < 6) return {};
    char text[32];
    const unsigned reg = (b[2] << 8) | b[3];
    const unsigned count = (b[4] << 8) | b[5];
    if (b[1] == 0x06) {
        std::snprintf(text, sizeof text, "S %04X", reg);
    } else {
        std::snprintf(text, sizeof text, "%c %04X %u", b[1] == 0x03 ? 'R' : 'W', reg, count);
    }
    return text;
}

std::vector<std::string> LinkedDrive::Requests() const {
    std::vector<std::string> out;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) {
        // Shorter requests would give an empty text, so they are skipped here; Frames() still
        // lists them.
        if (request.bytes.size() >= 6) out.push_back(RequestText(request.bytes));
    }
    return out;
}

std::vector<std::string> LinkedDrive::Frames() const {
    std::vector<std::string> out;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) out.push_back(FrameText(request.bytes));
    return out;
}

ParamGroup& LinkedDrive::Group(int groupNumber) {
    return document->Groups().at(static_cast<size_t>(GroupIndexOf(groupNumber)));
}

// A table that cannot be built fails the test, but the group's values are returned as they stand.
GroupValues LinkedDrive::ValuesOf(int groupNumber) {
    WriteTable table;
    if (!BuildWriteTable(session, table)) ADD_FAILURE() << state.lastError;
    return table.Group(groupNumber);
}

std::vector<std::string> LinkedDrive::ReadValues(int groupNumber) {
    std::vector<std::string> out;
    for (const ParamEntry& entry : Group(groupNumber).entries) out.push_back(entry.readValue);
    return out;
}

namespace {

using Reader = bool (CParamTransfer::*)(int);
using Writer = bool (CParamTransfer::*)(const GroupValues&, int);

// By group number; nullptr where a group has no such routine.
constexpr Reader kReaders[25] = {
    &CParamTransfer::ReadGroup00, &CParamTransfer::ReadGroup01,
    &CParamTransfer::ReadGroup02, &CParamTransfer::ReadGroup03,
    &CParamTransfer::ReadGroup04, &CParamTransfer::ReadGroup05,
    &CParamTransfer::ReadGroup06, &CParamTransfer::ReadGroup07,
    &CParamTransfer::ReadGroup08, &CParamTransfer::ReadGroup09,
    &CParamTransfer::ReadGroup10, &CParamTransfer::ReadGroup11,
    &CParamTransfer::ReadGroup12, &CParamTransfer::ReadGroup13,
    &CParamTransfer::ReadGroup14, &CParamTransfer::ReadGroup15,
    &CParamTransfer::ReadGroup16, &CParamTransfer::ReadGroup17,
    &CParamTransfer::ReadGroup18, nullptr,
    &CParamTransfer::ReadGroup20, &CParamTransfer::ReadGroup21,
    &CParamTransfer::ReadGroup22, &CParamTransfer::ReadGroup23,
    &CParamTransfer::ReadGroup24,
};
// The position in the table is the group number, so each nullptr must stay or the groups after it
// shift. Groups 14 and 15 can be read but not written; 19 has neither routine.
constexpr Writer kWriters[25] = {
    &CParamTransfer::WriteGroup00,
    &CParamTransfer::WriteGroup01,
    &CParamTransfer::WriteGroup02,
    &CParamTransfer::WriteGroup03,
    &CParamTransfer::WriteGroup04,
    &CParamTransfer::WriteGroup05,
    &CParamTransfer::WriteGroup06,
    &CParamTransfer::WriteGroup07,
    &CParamTransfer::WriteGroup08,
    &CParamTransfer::WriteGroup09,
    &CParamTransfer::WriteGroup10,
    &CParamTransfer::WriteGroup11,
    &CParamTransfer::WriteGroup12,
    &CParamTransfer::WriteGroup13,
    nullptr,
    nullptr,
    &CParamTransfer::WriteGroup16,
    &CParamTransfer::WriteGroup17,
    &CParamTransfer::WriteGroup18,
    nullptr,
    &CParamTransfer::WriteGroup20,
    &CParamTransfer::WriteGroup21,
    &CParamTransfer::WriteGroup22,
    &CParamTransfer::WriteGroup23,
    &CParamTransfer::WriteGroup24,
};

}  // namespace

// ReadFromDrive fetches the program through this callback, which adds the session and the password
// prompt. It captures locals by reference, so it must not outlive this call.
bool ReadProgramFromDrive(LinkedDrive& link, const PlcPasswordPrompt& password, bool parameters) {
    LadderUpload upload;
    upload.read = [&](int station, LadderProgram& scratch) {
        return ReadPlcProgram(link.session, station, password, scratch);
    };
    return ReadFromDrive(link.session, link.transfer,
                         {.station = 1, .program = true, .parameters = parameters}, upload);
}

// `group` must be 0 to 24, as the table is indexed unchecked. A group without a routine fails the
// test and returns false, and the null pointer is never called.
bool ReadGroup(CParamTransfer& transfer, int group, int station) {
    const Reader reader = kReaders[static_cast<size_t>(group)];
    if (!reader) ADD_FAILURE() << "no read routine for group " << group;
    return reader && (transfer.*reader)(station);
}

bool WriteGroup(CParamTransfer& transfer, int group, const GroupValues& values, int station) {
    const Writer writer = kWriters[static_cast<size_t>(group)];
    if (!writer) ADD_FAILURE() << "no write routine for group " << group;
    return writer && (transfer.*writer)(values, station);
}

void QueuedUiServices::ReportProgress(const std::string& text, int position, int total) {
    progress.push_back(text + " " + std::to_string(position) + "/" + std::to_string(total));
}

// The ASSERTs only leave this function, so a caller that must stop as well wraps the call in
// ASSERT_NO_FATAL_FAILURE. The short reply time-out stays in force afterwards.
void KeepLineBusyAfterATimeout(LinkedDrive& link) {
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    int value = 0;
    ASSERT_FALSE(link.session.ReadRegister(1, 0x0C03, value));
    // Counted before the chatter starts, so that the wait for two more writes is met by the
    // talker's bytes.
    const size_t written = link.sim.WriteLog().size();
    link.sim.StartChatter({.bytes = {0x01}, .every = std::chrono::milliseconds(15)});
    // Two of its bytes: the first is on the link's line by the time the second goes.
    ASSERT_TRUE(link.sim.WaitForWrites(written + 2, kReplyPatienceMs));
    // Drops the timed-out read, so a test can expect an empty log if nothing more is sent.
    link.ClearLog();
}

// The limit lies 10 ms below the frame stall, so a run that merely came close to a lull is
// discarded too.
bool TalkerLeftALull(const LinkedDrive& link) {
    const auto lull = std::chrono::nanoseconds(kPeerFrameStallNs) - std::chrono::milliseconds(10);
    return LongestQuiet(link.sim.WriteLog(), {0x01}) >= lull;
}

// The array is static because the returned span only points at it.
std::span<const BadLine> BadLines() {
    static const BadLine lines[] = {
        {"LineKeptBusy", KeepLineBusyAfterATimeout, kStrLineBusy, true},
        {"LinkClosed",
         [](LinkedDrive& link) {
             link.ClearLog();
             // LinkedDrive's destructor calls Stop() again after this, so a second call has to be
             // harmless.
             link.sim.Stop();
         },
         kStrLinkClosed, false},
    };
    return lines;
}

// Only the matching request is echoed, and its refusal comes 100 ms later, so the echo arrives
// first. A text such as "S 2000" holds no value, so a write of any value to that register matches.
void RefuseBehindItsEcho(LinkedDrive& link, uint16_t reg, const std::string& request) {
    link.sim.SetReadOnly(reg);
    // Copies `request`, because the simulator keeps the predicate after this function has
    // returned.
    const auto isIt = [request](const std::vector<uint8_t>& asked) { return RequestText(asked) == request; };
    link.sim.EchoRequestsWhen(isIt);
    link.sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = 100, .when = isIt});
}

void LineEchoedOnce(LinkedDrive& link, uint32_t timeoutMs) {
    link.transport.SetReplyTimeout(timeoutMs);
    link.sim.EchoRequests(true);
    int value = 0;
    ASSERT_TRUE(link.session.ReadRegister(1, 0x0D00, value)) << link.state.lastError;
    // The echo ends before the write, which sends the register's present value and so leaves the
    // drive's setting unchanged.
    link.sim.EchoRequests(false);
    // Taken for its echo, it waits out the time-out and is read back.
    ASSERT_TRUE(link.session.WriteRegisterChecked(1, 0x2000, link.sim.GetRegister(0x2000)))
        << link.state.lastError;
}
