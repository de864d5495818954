#include "r640/document/data_file_cache.h"

#include <sys/stat.h>

#include "shared/base/atomic_file.h"

namespace r640 {

std::optional<FileStamp> StampOf(const std::string& path) {
    // One system call for both: a Read looks at its data files every time.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    const int64_t modified =
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return FileStamp{static_cast<uintmax_t>(status.st_size), modified};
}

std::optional<std::string> ReadFileText(const std::string& path) {
    std::string text;
    if (!::ReadFileText(path, kMaxDataFileBytes, text, nullptr)) return std::nullopt;
    return text;
}

}  // namespace r640
