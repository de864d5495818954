// The passwords of a simulated Q730 drive: the parameter password behind
// register 0x0D07 and the ladder program's behind 0xAA01 / 0xAA03.
//
// Parameter password (0x0D07 reads 0 without a password, 2 while locked, 1
// once unlocked):
//   - locked: writing the password unlocks; any other value leaves it locked;
//   - unlocked or without a password: a value written twice in a row (no
//     other write to 0x0D07 between) becomes the password, 0 removes it; the
//     drive stays unlocked until it is locked again (LockAll, a power cycle);
//   - while locked the drive refuses writes to its parameters (registers of
//     groups 00 to 24, 0x0000-0x18FF) but the password words 0x0D07 and
//     0x170A (23-10); control, status and PLC registers stay writable.
// Ladder program password (0xAA03 reads 1 while locked, else 0):
//   - locked: writing the password to 0xAA01 unlocks; any other value leaves it;
//   - unlocked: a value written to 0xAA01 becomes the password and locks the
//     program, 0 removes the password and leaves it unlocked.
// 0xAA01 always reads 0: a password cannot be read back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace drivesim::detail {

class PasswordLocks {
public:
    PasswordLocks(uint16_t parameterPassword, uint16_t ladderPassword)
        : m_parameterPassword(parameterPassword), m_ladderPassword(ladderPassword) {}

    // The lock registers of a new station's map, locked when a password is set.
    void Init(uint8_t station, uint16_t* registers);
    // Whether the station refuses a write of `count` registers from `first`:
    // it names a parameter while the parameter password is in force.
    bool RefusesWrite(uint8_t station, uint32_t first, uint32_t count) const;
    // After a request was applied to a station's map: a write of 0x0D07 or
    // 0xAA01 (function 0x06 or 0x10) acts on the locks.
    void AfterRequest(uint8_t station, std::span<const uint8_t> request, uint16_t* registers);
    // Locks every password that is set (the drive powered up again).
    void LockAll(uint8_t station, uint16_t* registers);

private:
    struct Station {
        uint16_t parameterPassword = 0;
        bool parametersLocked = false;
        std::optional<uint16_t> lastParameterWrite;
        uint16_t ladderPassword = 0;
        bool ladderLocked = false;
    };
    void WriteParameterWord(Station& s, uint16_t value);
    void WriteLadderWord(Station& s, uint16_t value);
    static void Show(const Station& s, uint16_t* registers);

    uint16_t m_parameterPassword;
    uint16_t m_ladderPassword;
    std::map<uint8_t, Station> m_stations;
};

}  // namespace drivesim::detail
