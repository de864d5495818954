// A field the user left empty holds no value. A press that would write such a
// field to a drive sends nothing and tells the user what is missing; it never
// takes the empty text for 0.
#pragma once

#include <string>
#include <string_view>

// The shared text "Enter a value: the field is empty." (strings-writes.txt).
inline constexpr int kStrFieldEmpty = 62379;

// True when the text holds nothing but blanks.
bool IsEmptyField(std::string_view text);
// The message a press on the field shows instead of writing: `message` (the
// shared text unless the caller's window has its own) when the field is
// empty, else nothing.
std::string EmptyFieldMessage(std::string_view text, int message = kStrFieldEmpty);
