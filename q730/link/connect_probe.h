// The drive check of the Connect command: every station of a newly opened
// link is asked for its firmware word, its drive model code and its series
// code before the program counts as connected.
#pragma once

#include <vector>

#include "shared/link/station_list.h"

namespace q730 {

class DriveSession;

// For each station in order: register 0x0D01 (its word appended to
// `versionWords`), 0x0D00 (a code other than the project's model code asks
// whether to go on), 0x252F (the series code: a Q730 drive's high byte is
// 0x04; 0x0400 and 0x0420 set the project's model variant flag). True when
// every station passed. Otherwise the link is closed and the program is not
// connected: a failed read shows 61593, a drive of another series 61613; a
// No to the model question closes it without a message.
bool ProbeStations(DriveSession& session, const StationList& stations, std::vector<int>& versionWords);

}  // namespace q730
