// The list of recently used projects that the File menu offers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// False for a text that no file's path can be or that a menu line cannot
// show: empty, PATH_MAX bytes or longer, holding a NUL, a line break or a tab.
// Other control characters (an escape, a delete) may stand in a file's name.
bool CanBePath(const std::string& text);

class RecentFileList {
public:
    explicit RecentFileList(size_t capacity = 8) : m_capacity(capacity) {}

    // Puts the path first; a path already listed moves there, the oldest entry
    // drops off a full list.
    void Add(const std::string& path);
    // Removes the entry at index; an index past the end changes nothing.
    void Remove(size_t index);
    // Replaces the entries (as read from the profile, newest first); texts
    // that cannot be paths are skipped and the list is cut to its capacity.
    void Assign(const std::vector<std::string>& paths);
    // Called whenever Add or Remove changed the entries (Assign, which reads
    // what was written, does not call it): the owner writes the list there.
    void OnChange(std::function<void()> changed) { m_changed = std::move(changed); }

    const std::vector<std::string>& Entries() const { return m_entries; }
    size_t Capacity() const { return m_capacity; }

private:
    void Changed() {
        if (m_changed) m_changed();
    }

    size_t m_capacity;
    std::vector<std::string> m_entries;
    std::function<void()> m_changed;
};

// A path cut to at most maxLength characters for a menu: "/.../folder/name.qpc"
// keeps as many trailing folders as fit; a file name that does not fit even
// alone is shown alone.
std::string AbbreviatePath(const std::string& path, size_t maxLength = 30);
// The menu text of entry index (0-based): "&1 " and the abbreviated path, with
// any '&' of the path doubled so that it shows as itself.
std::string RecentMenuLabel(size_t index, const std::string& path);
