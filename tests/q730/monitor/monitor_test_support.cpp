/*
 * Builds a linked simulated drive whose request log starts out empty, so that a test's frame
 * checks see only its own requests.
 */
#include "monitor_test_support.h"

#include <mutex>
#include <span>

#include "portwire/framing.h"
#include "shared/base/string_table.h"
#include "support/prompt_reply.h"

namespace {

void LoadMonitorStrings() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        if (!LoadStringTable(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/strings-monitor.txt", &error)) {
            // A failed load is recorded without throwing, so call_once counts it as done and later
            // drives don't try again.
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
    EXPECT_TRUE(TimeAPromptReply([&] {
        uint16_t word = 0;
        return port.Read(link.state.station, reg, std::span(&word, 1)).Ok(kFnReadRegisters);
    }));
    link.ClearLog();
}
