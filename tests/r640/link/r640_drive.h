// A simulated R640 drive on 127.0.0.1 linked to a drive session whose table
// has the groups' entry counts of one model family, for the link tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "r640/link/drive_session.h"
#include "r640/link/param_transfer.h"
#include "shared/link/transport_holder.h"
#include "support/paced_sends.h"
#include "support/reply_timeouts.h"

using namespace r640;

struct R640Setup {
    int modelCode = 1205;
    float firmware = 1.5f;
    bool pty = false;
    std::vector<uint8_t> stations{1};
    // Fills every station's groups 00 to 13 with the factory values of the
    // family's shipped definition file.
    bool factory = false;
    // Non-zero: the drive guards its parameters with this password, in force
    // from the start (13-07 reads 2, parameter writes are refused).
    uint16_t parameterPassword = 0;
    // The drive holds only the registers it is given and its own, as a real
    // drive's map has gaps (drivesim::Options::sparseMap).
    bool sparseMap = false;
};

// The register value of a factory text: its decimal number scaled by the
// decimals it is written with (negative values in two's complement); false
// for a text that is no such number.
bool FactoryWord(const std::string& text, uint16_t& value);
// Puts the factory values of the family's shipped definition file into the
// drive's registers (GG x 256 + NN); returns the codes whose text was no number.
std::vector<std::string> FillFactoryGroups(drivesim::DriveSim& sim, int family);

// Entries of groups 00 to 13 of each family, as the definition files hold them.
std::vector<ParamGroup> EmptyTable(int family);

class R640Drive {
public:
    explicit R640Drive(const R640Setup& setup = {});
    ~R640Drive();

    // The request frames since the last ClearLog, as hex texts.
    std::vector<std::string> Frames() const;
    void ClearLog() { sim.ClearLog(); }
    // Lets the link time one read of `count` registers from `reg` as
    // promptly answered, then clears the log (support/prompt_reply.h): a
    // test that counts the frames a write of one register costs calls this
    // first, with the read its command makes first (so that the command's
    // closing read keeps its shape).
    void KnowThePromptDrive(uint16_t reg, uint16_t count = 1);
    // The test makes the drive stay silent: each exchange that times out
    // waits only briefly.
    void ExpectTimeouts() { transport.SetReplyTimeout(kSilentDriveTimeoutMs); }
    // The test keeps replies back only with faults it injects into the
    // drive: a reply a fault withholds is waited for briefly, every other
    // patiently, so that a busy machine never fails the test on the replies
    // before the fault.
    void ExpectTimeoutsOnlyAtFaults() { WaitBrieflyOnlyForFaults(sim, transport); }
    std::vector<std::string> ReadValues(int group) const;
    // The set values of a group as a write takes them.
    GroupValues SetValues(int group) const;
    void SetTexts(int group, const std::vector<std::string>& texts);

    drivesim::DriveSim sim;
    PacedSendCounter transport;
    LinkFields fields;
    std::vector<ParamGroup> table;
    DriveSession session{transport, fields};
    CParamTransfer transfer{session};
};
