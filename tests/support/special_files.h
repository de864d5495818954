// Files that no reader may take for its input, made at a path: what a user
// (or a hostile environment) can put where a program reads a file. Opening a
// FIFO without O_NONBLOCK waits for a writer for good, a device never ends,
// a folder has no bytes; each reader refuses them, naming the file.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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

// The makers both lists below use: each makes its kind of file at `path`.
inline bool MakeFifo(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

// The FIFO lies beside the link, at `path` + ".fifo".
inline bool MakeLinkToFifo(const std::string& path) {
    const std::string fifo = path + ".fifo";
    return MakeFifo(fifo) && symlink(fifo.c_str(), path.c_str()) == 0;
}

inline bool MakeFolder(const std::string& path) {
    return std::filesystem::create_directory(path);
}

// The kinds of file at path that are no regular file, and one regular file
// of bound + 1 bytes (sparse, so that it costs no disk).
inline std::vector<SpecialFile> SpecialFiles(size_t bound) {
    return {
        {"a FIFO", MakeFifo},
        {"a link to a FIFO", MakeLinkToFifo},
        {"a folder", MakeFolder},
        {"a link to the zero device",
         [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
        {"larger than the bound",
         [bound](const std::string& path) {
             std::ofstream(path, std::ios::binary).put('x');
             return truncate(path.c_str(), static_cast<off_t>(bound) + 1) == 0;
         }},
    };
}

// What a save may find where it writes that is no regular file, nor a link
// to one: a save refuses each and leaves it as it was. The device node is
// made in the test's folder (a zero device, as /dev/zero), so that a save
// that did replace it harms nothing of the system's; only root may make one,
// so it is left out for other users.
inline std::vector<SpecialFile> UnwritableSaveTargets() {
    const auto makeDevice = [](const std::string& path) {
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    };
    const auto makeSocket = [](const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        path.copy(address.sun_path, path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) ::close(fd);
        return made;
    };
    std::vector<SpecialFile> targets = {
        {"a FIFO", MakeFifo},
        {"a link to a FIFO", MakeLinkToFifo},
        {"a folder", MakeFolder},
        {"a socket", makeSocket},
        {"a link that loops",
         [](const std::string& path) { return symlink(path.c_str(), path.c_str()) == 0; }},
    };
    if (::geteuid() == 0) {
        targets.push_back({"a device node", makeDevice});
        targets.push_back({"a link to a device node", [makeDevice](const std::string& path) {
                               const std::string device = path + ".device";
                               return makeDevice(device) && symlink(device.c_str(), path.c_str()) == 0;
                           }});
    }
    return targets;
}
