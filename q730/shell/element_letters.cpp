/*
 * Maps ladder element kinds to letters through a range-checked string lookup.
 */
#include "q730/shell/element_letters.h"

namespace q730 {

char ElementLetterFromKind(uint32_t kind) {
    static constexpr char kLetters[] = "IQMTCGFiqmtcgf";
    return kind >= 1 && kind <= 14 ? kLetters[kind - 1] : ' ';
}

}  // namespace q730
