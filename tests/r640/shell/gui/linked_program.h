// The R640 program started with a new project and linked to the simulated
// drive over TCP on 127.0.0.1, as the tests of its drive commands need it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "r640/shell/command_table.h"
#include "r640/shell/ui/main_frame.h"
#include "r640_session.h"
#include "support/frame_text.h"
#include "support/gui/user_input.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"

class LinkedProgram : public testing::Test {
protected:
    // `served`: the stations the drive answers as; `family`: its model family.
    explicit LinkedProgram(std::vector<uint8_t> served = {1}, int family = 1)
        : sim(drivesim::R640Options(family, std::move(served))) {}
    // A drive of the given options.
    explicit LinkedProgram(drivesim::Options options) : sim(std::move(options)) {}

    // The program linked to `stations`, the drive's request log empty.
    void StartLinked(const StationList& stations = {1}) {
        ASSERT_TRUE(session.Start());
        session.Command(r640::cmd::FileNew);
        CTransportHolder& transport = session.Frame().Transport();
        transport.m_remoteAddress = Loopback(sim.StartTcp());
        transport.SetReplyTimeout(kReplyPatienceMs);
        transport.SetPacedPause(std::chrono::milliseconds(0));
        ASSERT_TRUE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
        session.Frame().Fields().m_stations = stations;
        session.Frame().Fields().m_bLinked = 1;
        sim.ClearLog();
    }
    // Values the drive holds that pass the Write's checks: 00-05 and 00-06
    // differ, 02-00 lies below 02-01, 10-00 and 10-01 differ.
    void HoldValuesWriteChecksPass() {
        sim.SetRegister(0x0005, 0);
        sim.SetRegister(0x0006, 1);
        sim.SetRegister(0x0200, 0);
        sim.SetRegister(0x0201, 600);
        sim.SetRegister(0x0A00, 0);
        sim.SetRegister(0x0A01, 1);
    }
    std::vector<std::string> Frames() const {
        std::vector<std::string> out;
        for (const auto& request : sim.RequestLog()) out.push_back(FrameText(request.bytes));
        return out;
    }
    // The function byte of each request.
    std::vector<std::string> Functions() const {
        std::vector<std::string> out;
        for (const std::string& frame : Frames()) out.push_back(frame.substr(3, 2));
        return out;
    }
    // A modal window the user opens (`open`: a menu chosen, a tool or a row
    // clicked, through the X server); `act` works it once it is on screen and
    // must close it.
    template <class Opened>
    void UserOpens(const std::function<bool()>& open, const std::function<void(Opened&)>& act) {
        bool acted = false;
        session.dialogs.Expect(user_input::ActOnModalOf<Opened>(act, &acted));
        ASSERT_TRUE(open());
        EXPECT_TRUE(user_input::WaitFor([&] { return acted; }, "the window the user opened"));
    }
    std::string& SetValue(int group, int entry) {
        return session.Frame()
            .Document()
            ->Groups()[static_cast<size_t>(group)]
            .m_entries[static_cast<size_t>(entry)]
            .m_strSet;
    }

    drivesim::DriveSim sim;
    R640Session session;
};
