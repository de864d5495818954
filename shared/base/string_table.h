// The numbered texts of a program's resource bundle. Every user-visible text
// that has a number comes from here, so the bundle is the one place to change it.
#pragma once

#include <string>

// Loads a strings file: one entry a line, `<number> "<text>"`, the text in C
// escapes (\n, \t, \", \\). Lines starting with # and blank lines are skipped.
// Entries add to (and replace) what is loaded. False, with the reason in
// *error, when the file cannot be read or a line is malformed; nothing of
// that file is kept then.
bool LoadStringTable(const std::string& path, std::string* error = nullptr);

// Loads every strings*.txt file of a resource bundle folder, in name order. A
// number given by two files is an error (one text, one place). False, with the
// reason, when there is no such file or one of them is refused.
bool LoadStringBundle(const std::string& folder, std::string* error = nullptr);

// The text of a string number; "#<number>" when the table has none, so a
// missing entry shows up instead of an empty message.
std::string LoadString(int id);

// printf-style formatting of a string number's text with one integer argument
// ("Station Num %d ").
std::string FormatString(int id, int value);
