#include "monitor_test_support.h"

#include <mutex>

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
