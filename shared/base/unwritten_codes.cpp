#include "shared/base/unwritten_codes.h"

#include <algorithm>

namespace {

template <class T>
bool Holds(std::span<const T> items, const T& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

void NoteUnwritten(const GroupWriteAccount& group, std::span<const std::string> namedElsewhere,
                   std::vector<std::string>& named) {
    for (size_t position = 0; position < group.codes.size(); ++position) {
        const int at = static_cast<int>(position);
        if (!Holds(group.writable, at) || Holds(group.sent, at)) continue;
        const std::string& code = group.codes[position];
        if (Holds(namedElsewhere, code) || Holds(std::span<const std::string>(named), code)) continue;
        named.push_back(code);
    }
}

std::string JoinCodes(std::span<const std::string> codes, size_t breakAfter) {
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) text += i == breakAfter ? ",\n" : ",";
        text += codes[i];
    }
    return text;
}
