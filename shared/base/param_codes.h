// Parameter codes as text (GG-NN) and as numbers (GG x 100 + NN), and register
// values shown as strings of binary digits.
#pragma once

#include <string>

// GG x 100 + NN of a code text; the parts are read as atoi reads them, and a
// text without a hyphen is all number part ("0102" and "102" give 102).
int ParseParamCode(const std::string& text);
// "%.2d-%.2d" of number / 100 and number % 100.
std::string FormatParamCode(int number);
// FormatParamCode(ParseParamCode(text)): "1-2" gives "01-02".
std::string ReformatParamCode(const std::string& text);
// Without a hyphen: zero-padded to four digits, last four taken, hyphen after
// the second ("1205" -> "12-05"). With one: the first hyphen removed, then
// zero-padded to four digits ("01-02" -> "0102").
std::string NormaliseParamCode(const std::string& text);
// `width` characters of 0 and 1, bit 0 last; a negative value gives all zeros.
std::string BitString(int width, int value);
// atoi as the C library reads: leading blanks, optional sign, digits; 0 without digits.
// Saturates instead of overflowing.
int AtoiLike(const std::string& text);
