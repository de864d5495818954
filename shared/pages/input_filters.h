// The live filters of page edits: each takes the text an edit held before a
// change and the text it holds now, and returns the text it may keep. They
// never enforce a minimum while the user types.
#pragma once

#include <string>
#include <string_view>

#include "shared/pages/page_table.h"

// A decimal number: a text starting with a point, holding two points, a
// character that is not a digit, a point or an allowed minus sign, or a value
// above `range.high` (below a negative `range.low` where a minus is allowed) gives the old
// text back. Without a range only the point rules apply. Then, while more
// than `decimals` digits follow the point, the last character goes.
std::string FilterDecimal(std::string_view oldText, std::string_view newText, const RangeSpec* range,
                          int decimals, MinusRule minus);

struct IntegerFilterResult {
    std::string text;
    bool refused = false;  // the text was no whole number within the bounds
};
// A whole number from min to max; anything else, an empty text included, is refused.
IntegerFilterResult FilterInteger(std::string_view oldText, std::string_view newText, int min, int max);
// A whole number from min to max; an empty text stays, a text that is no
// number is refused, a number out of range gives the old text back quietly;
// with a negative min a lone minus stays.
IntegerFilterResult FilterIntegerRange(std::string_view oldText, std::string_view newText, int min, int max);
// Digits only and not above max; an empty text stays.
std::string FilterIntegerText(std::string_view oldText, std::string_view newText, int max);
// A parameter code (GG-NN, or a number) not above `highest`.
std::string FilterCode(std::string_view oldText, std::string_view newText, int highest);
// Hexadecimal digits 0-9 and A-F; a text of two characters only as "FF".
std::string FilterHex(std::string_view oldText, std::string_view newText);
