// Line reading shared by the program's text data files.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

// The data files were read through 65535-byte line buffers; a longer line is
// refused instead of being cut or split.
inline constexpr size_t kMaxDataLineLength = 65534;

// Reads one line without its "\n" or "\r\n". False at the end of the input.
bool ReadTextLine(std::istream& in, std::string& line);

// line.substr with the rules of the definition file: a start below 0 counts as
// 0, a count of 0 or less gives an empty text, a count past the end stops there.
std::string Mid(const std::string& line, long start, long count);
