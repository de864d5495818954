/*
 * Keeps the two password locks of each station and mirrors their state into the station's
 * registers. Init and LockAll set the locks, RefusesWrite is asked before a write is applied, and
 * AfterRequest looks at the same request afterwards for password words. The Station records
 * decide; Show overwrites the lock registers from them. Nothing here takes a mutex, so the owner
 * must serialise the calls.
 */
#include "password_locks.h"

#include "rtu_frame.h"

namespace drivesim::detail {

namespace {

constexpr uint16_t kRegLock = 0x0D07;
constexpr uint16_t kRegLadderPassword = 0xAA01;
constexpr uint16_t kRegLadderLock = 0xAA03;
constexpr uint8_t kFnWriteOne = 0x06;
constexpr uint8_t kFnWriteMany = 0x10;
// Parameter GG-NN is register GG x 256 + NN; the last group is 24.
constexpr uint32_t kLastParameterRegister = 0x18FF;
// 23-10, the ladder program's password word, is a password too.
constexpr uint32_t kRegLadderFramesWord = 0x170A;

}  // namespace

void PasswordLocks::Init(uint8_t station, uint16_t* registers) {
    Station& s = m_stations[station];
    s.parameterPassword = m_parameterPassword;
    s.ladderPassword = m_ladderPassword;
    LockAll(station, registers);
}

void PasswordLocks::LockAll(uint8_t station, uint16_t* registers) {
    Station& s = m_stations[station];
    s.parametersLocked = s.parameterPassword != 0;
    s.ladderLocked = s.ladderPassword != 0;
    // Forgets a half-finished password change, so the two equal writes cannot straddle a relock.
    s.lastParameterWrite.reset();
    Show(s, registers);
}

bool PasswordLocks::RefusesWrite(uint8_t station, uint32_t first, uint32_t count) const {
    const auto found = m_stations.find(station);
    if (found == m_stations.end() || !found->second.parametersLocked) return false;
    // One refused register refuses the whole block: while locked, 1 register from 0x0D07 passes,
    // but 2 also cover 0x0D08 and are refused. A block that starts at 0x1900 or above never enters
    // the loop.
    for (uint32_t reg = first; reg < first + count && reg <= kLastParameterRegister; ++reg) {
        if (reg != kRegLock && reg != kRegLadderFramesWord) return true;
    }
    return false;
}

void PasswordLocks::AfterRequest(uint8_t station, std::span<const uint8_t> request, uint16_t* registers) {
    if (request.size() < 6) return;
    const uint8_t function = request[1];
    const uint16_t first = WordAt(request, 2);
    Station& s = m_stations[station];
    bool touched = false;
    auto apply = [&](uint16_t reg, uint16_t value) {
        if (reg == kRegLock) WriteParameterWord(s, value);
        if (reg == kRegLadderPassword) WriteLadderWord(s, value);
        touched = touched || reg == kRegLock || reg == kRegLadderPassword;
    };
    if (function == kFnWriteOne) {
        apply(first, WordAt(request, 4));
    } else if (function == kFnWriteMany && request.size() >= 7) {
        const uint16_t count = WordAt(request, 4);
        // The data starts at byte 7, after the byte count. The size check needs both bytes of a
        // word to be present, whatever count the request claims.
        for (uint16_t i = 0; i < count && 7u + 2u * i + 1 < request.size(); ++i)
            apply(static_cast<uint16_t>(first + i), WordAt(request, 7u + 2u * i));
    }
    // Registers a test set by hand stay as they are until a password register is written.
    if (touched) Show(s, registers);
}

void PasswordLocks::WriteParameterWord(Station& s, uint16_t value) {
    if (s.parametersLocked) {
        s.parametersLocked = value != s.parameterPassword;
        // The unlocking write must not count as the first of the two writes that set a new
        // password.
        s.lastParameterWrite.reset();
        return;
    }
    // An empty optional equals no value, so a first write never matches. Writing 5, 5 sets 5;
    // writing 5, 7, 5 sets nothing yet.
    if (s.lastParameterWrite == value) {
        s.parameterPassword = value;
        s.lastParameterWrite.reset();
        return;
    }
    s.lastParameterWrite = value;
}

void PasswordLocks::WriteLadderWord(Station& s, uint16_t value) {
    if (s.ladderLocked) {
        s.ladderLocked = value != s.ladderPassword;
        return;
    }
    s.ladderPassword = value;
    s.ladderLocked = value != 0;
}

void PasswordLocks::Show(const Station& s, uint16_t* registers) {
    registers[kRegLock] = s.parameterPassword == 0 ? 0 : s.parametersLocked ? 2 : 1;
    registers[kRegLadderLock] = s.ladderLocked ? 1 : 0;
    // The applied write has already stored the password in this register, so it is wiped here.
    registers[kRegLadderPassword] = 0;
}

}  // namespace drivesim::detail
