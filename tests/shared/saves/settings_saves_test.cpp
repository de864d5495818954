// The user's settings saves that a folder refuses: each is refused with the
// file and the system's reason, which the programs show the user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "shared/base/port_settings.h"
#include "shared/base/program_folder.h"
#include "shared/link/device_list_file.h"
#include "shared/profile/profile_file.h"
#include "support/ordinary_user.h"
#include "support/test_folder.h"

namespace {

// A save into the user's settings folder; false, with the problem, when it failed.
struct SettingsSave {
    const char* name;
    const char* file;
    bool makesFolder;  // the settings files make their folder; the profile's is made at start
    std::function<bool(const std::string& folder, std::string* problem)> save;
};

const SettingsSave kSaves[] = {
    {"the port settings", "qcomfile.ini", true,
     [](const std::string&, std::string* problem) {
         return SavePortSettings(PortSettings{}, "qcomfile.ini", problem);
     }},
    {"the device list", "wx4comfile.ini", true,
     [](const std::string&, std::string* problem) {
         return SaveDeviceList({"TCPIP", "", {}}, "wx4comfile.ini", problem);
     }},
    {"the profile", "Program.conf", false,
     [](const std::string& folder, std::string* problem) {
         const std::unique_ptr<wxConfigBase> profile(NewProgramProfile("", folder + "Program.conf", true));
         profile->Write("/My File List/MyFile1", "/home/user/a.qpc");
         return SaveProgramProfile(*profile, problem);
     }},
};

// What the piece returns, from a child run as an ordinary user ("child
// failed" when it could not run there).
std::string AsOrdinaryUser(const std::function<std::string()>& piece) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const int result = RunAsOrdinaryUser([&] {
        const std::string text = piece();
        return write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
    });
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(pipeEnds[0]);
    return result == 0 ? text : "child failed";
}

TEST(SettingsSaves, AFolderTheUserMayNotWriteIsNamedWithTheReason) {
    for (const SettingsSave& s : kSaves) {
        SCOPED_TRACE(s.name);
        TestFolder folder;
        SetUserSettingsFolder(folder.Path());
        const std::string path = UserSettingsFolder() + s.file;
        ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
        const std::string problem = AsOrdinaryUser([&] {
            std::string told = "nothing told";
            return s.save(UserSettingsFolder(), &told) ? std::string("saved") : told;
        });
        EXPECT_EQ(problem, path + ": Permission denied");
        EXPECT_FALSE(std::filesystem::exists(path));
        SetUserSettingsFolder("");
    }
}

// A settings folder that cannot be made (a file stands where it would go) is
// named, not the file.
TEST(SettingsSaves, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    for (const SettingsSave& s : kSaves) {
        SCOPED_TRACE(s.name);
        TestFolder folder;
        folder.Write("blocked", "");
        SetUserSettingsFolder(folder.File("blocked") + "/M7-H4100 Ferrowen");
        std::string problem;
        EXPECT_FALSE(s.save(UserSettingsFolder(), &problem));
        const std::string named =
            s.makesFolder ? folder.File("blocked/M7-H4100 Ferrowen") : UserSettingsFolder() + s.file;
        EXPECT_EQ(problem, named + ": Not a directory");
        SetUserSettingsFolder("");
    }
}

}  // namespace
