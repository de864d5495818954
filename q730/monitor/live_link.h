// The drive link of one monitoring window or panel: a session of its own on
// the program's one transport (whose mutex serialises the exchanges), with a
// copy of the drive state, so that the window's poller thread never shares the
// last-error text or the 01-02 value with another thread. A link that the
// transport finds gone is closed for the whole program on the user-interface
// thread, through the program's session.
#pragma once

#include <memory>

#include "q730/link/drive_session.h"
#include "q730/monitor/session_port.h"
#include "shared/link/station_list.h"
#include "shared/monitor/live_helpers.h"

namespace q730 {

class LiveLink {
public:
    explicit LiveLink(DriveSession& program);
    LiveLink(const LiveLink&) = delete;
    LiveLink& operator=(const LiveLink&) = delete;

    SessionRegisterPort& Port() { return m_port; }
    DriveSession& Session() { return m_session; }
    DriveSession& Program() { return m_program; }
    // The 01-02 value this link read last (its own copy).
    int P0102() const { return m_state.p0102; }

private:
    DriveSession& m_program;
    DriveState m_state;
    DriveSession m_session;
    SessionRegisterPort m_port{m_session};
};

}  // namespace q730
