/*
 * Owns one register map per station and decides whether a station may carry out a request. The
 * constructor builds the maps and two address tables, read-only and held, which all stations
 * share. Apply works out a refusal code, hands it with the map to the caller's action, and then
 * lets the password locks look at a request that was not refused. After construction the public
 * methods take m_mutex; the private helpers expect it to be held already, because it is not
 * recursive.
 */
#include "register_bank.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "plc_area.h"
#include "rtu_frame.h"

namespace drivesim::detail {

namespace {

// One more than a uint16_t can hold, so ranges are computed in 32 bits and their ends do not wrap
// to 0.
constexpr uint32_t kRegisterCount = 0x10000;

// Highest station number a Modbus slave can have (248-255 are reserved).
constexpr uint8_t kMaxStation = 247;

void FillIdentity(modbus_mapping_t& map, const Options& options) {
    // The factory records go in first, so the identity words below win wherever both name a
    // register.
    if (options.series == DriveSeries::Q730) FillPlcFactory(map);
    map.tab_registers[kRegModelCode] = options.modelCode;
    map.tab_registers[kRegFirmware] = options.firmwareWord;
    map.tab_registers[kRegSeriesCode] = options.seriesCode;
    map.tab_registers[kRegLockState] = 0;
    map.tab_registers[kRegRunStatus] = 0;
}

// A drive's own registers, held by a sparse map whatever it is given:
// identity, lock state and series code, the communication control registers
// (control word, frequency command, AO1, AO2, digital outputs, the display
// value pair), the status and running values, the running values of the
// monitor parameters, and the PLC's ladder image, live state, run and
// download flags and program lock.
constexpr std::pair<uint16_t, uint16_t> kOwnRegisters[] = {
    {kRegModelCode, kRegFirmware}, {kRegLockState, kRegLockState}, {kRegControlWord, kRegFrequencyCommand},
    {0x2505, 0x2507},              {0x2510, 0x2511},               {kRegRunStatus, 0x252D},
    {kRegSeriesCode, kRegSeriesCode}, {0x0C13, 0x0C1D},            {0x0C24, 0x0C29},
    {kRegPlcImage, 0xA2FF},        {0xA401, 0xA407},               {kRegPlcRun, kRegPlcDownload},
    {kRegPlcPassword, kRegPlcLockState},
};

// The registers a read request names (first, count): its own, or the read
// part of a write-and-read.
std::optional<std::pair<uint32_t, uint32_t>> ReadRange(std::span<const uint8_t> request) {
    // Six bytes reach to the end of the address and count words, at bytes 2 to 5.
    if (request.size() < 6) return std::nullopt;
    switch (request[1]) {
        case MODBUS_FC_READ_HOLDING_REGISTERS:
        case MODBUS_FC_READ_INPUT_REGISTERS:
        case MODBUS_FC_WRITE_AND_READ_REGISTERS:
            return std::pair{WordAt(request, 2), WordAt(request, 4)};
        default:
            return std::nullopt;
    }
}

}  // namespace

void RegisterBank::MapDeleter::operator()(modbus_mapping_t* map) const {
    modbus_mapping_free(map);
}

// Stations 0 and repeated stations are skipped; one above 247 makes the construction fail. Lock
// handling exists only when the options ask for it, and m_locks stays empty otherwise.
RegisterBank::RegisterBank(const Options& options) : m_readOnly(kRegisterCount, false) {
    if (options.passwords) m_locks.emplace(options.parameterPassword, options.ladderPassword);
    for (uint8_t station : options.stations) {
        if (station == 0) {
            continue;  // the broadcast address: applied everywhere, never a map of its own
        }
        if (station > kMaxStation) {
            throw std::invalid_argument("drive-sim: station " + std::to_string(station) +
                                        " cannot be served (1..247)");
        }
        if (m_maps.count(station) != 0) {
            continue;
        }
        // The third argument is the number of holding registers; the map has no coils, discrete
        // inputs or input registers. libmodbus sets the new registers to 0.
        MapPtr map(modbus_mapping_new(0, 0, static_cast<int>(kRegisterCount), 0));
        if (!map) {
            throw std::bad_alloc();
        }
        FillIdentity(*map, options);
        // Comes after the identity, so that nothing written there can cover the lock registers.
        if (m_locks) m_locks->Init(station, map->tab_registers);
        m_maps.emplace(station, std::move(map));
    }
    for (uint16_t address : {kRegModelCode, kRegFirmware, kRegSeriesCode, kRegRunStatus, kRegPlcLockState}) {
        m_readOnly[address] = true;
    }
    if (options.sparseMap) {
        // Filled for a sparse map alone: RangeHasGap takes an empty table to mean that no address
        // is missing.
        m_held.assign(kRegisterCount, false);
        for (const auto& [first, last] : kOwnRegisters)
            std::fill(m_held.begin() + first, m_held.begin() + last + 1, true);
    }
}

RegisterBank::~RegisterBank() = default;

bool RegisterBank::Serves(uint8_t station) const {
    std::lock_guard lock(m_mutex);
    return m_maps.count(station) != 0;
}

std::vector<uint8_t> RegisterBank::Stations() const {
    std::lock_guard lock(m_mutex);
    std::vector<uint8_t> stations;
    // The map is ordered by key, so the stations come out in ascending order.
    for (const auto& entry : m_maps) {
        stations.push_back(entry.first);
    }
    return stations;
}

// The caller must hold m_mutex. The reference stays good after the call, because maps are added in
// the constructor and none is removed before the bank is destroyed.
modbus_mapping_t& RegisterBank::MapOf(uint8_t station) const {
    const auto found = m_maps.find(station);
    if (found == m_maps.end()) {
        throw std::out_of_range("drive-sim: station " + std::to_string(station) + " is not served");
    }
    return *found->second;
}

// Stores values past the read-only marks and the password locks, which bind requests alone.
// Without a station the values go to all of them.
void RegisterBank::Set(uint16_t first, std::span<const uint16_t> values, std::optional<uint8_t> station) {
    // The sum is made in size_t and cannot wrap: at 0xFFFF one value fits, two throw.
    if (first + values.size() > kRegisterCount) {
        throw std::out_of_range("drive-sim: registers run past address 0xFFFF");
    }
    std::lock_guard lock(m_mutex);
    // A sparse map gains the addresses that are set. The table is shared, so they then exist on
    // the other stations too.
    if (!m_held.empty()) std::fill_n(m_held.begin() + first, values.size(), true);
    auto store = [&](modbus_mapping_t& map) {
        std::copy(values.begin(), values.end(), map.tab_registers + first);
    };
    if (station) {
        store(MapOf(*station));
        return;
    }
    for (auto& entry : m_maps) {
        store(*entry.second);
    }
}

// Reads the stored word even where a sparse map would refuse a request; a 16-bit address cannot
// leave the map.
uint16_t RegisterBank::Get(uint16_t address, uint8_t station) const {
    std::lock_guard lock(m_mutex);
    return MapOf(station).tab_registers[address];
}

void RegisterBank::SetReadOnly(uint16_t address, bool readOnly) {
    std::lock_guard lock(m_mutex);
    // The mark holds for this address on all stations.
    m_readOnly[address] = readOnly;
}

// The action runs with m_mutex held, so calling back into the bank from it would deadlock.
void RegisterBank::Apply(uint8_t station, std::span<const uint8_t> request, const MapAction& action) {
    std::lock_guard lock(m_mutex);
    modbus_mapping_t& map = MapOf(station);
    // Judged before the action runs, since the action may change the registers and the locks
    // change after it.
    const uint8_t refusal = RefusalOf(station, request);
    action(map, refusal);
    // Has to follow the action: the locks rewrite their registers over the raw password that the
    // write stored. A refused request must not touch them, or it could unlock or set a password.
    if (m_locks && refusal == 0) m_locks->AfterRequest(station, request, map.tab_registers);
}

void RegisterBank::LockPasswords() {
    std::lock_guard lock(m_mutex);
    if (!m_locks) return;
    for (auto& [station, map] : m_maps) m_locks->LockAll(station, map->tab_registers);
}

bool RegisterBank::RangeHasReadOnly(uint32_t first, uint32_t count) const {
    // A count of 0 finds nothing, and addresses past 0xFFFF are left out instead of being looked
    // up beyond the table.
    for (uint32_t address = first; address < first + count && address < kRegisterCount; ++address) {
        if (m_readOnly[address]) {
            return true;
        }
    }
    return false;
}

// Tells whether the range touches an address that a sparse map does not hold; one such address is
// enough.
bool RegisterBank::RangeHasGap(uint32_t first, uint32_t count) const {
    if (m_held.empty()) return false;
    for (uint32_t address = first; address < first + count && address < kRegisterCount; ++address) {
        if (!m_held[address]) return true;
    }
    return false;
}

namespace {

// The registers a write request names (first, count); none for a request
// that writes nothing. `request` is the whole RTU frame that libmodbus accepted.
std::optional<std::pair<uint32_t, uint32_t>> WrittenRange(std::span<const uint8_t> request) {
    if (request.size() < 6) return std::nullopt;
    switch (request[1]) {
        case MODBUS_FC_WRITE_SINGLE_REGISTER:
        case MODBUS_FC_MASK_WRITE_REGISTER:
            // Bytes 4 and 5 hold a value or a mask here, not a count, so the count is fixed at 1.
            return std::pair{WordAt(request, 2), 1u};
        case MODBUS_FC_WRITE_MULTIPLE_REGISTERS:
            return std::pair{WordAt(request, 2), WordAt(request, 4)};
        case MODBUS_FC_WRITE_AND_READ_REGISTERS:
            // The write address and count follow the read pair, at bytes 6 to 9.
            if (request.size() < 10) return std::nullopt;
            return std::pair{WordAt(request, 6), WordAt(request, 8)};
        default:
            return std::nullopt;
    }
}

}  // namespace

// The first check that fails decides the code. A missing address is reported ahead of a read-only
// one, and the password is considered last, so its code means that the registers exist and are
// otherwise writable. A write-and-read with a gap in its read part is refused as a whole, its
// write included.
uint8_t RegisterBank::RefusalOf(uint8_t station, std::span<const uint8_t> request) const {
    const auto read = ReadRange(request);
    if (read && RangeHasGap(read->first, read->second)) return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    const auto range = WrittenRange(request);
    if (!range) return 0;
    if (RangeHasGap(range->first, range->second)) return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    if (RangeHasReadOnly(range->first, range->second)) return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    if (m_locks && m_locks->RefusesWrite(station, range->first, range->second)) return kLockedException;
    return 0;
}

}  // namespace drivesim::detail
