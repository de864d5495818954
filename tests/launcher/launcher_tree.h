// A temporary launcher tree for tests: a folder whose configurator folders
// hold copies of the stub configurator, a private run-time folder of its own
// for the hand-over file ($XDG_RUNTIME_DIR points there while it lives), and
// a user settings folder for the port settings.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "launcher/configurators.h"
#include "shared/base/program_folder.h"
#include "support/test_folder.h"

class LauncherTree {
public:
    // Copies the stub in as the R640 and Q730 configurators; the S950 and
    // T820 programs stay missing, as on a machine with the suite alone.
    LauncherTree() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_oldRuntime = old;
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        SetUserSettingsFolder(m_user.Path());
        for (int command : {launcher::kCmdStartR640, launcher::kCmdStartQ730}) Install(command, kStubPath);
    }
    ~LauncherTree() {
        SetUserSettingsFolder("");
        if (m_oldRuntime.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        }
    }
    LauncherTree(const LauncherTree&) = delete;
    LauncherTree& operator=(const LauncherTree&) = delete;

    // The launcher's folder with its closing '/'.
    std::string Folder() const { return m_tree.Path() + "/"; }
    std::string RuntimeFolder() const { return m_runtime.Path(); }
    std::string HandoverFile() const { return m_runtime.Path() + "/curfile.ini"; }
    const TestFolder& Files() const { return m_tree; }
    const TestFolder& UserFiles() const { return m_user; }

    // Copies a program in as the configurator of the command.
    void Install(int command, const std::string& program) const {
        const launcher::ConfiguratorEntry* entry = Entry(command);
        std::filesystem::create_directories(m_tree.Path() + "/" + entry->folder);
        std::filesystem::copy_file(program, ProgramPath(command),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string ProgramPath(int command) const { return launcher::ProgramPathOf(Folder(), *Entry(command)); }
    // What the stub of the command recorded of its runs ("" before any).
    std::string Runs(int command) const { return Read(ConfiguratorFolder(command) + "/runs.txt"); }
    // While held, a started stub keeps running.
    void Hold(int command) const { std::ofstream(ConfiguratorFolder(command) + "/hold"); }
    void Release(int command) const { std::filesystem::remove(ConfiguratorFolder(command) + "/hold"); }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    static const launcher::ConfiguratorEntry* Entry(int command) {
        static const launcher::ConfiguratorTable table = launcher::DefaultConfigurators();
        return launcher::FindConfigurator(table, command);
    }
    std::string ConfiguratorFolder(int command) const { return m_tree.Path() + "/" + Entry(command)->folder; }

    static constexpr const char* kStubPath = LAUNCHER_STUB_CONFIGURATOR;
    TestFolder m_tree;
    TestFolder m_runtime;
    TestFolder m_user;
    std::string m_oldRuntime;
};
