/*
 * Picks the text of an exception code from a program's table and joins it to the station's line
 * for display.
 */
#include "shared/link/modbus_exceptions.h"

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

std::string ModbusExceptionText(int code, const ModbusExceptionTable& table) {
    // With firstCode 1, code 0x102 keeps 2 and gives index 1, the second named text.
    const int index = (code & 0xFF) - table.firstCode;
    return LoadString(index >= 0 && index < 4 ? table.firstText + index : table.otherText);
}

std::string StationExceptionMessage(int code, int station, const ModbusExceptionTable& table) {
    return FormatString(table.stationText, station) + "\n" + ModbusExceptionText(code, table);
}

void ShowStationException(int code, int station, const ModbusExceptionTable& table) {
    Ui().ShowMessage(StationExceptionMessage(code, station, table));
}
