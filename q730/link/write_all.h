// Writing the whole project to one drive.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace q730 {

class CParamTransfer;
class CQ730Doc;
class DriveSession;
struct DriveState;
struct EntryRef;

// The codes ("05-03") of the project's entries that a write sent, in the
// order it sent them.
std::vector<std::string> SentCodes(const CQ730Doc& document, const std::vector<EntryRef>& sent);

// Builds and checks the write table, writes 01-00 (and 01-02 for a user curve
// outside control mode 5) with function 0x06, every writable group in order
// with function 0x10, and 13-06 last. False at the first refusal or failure:
// nothing is sent after a refusal of the table; after a failed exchange the
// last-error text names the station and what was being written. The modified
// flag of every entry that reached the drive is cleared as it goes; the others
// stay set. Frequencies outside the drive's limits are listed in the drive
// state, not sent.
bool WriteAllParameters(DriveSession& session, CParamTransfer& transfer, int station);

// The parameter half of the Write command: refused while the drive runs, reads
// the control mode, asks to confirm (unless the ladder program goes in the
// same command, whose download asked), then WriteAllParameters. Every failure
// has been shown when it returns false.
bool WriteInvParameters(DriveSession& session, CParamTransfer& transfer, int station, bool withProgram);

struct WriteRequest {
    int station = 1;
    bool program = false;    // the ladder program of the drive's PLC
    bool parameters = true;  // every writable parameter group
};

struct WriteHooks {
    // Downloads the ladder program; sets `plcWasRunning` when it stopped a
    // running PLC. It has shown its own message when it fails. Without one,
    // nothing of the ladder program is sent.
    std::function<bool(int station, bool& plcWasRunning)> downloadLadder;
    // Starts the drive's PLC through the ladder view; without one the PLC is
    // started by writing 1 to register 0xA600.
    std::function<bool(int station)> startPlc;
};

// The Write command once its station and choice are made: identifies the
// drive (and asks when its model differs from the project's), downloads the
// ladder program, writes the parameters, offers to start a PLC that the
// download stopped, writes 00-01 when the drive's 00-02 and 11-00 allow it,
// and lists the frequency parameters (a line break after the seventeenth)
// and the other parameters left unwritten. Every failure has been
// shown when it returns false.
bool WriteToDrive(DriveSession& session, CParamTransfer& transfer, const WriteRequest& request,
                  const WriteHooks& hooks = {});

// When the write left out parameters of the project that the drive does not
// take, says which (their codes joined by JoinCodes).
void ReportUnwrittenParameters(const DriveState& state);

}  // namespace q730
