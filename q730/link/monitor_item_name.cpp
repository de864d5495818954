#include "q730/link/monitor_item_name.h"

#include "shared/base/string_table.h"

namespace q730 {

namespace {

// The string holding the name of a fault code, 0 for a code without one.
int FaultNameString(int code) {
    if (code >= 0 && code <= 24) return 61811 + code;
    if (code >= 25 && code <= 29) return 61818 + code;
    if (code == 34 || code == 35) return 61814 + code;
    if (code == 38) return 61850;
    return 0;
}

}  // namespace

std::string MonitorItemName(int code) {
    const int id = FaultNameString(code);
    return id == 0 ? std::string() : LoadString(id);
}

}  // namespace q730
