// The program's data files parsed once and kept: a definition or initial-value
// file is read and parsed the first time it is asked for, and again only when
// the file on disk changed (its size or modification time differ), so an
// engineer who replaces a file still gets the new one, and a Read does not
// spend its time parsing the same text again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace r640 {

// What tells one state of a file from another.
struct FileStamp {
    uintmax_t size = 0;
    int64_t modified = 0;  // nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a file; none when it cannot be examined.
std::optional<FileStamp> StampOf(const std::string& path);

// The whole text of a file; none when it cannot be read or is no regular file.
std::optional<std::string> ReadFileText(const std::string& path);

// The parsed form of files, one per path, kept while the file's stamp stays.
// Safe to use from more than one thread.
template <class Parsed>
class StampedFileCache {
public:
    using Parser = std::function<Parsed(std::string_view text)>;

    explicit StampedFileCache(Parser parse) : m_parse(std::move(parse)) {}

    // The parsed file; null when it cannot be read. A file that can be read
    // is parsed at most once per stamp.
    std::shared_ptr<const Parsed> Get(const std::string& path) {
        const std::optional<FileStamp> stamp = StampOf(path);
        if (!stamp) return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_files.find(path);
        if (found != m_files.end() && found->second.stamp == *stamp) return found->second.parsed;
        // The stamp was taken before the text is read: a file changing in
        // between is parsed again at the next use.
        const std::optional<std::string> text = ReadFileText(path);
        if (!text) return nullptr;
        auto parsed = std::make_shared<const Parsed>(m_parse(*text));
        m_files[path] = {*stamp, parsed};
        return parsed;
    }

private:
    struct Kept {
        FileStamp stamp;
        std::shared_ptr<const Parsed> parsed;
    };
    Parser m_parse;
    std::mutex m_mutex;
    std::map<std::string, Kept> m_files;
};

}  // namespace r640
