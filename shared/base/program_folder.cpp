#include "shared/base/program_folder.h"

#include <filesystem>
#include <system_error>

namespace {
std::string g_folder;
}

const std::string& ProgramFolder() {
    return g_folder;
}

void SetProgramFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    g_folder = std::move(folder);
}

bool SetProgramFolderFromExecutable() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    SetProgramFolder(exe.parent_path().string());
    return true;
}

std::string ProgramFile(const std::string& name) {
    return g_folder + name;
}
