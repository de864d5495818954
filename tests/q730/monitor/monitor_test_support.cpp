#include "monitor_test_support.h"

#include <chrono>
#include <mutex>
#include <span>

#include "portwire/line_evidence.h"
#include "shared/base/string_table.h"

namespace {

void LoadMonitorStrings() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        if (!LoadStringTable(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/strings-monitor.txt", &error)) {
            ADD_FAILURE() << error;
        }
    });
}

}  // namespace

MonitorDrive::MonitorDrive(const DriveSetup& setup) : link(setup) {
    LoadMonitorStrings();
    link.ClearLog();
}

void MonitorDrive::KnowThePromptDrive(uint16_t reg) {
    using Clock = std::chrono::steady_clock;
    constexpr uint8_t kReadRegisters = 0x03;
    const auto bound = std::chrono::nanoseconds(LineEvidence::kTellableReplyNs);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint16_t word = 0;
        const auto start = Clock::now();
        if (port.Read(link.state.station, reg, std::span(&word, 1)).Ok(kReadRegisters) && Clock::now() - start < bound) {
            link.ClearLog();
            return;
        }
    }
    ADD_FAILURE() << "no read was answered within " << bound.count() / 1'000'000 << " ms in 100 tries";
}
