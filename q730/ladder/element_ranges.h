// The numbers each kind of ladder element can have. One table: the element
// editor, the program checks, download, upload, Find and Replace and the run
// engine all read their ranges here, so a number one of them takes is never
// refused by another.
#pragma once

namespace q730 {

// Element kinds with a state: how many there are of each.
struct ElementCounts {
    static constexpr int I = 6, Q = 3, M = 15, Blocks = 8, Arith = 4;
};

// The highest number an element of a letter can have (I 6, Q 3, M 15, T, C,
// G, F 8; either case); 0 for a letter that names no numbered element. The
// AS and MD blocks have 4.
int ElementLimit(char letter);
inline constexpr int kBlockLimitAsMd = ElementCounts::Arith;

// The number of two hex digits, when it names an element of that letter
// (1 to its limit); -1 otherwise. Files and uploads may hold any bytes, and
// a number out of range must not pass for another element.
int ElementNumber(char letter, char high, char low, int limit = 0);

}  // namespace q730
