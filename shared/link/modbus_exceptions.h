// Texts of Modbus exception replies and the message that reports one for a station.
#pragma once

#include <string>

// Text of an exception code; only its low eight bits count.
std::string ModbusExceptionText(int code);
// "Station Num <station> ", a line break and the code's text.
std::string StationExceptionMessage(int code, int station);
// Shows StationExceptionMessage with an OK button; returns when it is closed.
void ShowStationException(int code, int station);
