// Fitting UTF-8 texts into fixed byte fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text up to its first NUL, at most maxBytes bytes, never ending inside a
// UTF-8 sequence: a field counts stored bytes, and a cut character would
// show as garbage.
std::string_view FitUtf8(std::string_view text, size_t maxBytes);

// The length of the UTF-8 sequence that starts at text[at]; 0 when it is no
// whole, shortest encoding of a character (overlong, a surrogate, above
// U+10FFFF, cut short), and then `badLength`, when given, says how many of its
// bytes make one invalid part.
size_t Utf8SequenceLength(std::string_view text, size_t at, size_t* badLength = nullptr);

// The text as valid UTF-8: every byte sequence that is not a whole, shortest
// encoding of a character (a text in another encoding, a cut character, an
// encoded surrogate) becomes U+FFFD, one for each maximal part of a sequence
// as Unicode recommends; valid text comes back as it is.
std::string ValidUtf8(std::string_view text);

// A line of a file as a message may quote it: the line as it stands (a
// text in another encoding too, which the window shows with replacement
// characters), cut after `maxChars` characters (a byte that makes no UTF-8
// character counting as one) with "…" added; nothing for a line that holds
// a control character other than tab, which no text line does: the bytes of
// a binary file would show as garbage.
std::string QuotableLine(std::string_view line, size_t maxChars);
