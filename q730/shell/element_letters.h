// Ladder element kinds back to their letters, for the block dialogs' element fields.
#pragma once

#include <cstdint>

namespace q730 {

// 1 to 7 give I, Q, M, T, C, G, F; 8 to 14 the lower-case letters of the same
// elements (the normally-closed contacts); every other kind a blank.
char ElementLetterFromKind(uint32_t kind);

}  // namespace q730
