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

using namespace r640;

struct R640Setup {
    int modelCode = 1205;
    float firmware = 1.5f;
    bool pty = false;
    std::vector<uint8_t> stations{1};
};

// Entries of groups 00 to 13 of each family, as the definition files hold them.
std::vector<ParamGroup> EmptyTable(int family);

class R640Drive {
public:
    explicit R640Drive(const R640Setup& setup = {});
    ~R640Drive();

    // The request frames since the last ClearLog, as hex texts.
    std::vector<std::string> Frames() const;
    void ClearLog() { sim.ClearLog(); }
    std::vector<std::string> ReadValues(int group) const;
    // The set values of a group as a write takes them.
    GroupValues SetValues(int group) const;
    void SetTexts(int group, const std::vector<std::string>& texts);

    drivesim::DriveSim sim;
    CTransportHolder transport;
    LinkFields fields;
    std::vector<ParamGroup> table;
    DriveSession session{transport, fields};
    CParamTransfer transfer{session};
};
