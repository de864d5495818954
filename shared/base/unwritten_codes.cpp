/*
 * Finds which parameter codes a write left out and joins code lists for messages. NoteUnwritten
 * matches entries by position within their group but drops repeats by code, so passing the same
 * `named` for each group keeps codes unique across groups.
 */
#include "shared/base/unwritten_codes.h"

#include <algorithm>

namespace {

template <class T>
bool Holds(std::span<const T> items, const T& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The count of codes after which a list breaks its line; 0: none.
size_t BreakAfter(CodeList list) {
    switch (list) {
        case CodeList::PageFrequencies:
            return 11;
        case CodeList::WriteFrequencies:
        case CodeList::WentOut:
            return 17;
        case CodeList::OneLine:
            break;
    }
    return 0;
}

}  // namespace

void NoteUnwritten(const GroupWriteAccount& group, std::span<const std::string> namedElsewhere,
                   std::vector<std::string>& named) {
    for (size_t position = 0; position < group.codes.size(); ++position) {
        const int at = static_cast<int>(position);
        if (!Holds(group.writable, at) || Holds(group.sent, at)) continue;
        const std::string& code = group.codes[position];
        // `named` is searched as it grows, so two entries of one group that share a code add it
        // once.
        if (Holds(namedElsewhere, code) || Holds(std::span<const std::string>(named), code)) continue;
        named.push_back(code);
    }
}

std::string WholeGroupCode(int group) {
    return (group >= 0 && group < 10 ? "0" : "") + std::to_string(group) + "-XX";
}

std::string JoinCodes(std::span<const std::string> codes, CodeList list) {
    const size_t breakAfter = BreakAfter(list);
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) {
        // With 11, the break precedes the twelfth code (i is 11), so exactly eleven codes get
        // none; 0 never matches, as i is above 0 here.
        if (i > 0) text += i == breakAfter ? ",\n" : ",";
        text += codes[i];
    }
    return text;
}
