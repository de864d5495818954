// Fitting UTF-8 texts into fixed byte fields.
#pragma once

#include <cstddef>
#include <string_view>

// The text up to its first NUL, at most maxBytes bytes, never ending inside a
// UTF-8 sequence: a field counts stored bytes, and a cut character would
// show as garbage.
std::string_view FitUtf8(std::string_view text, size_t maxBytes);
