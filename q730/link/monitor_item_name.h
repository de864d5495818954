// The name of a drive fault code as the monitoring windows and the ladder
// view show it.
#pragma once

#include <string>

namespace q730 {

// The name of fault code `code` from the string table: codes 0 to 24, 25 to
// 29, 34, 35 and 38 have one; every other code gives an empty text.
std::string MonitorItemName(int code);

}  // namespace q730
