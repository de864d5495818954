// The holding registers of every station the simulated drive serves, one
// libmodbus map per station covering the whole address range 0x0000-0xFFFF;
// a sparse map refuses the addresses it does not hold.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivesim/drive_sim.h"
#include "password_locks.h"

struct _modbus_mapping_t;

namespace drivesim::detail {

class RegisterBank {
public:
    // Receives the station's map and the exception code with which the
    // station refuses the request's write (0: none): a read-only register
    // (illegal data address), a parameter while its password is in force
    // (kLockedException). Runs under the bank's lock.
    using MapAction = std::function<void(_modbus_mapping_t& map, uint8_t refusal)>;

    explicit RegisterBank(const Options& options);
    ~RegisterBank();
    RegisterBank(const RegisterBank&) = delete;
    RegisterBank& operator=(const RegisterBank&) = delete;

    bool Serves(uint8_t station) const;
    std::vector<uint8_t> Stations() const;

    // Throw std::out_of_range for a station that is not served, or for values
    // that run past the last address.
    void Set(uint16_t first, std::span<const uint16_t> values, std::optional<uint8_t> station);
    uint16_t Get(uint16_t address, uint8_t station) const;
    void SetReadOnly(uint16_t address, bool readOnly);

    // Runs the action on the station's map; a write that was not refused then
    // acts on the password locks.
    void Apply(uint8_t station, std::span<const uint8_t> request, const MapAction& action);
    // Locks every password that is set, on every station.
    void LockPasswords();

private:
    struct MapDeleter {
        void operator()(_modbus_mapping_t* map) const;
    };
    using MapPtr = std::unique_ptr<_modbus_mapping_t, MapDeleter>;

    _modbus_mapping_t& MapOf(uint8_t station) const;
    uint8_t RefusalOf(uint8_t station, std::span<const uint8_t> request) const;
    bool RangeHasReadOnly(uint32_t first, uint32_t count) const;
    bool RangeHasGap(uint32_t first, uint32_t count) const;

    mutable std::mutex m_mutex;
    std::map<uint8_t, MapPtr> m_maps;
    std::vector<bool> m_readOnly;
    std::vector<bool> m_held;  // a sparse map's registers; empty: every address is one
    std::optional<PasswordLocks> m_locks;
};

}  // namespace drivesim::detail
