/*
 * Turns a key's control id into its character and works out an edit's new text and caret from
 * plain values, without touching a window.
 */
#include "r640/pages/small_keyboard.h"

#include <algorithm>

namespace r640 {

char KeyCharOf(int id) {
    constexpr char kKeys[] = "7894561230.";
    if (id < kFirstKeyId || id > kLastKeyId) return 0;
    return kKeys[id - kFirstKeyId];
}

KeypadEdit PressKeypadKey(const std::string& text, int start, int end, char key,
                          const std::function<std::string(const std::string&)>& filter) {
    const int length = static_cast<int>(text.size());
    start = std::clamp(start, 0, length);
    // Holding the end at or above the start keeps the replaced length from going negative, which
    // the size_t cast would turn into a huge count.
    end = std::clamp(end, start, length);
    std::string typed = text;
    typed.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), 1, key);
    KeypadEdit edit;
    edit.text = filter ? filter(typed) : typed;
    edit.caret = edit.text == typed ? start + 1 : start;
    return edit;
}

}  // namespace r640
