// The start of the live windows' tests: a project of model 33 linked over TCP
// on 127.0.0.1 (or a pseudo terminal playing a line) to a simulated drive of
// that model answering as station 1, its keypad frequency limits set.
#pragma once

#include <cstdint>
#include <string>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "support/drive_sim_loader.h"
#include "support/gui/user_input.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"

// False when the link did not open. With `lineBaud`, over the drive's pseudo
// terminal, which plays a line of that speed (the drive made so), the link
// keeping that line's timing.
inline bool LinkToSimulatedDrive(GuiSession& s, drivesim::DriveSim& sim, uint32_t lineBaud = 0) {
    LoadDriveSim(sim, s.Frame().Document()->Core(), DriveIdentity{33, 1440, 0x0400}, 0);
    sim.SetRegisters(0x000C, {1000, 10});
    CTransportHolder& transport = s.App().Transport();
    transport.SetReplyTimeout(kReplyPatienceMs);
    std::string port = "TCPIP";
    if (lineBaud != 0) {
        transport.SetLineTiming(LineTiming::Always);
        port = sim.StartPty();
    } else {
        transport.m_remoteAddress = Loopback(sim.StartTcp());
    }
    if (!transport.InitComm(port.c_str(), lineBaud != 0 ? lineBaud : 9600, 8, 0, 1.0f, 2048, 2048))
        return false;
    s.Frame().Drive().connected = true;
    s.Frame().Shell().stations = {1};
    return true;
}

// The program started with a project of model 33, shown and ready for the
// user, and linked to the simulated drive (as LinkToSimulatedDrive) with
// station 1 chosen. False when any of it failed.
inline bool StartLinkedToSimulatedDrive(GuiSession& s, drivesim::DriveSim& sim, uint32_t lineBaud = 0) {
    if (!s.StartWithProject(33) || !user_input::WaitUntilReady(s.Frame()) ||
        !LinkToSimulatedDrive(s, sim, lineBaud))
        return false;
    s.Frame().Drive().station = 1;
    return true;
}
