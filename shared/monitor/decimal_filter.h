// The live filter of a monitoring window's number field: digits and one point,
// not starting with the point, not above a maximum, at most some decimals.
#pragma once

#include <string>
#include <string_view>

// The text the field may keep after its text changed from oldText to newText.
std::string FilterMonitorDecimal(std::string_view oldText, std::string_view newText, const char* maximum,
                                 int decimals);
