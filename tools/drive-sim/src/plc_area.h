// The Q730's PLC registers: the factory records of the ladder program's
// function blocks, and the program lock (0xAA01 sets or checks the password,
// 0xAA02 enters it before a transfer, 0xAA03 reads whether it is locked).
#pragma once

#include <modbus/modbus.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

namespace drivesim::detail {

// What a drive holds in its function-block records from the factory.
void FillPlcFactory(modbus_mapping_t& map);

class PlcLock {
public:
    // A non-zero password locks every station's program; 0 unlocks it.
    void SetPassword(uint16_t password) { m_password = password; }
    uint16_t Password() const { return m_password; }
    // Acts on a request to the lock registers before it is applied; the
    // exception code that refuses it (a wrong password entered), if any.
    std::optional<uint8_t> Apply(std::span<const uint8_t> request, modbus_mapping_t& map);

private:
    std::atomic<uint16_t> m_password{0};
};

}  // namespace drivesim::detail
