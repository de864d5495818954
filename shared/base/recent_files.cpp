/*
 * Keeps a list of paths, newest first and without duplicates, and turns paths into menu labels.
 * Assign fills the list silently from stored texts, while Add and Remove edit it and then call the
 * owner's callback.
 */
#include "shared/base/recent_files.h"

#include <limits.h>

#include <algorithm>
#include <string_view>

void RecentFileList::Add(const std::string& path) {
    if (path.empty() || m_capacity == 0) return;
    // Opening the newest file again changes nothing, so the owner is spared a call.
    if (!m_entries.empty() && m_entries.front() == path) return;
    std::erase(m_entries, path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > m_capacity) m_entries.resize(m_capacity);
    Changed();
}

void RecentFileList::Remove(size_t index) {
    if (index >= m_entries.size()) return;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    Changed();
}

// The set of refused characters is given with its length of 4, because its leading NUL would end a
// plain C string.
bool CanBePath(const std::string& text) {
    if (text.empty() || text.size() >= PATH_MAX) return false;
    // A line break would split the menu line, a tab starts its shortcut text.
    return text.find_first_of(std::string_view("\0\n\r\t", 4)) == std::string::npos;
}

void RecentFileList::Assign(const std::vector<std::string>& paths) {
    m_entries.clear();
    for (const std::string& path : paths) {
        if (m_entries.size() == m_capacity) break;
        if (CanBePath(path) && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
}

std::string AbbreviatePath(const std::string& path, size_t maxLength) {
    if (path.size() <= maxLength) return path;
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::string name = path.substr(nameStart);
    const std::string lead = "/...";
    if (lead.size() + 1 + name.size() > maxLength) return name;
    // Drop leading folders until the rest fits behind "/...".
    size_t cut = path.find('/', 1);
    // With a limit of 30, the 35 characters of "/home/user/projects/plant/line1.qpc" are too long
    // when cut at 5 (4 + 30) and fit when cut at 10 (4 + 25), giving
    // "/.../projects/plant/line1.qpc". The check above ensures that at least the last '/' fits.
    while (cut != std::string::npos && lead.size() + path.size() - cut > maxLength)
        cut = path.find('/', cut + 1);
    return cut == std::string::npos ? name : lead + path.substr(cut);
}

std::string RecentMenuLabel(size_t index, const std::string& path) {
    std::string label = "&" + std::to_string(index + 1) + " ";
    for (char c : AbbreviatePath(path)) {
        label += c;
        if (c == '&') label += '&';
    }
    return label;
}
