// Texts of the R640 drive link that are shown as they stand.
#pragma once

#include <span>
#include <string>

#include "shared/link/modbus_exceptions.h"

namespace r640 {

inline constexpr const char* kTextCrcError = "CRC parity error!";
inline constexpr const char* kTextTimeout = "TimeOut!";
inline constexpr const char* kTextCommError = "Communication error!";
inline constexpr const char* kTextSame0005 = "The value of parameter 00-05 and 00-06 can't be same!";
// "The value of parameter 00-05 and 00-06 can't be the same!"
std::string SameValuesText(const std::string& first, const std::string& second);
inline constexpr const char* kTextSame1000 = "The value of parameter 10-00 and 10-01can't be same!";
inline constexpr const char* kText0200Below0201 = "The value of 02-00 must be less than the value of 02-01!";
// A value that is no number of its form or does not fit its register.
std::string ValueRefusedText(const std::string& text, const std::string& code);
// A read whose replies stayed in doubt: input came that no request asked
// for (a reply repeated or held back on the line), also when it was repeated.
inline constexpr const char* kTextRepliesInDoubt =
    "Replies came that no request asked for, also when the read was repeated, so the values read cannot be "
    "trusted. The project is unchanged. A device on the line may repeat replies or hold them back.";
// The message that names the project's parameters that a write left out,
// the drive not taking them (string 64353, their codes joined by JoinCodes).
inline constexpr int kStrUnwrittenParameters = 64353;
std::string UnwrittenParametersText(std::span<const std::string> codes);
// A project table that lacks entries a group's transfer addresses.
std::string TableShortText(int group, int position);
// "GG-NN".
std::string ParamCodeText(int group, int number);

// The prefix that names a station in a message.
inline constexpr int kStrStation = 61480;  // "Station Num %d"

// The R640 drive answers an exception with the codes 0x51 to 0x54; the texts
// are the bundle's strings 61609 to 61613.
inline constexpr ModbusExceptionTable kR640Exceptions{0x51, kStrStation, 61609, 61613};

}  // namespace r640
