// What a drive does with its communication control registers: the control
// word 0x2501 runs, reverses, trips and resets it and forces its input
// terminals; 0x2502 is its frequency command, which the output frequency
// follows on a ramp while it runs; 0x2507 drives its digital outputs. The
// status registers 0x2520 to 0x2529 show the outcome. The control word itself
// stays as written.
//
// An R640 drive reads the word its own way: bits 4 and 5 jog it forward and
// reverse, a trip also sets the fault bit 3 of its status word and a reset
// clears it, and its input terminals are not forced (0x2522 holds what a test
// set).
#pragma once

#include <modbus/modbus.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <span>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

class DriveControl {
public:
    using Clock = std::chrono::steady_clock;

    // Hundredths of a hertz the output frequency moves per second.
    static constexpr int kRampPerSecond = 20000;
    // The fault code a trip through the control word leaves (external fault).
    static constexpr uint16_t kTripCode = 14;

    // Moves the station's output frequency on its ramp up to `now`: towards
    // the frequency command while it runs, towards 0 when stopped. Called
    // before every request the station answers, so a read sees the ramp. A
    // station whose control word was never written keeps whatever a test set.
    explicit DriveControl(DriveSeries series = DriveSeries::Q730) : m_series(series) {}

    void Advance(uint8_t station, modbus_mapping_t& map, Clock::time_point now);
    // Acts on a write the station has just applied to its map.
    void AfterWrite(uint8_t station, std::span<const uint8_t> request, modbus_mapping_t& map,
                    Clock::time_point now);

private:
    DriveSeries m_series;
    // Stations under control through the control word, with their last ramp step.
    std::map<uint8_t, Clock::time_point> m_lastStep;
};

}  // namespace drivesim::detail
