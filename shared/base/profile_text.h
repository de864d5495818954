// The text of a program's profile (an INI-style file of "[group]" lines and
// "key=value" entries) made safe to hand to the toolkit's reader, which stops
// on lines it cannot parse: only lines of the forms it takes whole are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the programs read of a profile, as for the port-settings files.
inline constexpr size_t kMaxProfileBytes = 64 * 1024;

// The lines of text that are blank, a comment ('#' or ';' first), a group
// "[a/b]" or an entry "key=value", in valid UTF-8 without a NUL or a carriage
// return (a group line without any control character but the tab; a value
// may hold the others, as the toolkit writes them); blanks as the reader
// skips them (space, tab, vertical tab, form feed); names as the toolkit
// writes them (printable ASCII, any character escaped by a backslash,
// "[My\ File\ List]"). Dropped: every other line; an entry whose name (its
// escapes undone) is empty, holds a '/', starts with '!' or repeats a name of
// its group (letter case aside); a value that ends in a lone backslash or
// starts with a quote and holds another unescaped one before its end (a quote
// in any other value is kept, as the toolkit writes it); a group with an
// unescaped '[', ']' or '"' in its name, named twice or with an empty, "." or
// ".." part, and the entries under a dropped group line. Lines end in "\n".
std::string SanitiseProfileText(std::string_view text);
