// Fills a simulated Q730 drive from a project's parameter table: every
// parameter of the table at its register (GG x 256 + NN) with its factory
// value, the identity registers of a model and firmware, and the control mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "drivesim/factory_image.h"

namespace q730 {
class CQ730Doc;
}  // namespace q730
using q730::CQ730Doc;

struct DriveIdentity {
    uint16_t modelCode = 1;        // 0x0D00
    uint16_t firmwareWord = 1440;  // 0x0D01
    uint16_t seriesCode = 0x0400;  // 0x252F: 0x0400 variant 0, 0x0420 variant 1
};

// The register of one factory text (drivesim::Q730FactoryRegisterValue).
inline bool FactoryRegisterValue(int group, int position, const std::string& text, uint16_t& value) {
    return drivesim::Q730FactoryRegisterValue(group, position, text, value);
}

// Returns the codes of the parameters whose factory text had no register form.
std::vector<std::string> LoadDriveSim(drivesim::DriveSim& sim, const CQ730Doc& document,
                                      const DriveIdentity& identity, int controlMode);
