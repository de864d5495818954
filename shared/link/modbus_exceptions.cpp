#include "shared/link/modbus_exceptions.h"

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace {
constexpr int kStationPrefix = 61957;
constexpr int kFirstExceptionText = 61958;  // codes 1..4 -> 61958..61961
constexpr int kOtherExceptionText = 61962;
}  // namespace

std::string ModbusExceptionText(int code) {
    const int low = code & 0xFF;
    return LoadString(low >= 1 && low <= 4 ? kFirstExceptionText + low - 1 : kOtherExceptionText);
}

std::string StationExceptionMessage(int code, int station) {
    return FormatString(kStationPrefix, station) + "\n" + ModbusExceptionText(code);
}

void ShowStationException(int code, int station) {
    Ui().ShowMessage(StationExceptionMessage(code, station));
}
