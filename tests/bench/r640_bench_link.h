// An R640 project linked to the simulated drive over TCP loopback or a
// pseudo terminal, for the R640 benchmarks.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "drivesim/drive_sim.h"
#include "r640/document/r640_doc.h"
#include "r640/link/param_transfer.h"
#include "shared/link/transport_holder.h"
#include "support/loopback.h"

// Values the groups' own checks let through, so that a write sends every group.
inline void MakeR640Writable(r640::CR640Doc& document) {
    auto set = [&document](int group, int entry, const char* text) {
        document.Groups()[static_cast<size_t>(group)].m_entries[static_cast<size_t>(entry)].m_strSet = text;
    };
    set(0, 4, "0");
    set(0, 5, "1");
    set(2, 0, "1.0");
    set(2, 1, "50.0");
    set(10, 0, "0");
    set(10, 1, "1");
}

struct R640BenchLink {
    // With `lineBaud`, the drive plays a line of that speed (with
    // `turnaround`) over the pseudo terminal, and the link keeps its timing.
    R640BenchLink(bool pty, int modelCode, const std::string& model, uint32_t lineBaud = 0,
                  std::chrono::microseconds turnaround = {}) {
        drivesim::Options options;
        options.series = drivesim::DriveSeries::R640;
        options.lineBaud = lineBaud;
        options.lineTurnaround = turnaround;
        sim = std::make_unique<drivesim::DriveSim>(options);
        if (lineBaud != 0) transport.SetLineTiming(LineTiming::Always);
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        project.m_nModelCode = modelCode;
        project.m_strModel = model;
        document = std::make_unique<r640::CR640Doc>(project);
        fields.m_nModelCode = project.m_nModelCode;
        std::string port = "TCPIP";
        if (pty) {
            port = sim->StartPty();
        } else {
            transport.m_remoteAddress = Loopback(sim->StartTcp());
        }
        linked =
            document->Groups().size() == r640::kGroupCount &&
            transport.InitComm(port.c_str(), lineBaud != 0 ? lineBaud : 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }
    ~R640BenchLink() {
        transport.Close();
        sim->Stop();
    }

    std::unique_ptr<drivesim::DriveSim> sim;
    CTransportHolder transport;
    r640::LinkFields fields;
    r640::ProjectValues project;
    std::unique_ptr<r640::CR640Doc> document;
    r640::DriveSession session{transport, fields};
    r640::CParamTransfer transfer{session};
    bool linked = false;
};
