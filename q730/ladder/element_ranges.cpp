/*
 * Gives the highest number of each element letter and turns two hex digits into a number within
 * that limit.
 */
#include "q730/ladder/element_ranges.h"

#include <cctype>

#include "shared/base/hex_digits.h"

namespace q730 {

int ElementLimit(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'I':
            return ElementCounts::I;
        case 'Q':
            return ElementCounts::Q;
        case 'M':
            return ElementCounts::M;
        case 'T':
        case 'C':
        case 'G':
        case 'F':
            return ElementCounts::Blocks;
        default:
            return 0;
    }
}

int ElementNumber(char letter, char high, char low, int limit) {
    // D and S need the limit passed in, as ElementLimit gives 0 for them.
    const int max = limit > 0 ? limit : ElementLimit(letter);
    const int h = HexCharToNibble(high);
    const int l = HexCharToNibble(low);
    if (h < 0 || l < 0) return -1;
    const int number = h * 16 + l;
    // "0F" is 15 and fits M; "10" is 16 and gives -1.
    return number >= 1 && number <= max ? number : -1;
}

}  // namespace q730
