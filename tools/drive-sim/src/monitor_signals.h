// The registers that follow a signal: before a read reply is built, every
// signal register that the read covers gets its next value.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

class MonitorSignals {
public:
    void Set(const MonitorSignal& signal);
    void Clear();
    // For a function 0x03 request: the next value of each signal register it
    // reads, stored through `store`.
    template <class Store>
    void BeforeRead(std::span<const uint8_t> request, Store store) {
        if (request.size() < 6 || request[1] != 0x03) return;
        const uint32_t first = uint32_t(request[2]) << 8 | request[3];
        const uint32_t count = uint32_t(request[4]) << 8 | request[5];
        const std::lock_guard lock(m_mutex);
        for (auto& [address, entry] : m_signals) {
            if (address >= first && address < first + count) store(address, Next(entry));
        }
    }

private:
    struct Entry {
        MonitorSignal signal;
        uint64_t reads = 0;
    };
    static uint16_t Next(Entry& entry);

    std::mutex m_mutex;
    std::map<uint16_t, Entry> m_signals;
};

}  // namespace drivesim::detail
