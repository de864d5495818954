/*
 * Reads lines with either line ending and cuts pieces out of them without the exception that
 * substr throws for a start past the end.
 */
#include "shared/base/text_lines.h"

#include <algorithm>

bool ReadTextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

std::string Mid(const std::string& line, long start, long count) {
    start = std::max(start, 0L);
    long length = static_cast<long>(line.size());
    if (count <= 0 || start >= length) {
        return {};
    }
    // Comparing count with what is left, instead of adding it to start, cannot overflow.
    return line.substr(static_cast<size_t>(start), static_cast<size_t>(std::min(count, length - start)));
}
