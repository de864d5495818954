/*
 * Puts together the link messages that carry parameter codes, typed values or table positions.
 */
#include "r640/link/link_texts.h"

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"

namespace r640 {

namespace {
std::string TwoDigits(int value) {
    // Only 0 to 9 gain a zero: 5 becomes "05", while 13 and -1 stay as they are.
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}
}  // namespace

std::string ParamCodeText(int group, int number) {
    // Group 2, number 1 gives "02-01".
    return TwoDigits(group) + "-" + TwoDigits(number);
}

std::string SameValuesText(const std::string& first, const std::string& second) {
    return "The value of parameter " + first + " and " + second + " can't be the same!";
}

std::string ValueRefusedText(const std::string& text, const std::string& code) {
    return "The value \"" + text + "\" of parameter " + code +
           " is not a number this parameter can take. Nothing of its group was written.";
}

std::string TableShortText(int group, int position) {
    // The position is printed as the table index, without padding, since it need not equal a
    // parameter number.
    return "The project's parameter table has no entry " + std::to_string(position) + " in group " +
           TwoDigits(group) + ": it does not fit the drive's model.";
}

std::string UnwrittenParametersText(std::span<const std::string> codes) {
    return FillText(LoadString(kStrUnwrittenParameters), {JoinCodes(codes)});
}

}  // namespace r640
