// Texts of Modbus exception replies and the message that reports one for a station.
#pragma once

#include <string>

// Which exception codes a program's drives send for the four named texts
// (function, address, data amount, data range): the standard codes 1 to 4, or
// four codes of the drive's own from `firstCode` on. Any other code has the
// writing-mode text. The texts are string numbers of the program's bundle.
struct ModbusExceptionTable {
    int firstCode = 1;
    int stationText = 61957;  // "Station Num %d "
    int firstText = 61958;    // the four named texts follow it
    int otherText = 61962;    // the writing-mode text
};
inline constexpr ModbusExceptionTable kStandardExceptions{};

// Text of an exception code; only its low eight bits count.
std::string ModbusExceptionText(int code, const ModbusExceptionTable& table = kStandardExceptions);
// "Station Num <station> ", a line break and the code's text.
std::string StationExceptionMessage(int code, int station,
                                    const ModbusExceptionTable& table = kStandardExceptions);
// Shows StationExceptionMessage with an OK button; returns when it is closed.
void ShowStationException(int code, int station, const ModbusExceptionTable& table = kStandardExceptions);
