/*
 * Loads the parameter table's register values into the simulated drive first, then the identity
 * and control mode, and returns the codes that could not be converted.
 */
#include "support/drive_sim_loader.h"

std::vector<std::string> LoadDriveSim(drivesim::DriveSim& sim, const CQ730Doc& document,
                                      const DriveIdentity& identity, int controlMode) {
    std::vector<std::string> unconverted;
    for (const auto& [address, value] : drivesim::Q730ParameterRegisters(document, &unconverted))
        sim.SetRegister(address, value);
    sim.SetRegister(drivesim::kRegModelCode, identity.modelCode);
    sim.SetRegister(drivesim::kRegFirmware, identity.firmwareWord);
    sim.SetRegister(drivesim::kRegSeriesCode, identity.seriesCode);
    // Comes after the table because 0x0000 is also the register of parameter 00-00.
    sim.SetRegister(0x0000, static_cast<uint16_t>(controlMode));
    return unconverted;
}
