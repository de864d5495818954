/*
 * Plays the running side of a simulated drive directly in its register map: written commands
 * become status, fault and frequency readings, and the output frequency ramps over time.
 * AfterWrite decodes a write request and updates the registers that mirror it, while Advance moves
 * the output towards its target by the time elapsed since the last step. They share a last-step
 * time per station, which the first control word creates, so until then Advance leaves that
 * station's output alone. Registers are indexed by their full address, so the map has to start at
 * address 0.
 */
#include "drive_control.h"

#include <algorithm>

namespace drivesim::detail {

namespace {

constexpr uint16_t kControlWord = 0x2501;
constexpr uint16_t kFrequencyCommand = 0x2502;
constexpr uint16_t kDigitalOutputs = 0x2507;
constexpr uint16_t kStatusWord = 0x2520;
constexpr uint16_t kFaultCode = 0x2521;
constexpr uint16_t kInputTerminals = 0x2522;
constexpr uint16_t kSetFrequency = 0x2523;
constexpr uint16_t kOutputFrequency = 0x2524;
constexpr uint16_t kOutputState = 0x2529;

// Bits 0 and 1 of the R640 status word: a jog runs the drive in its direction.
uint16_t R640RunBits(uint16_t word) {
    const bool jogForward = (word & 0x0010u) != 0;
    const bool jogReverse = (word & 0x0020u) != 0;
    const bool running = (word & 0x0001u) != 0 || jogForward || jogReverse;
    // A forward jog overrides the reverse bit, and a reverse jog overrides both: 0x0012 gives
    // 0x0001, 0x0030 gives 0x0003.
    const bool reverse = jogReverse || (!jogForward && (word & 0x0002u) != 0);
    return static_cast<uint16_t>((running ? 0x0001u : 0u) | (reverse ? 0x0002u : 0u));
}

void ApplyR640ControlWord(uint16_t word, modbus_mapping_t& map) {
    uint16_t* regs = map.tab_registers;
    uint16_t status = static_cast<uint16_t>((regs[kStatusWord] & ~0x0003u) | R640RunBits(word));
    if (word & 0x0004u) {
        regs[kFaultCode] = DriveControl::kTripCode;
        status |= 0x0008u;
    }
    // Tested after the trip bit, so a word with both (0x000C) ends with no fault.
    if (word & 0x0008u) {
        regs[kFaultCode] = 0;
        status &= static_cast<uint16_t>(~0x0008u);
    }
    regs[kStatusWord] = status;
}

void ApplyControlWord(uint16_t word, modbus_mapping_t& map) {
    uint16_t* regs = map.tab_registers;
    regs[kStatusWord] = static_cast<uint16_t>((regs[kStatusWord] & ~0x0003u) | (word & 0x0003u));
    // Bits 6 to 13 of the word become bits 0 to 7 here, so 0x0040 reads as 0x0001; each control
    // word replaces the whole register.
    regs[kInputTerminals] = static_cast<uint16_t>((word >> 6) & 0x00FFu);
    if (word & 0x0004u) {
        regs[kFaultCode] = DriveControl::kTripCode;
    }
    if (word & 0x0008u) {
        regs[kFaultCode] = 0;
    }
}

// The registers a function 0x06 or 0x10 request wrote, with their values.
template <typename Visit>
void ForEachWritten(std::span<const uint8_t> request, Visit visit) {
    if (request.size() < 6) return;
    const uint16_t first = static_cast<uint16_t>(request[2] << 8 | request[3]);
    if (request[1] == MODBUS_FC_WRITE_SINGLE_REGISTER) {
        visit(first, static_cast<uint16_t>(request[4] << 8 | request[5]));
        return;
    }
    if (request[1] != MODBUS_FC_WRITE_MULTIPLE_REGISTERS || request.size() < 7) return;
    // Bounded by the bytes present, so a count field larger than the frame cannot read past its
    // end.
    const size_t count = std::min<size_t>(request[4] << 8 | request[5], (request.size() - 7) / 2);
    for (size_t n = 0; n < count; ++n) {
        const size_t at = 7 + 2 * n;
        visit(static_cast<uint16_t>(first + n), static_cast<uint16_t>(request[at] << 8 | request[at + 1]));
    }
}

}  // namespace

void DriveControl::Advance(uint8_t station, modbus_mapping_t& map, Clock::time_point now) {
    const auto it = m_lastStep.find(station);
    if (it == m_lastStep.end()) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - it->second);
    const int64_t step = elapsed.count() * kRampPerSecond / 1000;
    if (step == 0) return;  // keep the remainder for the next request
    it->second = now;
    uint16_t* regs = map.tab_registers;
    // With the run bit clear the target is 0, so a stopped drive ramps down instead of dropping at
    // once.
    const int target = (regs[kStatusWord] & 0x0001u) ? regs[kSetFrequency] : 0;
    const int output = regs[kOutputFrequency];
    const int moved =
        output < target ? std::min<int64_t>(output + step, target) : std::max<int64_t>(output - step, target);
    regs[kOutputFrequency] = static_cast<uint16_t>(moved);
}

void DriveControl::AfterWrite(uint8_t station, std::span<const uint8_t> request, modbus_mapping_t& map,
                              Clock::time_point now) {
    ForEachWritten(request, [&](uint16_t reg, uint16_t value) {
        if (reg == kControlWord) {
            if (m_series == DriveSeries::R640) {
                ApplyR640ControlWord(value, map);
            } else {
                ApplyControlWord(value, map);
            }
            // Keeps an existing time, so repeated control words do not restart a ramp under way.
            m_lastStep.try_emplace(station, now);
        } else if (reg == kFrequencyCommand) {
            map.tab_registers[kSetFrequency] = value;
        } else if (reg == kDigitalOutputs) {
            map.tab_registers[kOutputState] = static_cast<uint16_t>(value & 0x0007u);
        }
    });
}

}  // namespace drivesim::detail
