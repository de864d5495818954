// The small keyboard of the group parameter dialog: eleven keys (digits and
// a point) that type into the page edit the user clicked last. What a key
// does to the edit's text and caret is decided here; the window only moves
// the text, the selection and the page's filter in and out.
#pragma once

#include <functional>
#include <string>

namespace r640 {

// The keys 1046 to 1056 and their characters.
inline constexpr int kFirstKeyId = 1046;
inline constexpr int kLastKeyId = 1056;
// '7' '8' '9' '4' '5' '6' '1' '2' '3' '0' '.'; 0 for an id that is no key.
char KeyCharOf(int id);

struct KeypadEdit {
    std::string text;
    int caret = 0;
};

// The key's character replaces the selection start..end of the text; the
// edit keeps what its page's filter makes of that. The caret goes past the
// character when the filter kept the text as typed, else to the selection's start.
KeypadEdit PressKeypadKey(const std::string& text, int start, int end, char key,
                          const std::function<std::string(const std::string&)>& filter);

}  // namespace r640
