// What the message of a write that stopped names as written before it
// stopped, for tests that hold it against the drive's registers.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

// The codes ("05-03", "05-XX") of the message's "Written before it stopped:"
// list, its line break taken out; none when it has no such list.
inline std::vector<std::string> NamedWritten(const std::string& message) {
    const std::string head = "Written before it stopped: ";
    const size_t at = message.find(head);
    if (at == std::string::npos) return {};
    std::string list = message.substr(at + head.size());
    list = list.substr(0, list.find('.'));
    std::erase(list, '\n');
    std::vector<std::string> codes;
    for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        codes.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return codes;
}
