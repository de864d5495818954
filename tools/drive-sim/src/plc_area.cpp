/*
 * Writes the factory contents of the function-block records and runs the program lock. Apply looks
 * at a request before it reaches the map and either refuses it with an exception code or updates
 * the lock.
 */
#include "plc_area.h"

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

namespace {

// Writes the same words at the start of each of `count` records that lie `stride` registers apart.
// Registers between the words and the next record keep their value: stride 4 with three words from
// 0xA228 fills 0xA228 to 0xA22A, then goes on at 0xA22C.
void Put(modbus_mapping_t& map, uint16_t first, int stride, int count,
         std::initializer_list<uint16_t> words) {
    for (int n = 0; n < count; ++n) {
        uint16_t reg = static_cast<uint16_t>(first + stride * n);
        for (uint16_t word : words) map.tab_registers[reg++] = word;
    }
}

}  // namespace

void FillPlcFactory(modbus_mapping_t& map) {
    // Timers mode 1 at 0.1 s, counters mode 1, comparators comparing V1 in
    // mode 1, drive-control blocks with 0.1 s ramps, MD blocks 1 x 1 / 1.
    Put(map, 0xA200, 5, 8, {0x1100, 0x0000});
    Put(map, 0xA228, 4, 8, {0x0001, 0x0000, 0x0000});
    Put(map, 0xA248, 3, 8, {0x0131, 0x0000, 0x0000});
    Put(map, 0xA260, 6, 8, {0x0000, 0x0000, 0x0001, 0x0001, 0x0000, 0x0000});
    Put(map, 0xA2A4, 5, 4, {0x0000, 0x0001, 0x0001, 0x0001});
}

std::optional<uint8_t> PlcLock::Apply(std::span<const uint8_t> request, modbus_mapping_t& map) {
    if (request.size() < 6 || request[1] != MODBUS_FC_WRITE_SINGLE_REGISTER) return std::nullopt;
    const uint16_t reg = static_cast<uint16_t>(request[2] << 8 | request[3]);
    const uint16_t value = static_cast<uint16_t>(request[4] << 8 | request[5]);
    // A reference into the map: the lock state belongs to each station, while m_password is shared
    // by all of them.
    uint16_t& locked = map.tab_registers[kRegPlcLockState];
    const uint16_t password = m_password;
    if (reg == kRegPlcPasswordEntry) {
        if (locked == 0) return std::nullopt;
        if (value != password) return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        locked = 0;
    } else if (reg == kRegPlcPassword) {
        if (locked != 0) {
            // A wrong value here leaves the lock shut without an exception, unlike one written to
            // the entry register.
            if (value == password) locked = 0;
        } else {
            m_password = value;
            locked = value != 0 ? 1 : 0;
        }
    }
    return std::nullopt;
}

}  // namespace drivesim::detail
