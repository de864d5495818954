// Files that no reader may take for its input, made at a path: what a user
// (or a hostile environment) can put where a program reads a file. Opening a
// FIFO without O_NONBLOCK waits for a writer for good, a device never ends,
// a folder has no bytes; each reader refuses them, naming the file.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct SpecialFile {
    const char* name;
    std::function<bool(const std::string& path)> make;
};

// The kinds of file at path that are no regular file, and one regular file
// of bound + 1 bytes (sparse, so that it costs no disk).
inline std::vector<SpecialFile> SpecialFiles(size_t bound) {
    namespace fs = std::filesystem;
    return {
        {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a link to a FIFO",
         [](const std::string& path) {
             const std::string fifo = path + ".fifo";
             return mkfifo(fifo.c_str(), 0600) == 0 && symlink(fifo.c_str(), path.c_str()) == 0;
         }},
        {"a folder", [](const std::string& path) { return fs::create_directory(path); }},
        {"a link to the zero device",
         [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
        {"larger than the bound",
         [bound](const std::string& path) {
             std::ofstream(path, std::ios::binary).put('x');
             return truncate(path.c_str(), static_cast<off_t>(bound) + 1) == 0;
         }},
    };
}
