// What a drive whose map has gaps refused: the requests it answered with an
// illegal address (exception 2, the R640's 0x52), each as "request -> reply".
#pragma once

#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "frame_text.h"

// Each refusal in the drive's write log, with the last request the drive had
// read before it went out.
inline std::vector<std::string> AddressRefusals(const drivesim::DriveSim& sim) {
    const std::vector<drivesim::LoggedRequest> requests = sim.RequestLog();
    std::vector<std::string> refusals;
    for (const drivesim::LineWrite& write : sim.WriteLog()) {
        const auto& bytes = write.bytes;
        if (bytes.size() != 5 || (bytes[1] & 0x80) == 0 || (bytes[2] != 0x02 && bytes[2] != 0x52)) continue;
        std::string request = "?";
        for (const drivesim::LoggedRequest& logged : requests)
            if (logged.received <= write.at) request = FrameText(logged.bytes);
        refusals.push_back(request + " -> " + FrameText(bytes));
    }
    return refusals;
}
