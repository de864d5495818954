// Connect's link procedure: every station of the link answers its series
// code, drive code, run source and firmware version before the program is
// online. A failure shows its message, closes the port and leaves the fields
// unlinked; the caller then destroys the transport.
#pragma once

#include "r640/link/drive_session.h"

class CTransportHolder;

namespace r640 {

// Reads one identity register (series code, drive code) and shows why when it
// cannot: the transport's failure or the drive's exception text.
bool ReadShown(DriveSession& session, int station, uint16_t reg, int& value);
// As ReadShown, but the text of a failure is left as the fields' last error
// for the caller's one message.
bool ReadLeavingError(DriveSession& session, int station, uint16_t reg, int& value);

// Runs over an open transport for fields.m_stations in order. True when every
// station answered: the fields are linked, with each station's firmware word
// and model code, and the last drive's model.
bool LinkStations(DriveSession& session, CTransportHolder& transport);

}  // namespace r640
