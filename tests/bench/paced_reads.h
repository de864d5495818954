// A Q730 project and an R640 project, each linked to a simulated drive that
// plays a serial line of a given speed over a pseudo terminal (each reply byte
// sent at the line's speed; the link keeps the line's timing), and the read
// each program makes of the whole drive.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "drivesim/drive_sim.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "r640/link/read_all.h"
#include "r640_bench_link.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "support/drive_sim_loader.h"

inline constexpr auto kPacedTurnaround = std::chrono::microseconds(500);

class QuietUi : public HeadlessUiServices {
public:
    void ShowMessage(const std::string&, MessageKind) override { ++messages; }
    int messages = 0;
};

// The link to a paced drive over a pseudo terminal, timed as a serial line.
inline bool OpenPaced(drivesim::DriveSim& sim, CTransportHolder& transport, uint32_t baud) {
    transport.SetLineTiming(LineTiming::Always);
    const std::string path = sim.StartPty();
    return transport.InitComm(path.c_str(), baud, 8, 0, 1.0f, 2048, 2048) != 0;
}

struct Q730Paced {
    explicit Q730Paced(bool silent, uint32_t baud = 19200)
        : sim({.lineBaud = baud, .lineTurnaround = kPacedTurnaround}) {
        static const bool loaded = [] {
            SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
            return LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin");
        }();
        InstallUiServices(&ui);
        document = std::make_unique<q730::CQ730Doc>(state.frame);
        session.SetDocument(document.get());
        state.firmware = 1.51f;
        LoadDriveSim(sim, *document, {1, 1510, 0x0400}, 0);
        if (silent) sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        linked = loaded && OpenPaced(sim, transport, baud);
        state.connected = true;
        state.station = 1;
    }
    ~Q730Paced() {
        transport.Close();
        sim.Stop();
        InstallUiServices(nullptr);
    }

    // The Q730 read-all.
    bool Read() { return q730::ReadFromDrive(session, transfer, {.station = 1}); }

    drivesim::DriveSim sim;
    CTransportHolder transport;
    q730::DriveState state;
    std::unique_ptr<q730::CQ730Doc> document;
    q730::DriveSession session{transport, state};
    q730::CParamTransfer transfer{session};
    QuietUi ui;
    bool linked = false;
};

// The R640 project and drive of the R640 transfer benchmark, on a paced line.
struct R640Paced : R640BenchLink {
    explicit R640Paced(uint32_t baud = 19200)
        : R640BenchLink(true, 17826997, "M7-6300-E2P5", baud, kPacedTurnaround) {
        session.SetFirmware(1.5f);
        session.SetReadTarget(&document->Groups());
        sim->SetRegister(0x0201, 1000);
    }

    // The group read of an R640 Read.
    bool Read() { return r640::ReadAllGroups(transfer, session, document->Groups(), 1); }
};
