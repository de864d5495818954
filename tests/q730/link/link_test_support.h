// A simulated Q730 drive linked over TCP on 127.0.0.1 to a drive session with
// a project built from the shipped PARAM.DAT, for the link tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/ladder_transfer.h"
#include "q730/link/param_transfer.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "support/drive_sim_loader.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace q730;

// Loads the program's string tables once (strings.txt, strings-link.txt, strings-writes.txt and more).
void LoadLinkStrings();
// The shipped PARAM.DAT's folder as the program folder.
void UseShippedDataFolder();

// The firmware word a drive reports for a version (1.44 -> 1440).
uint16_t FirmwareWordOf(float firmware);

// Queued user-interface services that also keep every progress report.
class QueuedUiServices : public QueuedUi {
public:
    // Keeps "text position/total" of every report.
    void ReportProgress(const std::string& text, int position, int total) override;

    std::vector<std::string> progress;
};

struct DriveSetup {
    int variant = 0;
    float firmware = 1.44f;
    int controlMode = 0;
    uint16_t modelCode = 1;
    bool pty = false;  // link over a pseudo terminal instead of TCP on 127.0.0.1
    std::vector<uint8_t> stations{1};
    // The drive's passwords (drivesim::Options), locked from the start when set.
    bool passwords = false;
    uint16_t parameterPassword = 0;
    uint16_t ladderPassword = 0;
    // Over a pseudo terminal: the drive plays a line of this speed, byte by
    // byte, and the link keeps that line's timing (0: neither).
    uint32_t lineBaud = 0;
};

inline void PrintTo(const DriveSetup& setup, std::ostream* out) {
    *out << "variant" << setup.variant << "_firmware" << static_cast<int>(setup.firmware * 1000 + 0.5f)
         << "_mode" << setup.controlMode;
}

// A request as LinkedDrive::Requests names it; empty for fewer than 6 bytes.
std::string RequestText(const std::vector<uint8_t>& frame);

class LinkedDrive {
public:
    explicit LinkedDrive(const DriveSetup& setup = {});
    ~LinkedDrive();

    // The requests the drive received since the last ClearLog, one text each:
    // "R 0005 5" (read 5 registers from 0x0005), "W 0102 8" (function 0x10),
    // "S 0100" (function 0x06).
    std::vector<std::string> Requests() const;
    // The whole frames, as "01 10 01 00 ...".
    std::vector<std::string> Frames() const;
    void ClearLog() { sim.ClearLog(); }
    // Reads `reg` until the link has timed one prompt reply (support/prompt_reply.h),
    // then clears the drive's log: a test that counts the frames of a write of
    // one register counts them as the drive's answers cost, however slow the
    // machine made the replies before.
    void KnowThePromptDrive(uint16_t reg);
    // The test makes the drive stay silent: each exchange that times out
    // waits only briefly.
    void ExpectTimeouts() { transport.SetReplyTimeout(kSilentDriveTimeoutMs); }
    // The test keeps replies back only with faults it injects into the
    // drive: a reply a fault withholds is waited for briefly, every other
    // patiently, so that a busy machine never fails the test on the replies
    // before the fault.
    void ExpectTimeoutsOnlyAtFaults() { WaitBrieflyOnlyForFaults(sim, transport); }

    ParamGroup& Group(int groupNumber);
    // A group value array from the set values, as write-all builds it (the
    // digit, date and time texts turned back into numbers).
    GroupValues ValuesOf(int groupNumber);
    std::vector<std::string> ReadValues(int groupNumber);

    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    std::unique_ptr<CQ730Doc> document;
    DriveSession session{transport, state};
    CParamTransfer transfer{session};
    QueuedUiServices ui;
};

// The drive's ladder program read into the project as the Read command reads
// it (with the parameters when asked), its password asked of `password`.
bool ReadProgramFromDrive(LinkedDrive& link, const PlcPasswordPrompt& password = {}, bool parameters = false);

// The line hears back only `request` (as RequestText names it), a write of
// one register the drive refuses (its register is read-only) well behind
// it: the link takes the write heard back for its reply and goes on.
void RefuseBehindItsEcho(LinkedDrive& link, uint16_t reg, const std::string& request);

// A line that heard a read back once and is clean again, as the write read
// back after it found: a write of one register taken for its reply is then
// followed past its exchange for the command that sent it. The link waits
// `timeoutMs` for a reply from now on.
void LineEchoedOnce(LinkedDrive& link, uint32_t timeoutMs);

// After one exchange that timed out, another device keeps the link's line
// busy: it sends 0x01 every 15 ms, never a frame stall apart, and two of its
// bytes have gone when this returns. The drive's log is cleared.
void KeepLineBusyAfterATimeout(LinkedDrive& link);
// Whether the machine held that talker back so long that it left the line a
// lull (a frame stall): such a run tells nothing of a busy line.
bool TalkerLeftALull(const LinkedDrive& link);
// A line gone bad before a command's next exchange: how it is made (the
// drive's log cleared), and the text (string number) that says what the link
// found there.
struct BadLine {
    const char* name;
    void (*make)(LinkedDrive& link);
    int told;
    bool talker;  // another device keeps it busy: see TalkerLeftALull
};
// Kept busy after a time-out (KeepLineBusyAfterATimeout); closed at the drive's end.
std::span<const BadLine> BadLines();

// The group routines by group number.
bool ReadGroup(CParamTransfer& transfer, int group, int station = 1);
bool WriteGroup(CParamTransfer& transfer, int group, const GroupValues& values, int station = 1);

// Names parameterised cases by their `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// The project's entry of parameter GG-NN, by group and number or by its code GGNN.
inline ParamEntry& EntryOf(LinkedDrive& link, int group, int number) {
    return link.Group(group).entries.at(static_cast<size_t>(link.document->ParamIndex(group, number)));
}
inline ParamEntry& EntryOf(LinkedDrive& link, int code) {
    return EntryOf(link, code / 100, code % 100);
}
