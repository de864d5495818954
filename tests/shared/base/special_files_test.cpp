// What the shared readers make of files that are no regular file, too large
// or damaged, and how a file is replaced: a read-only file is refused, a
// link in the user's settings folder is kept and its target written.
#include "support/special_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>

#include "shared/base/atomic_file.h"
#include "shared/base/csv_file.h"
#include "shared/base/port_settings.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/string_table.h"
#include "support/read_only_file.h"
#include "support/test_folder.h"
#include "support/text_bytes.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSettingsBound = 64 * 1024;

// Runs the check on each special file made for a reader of the bound.
void ForEachSpecialFile(size_t bound, const std::function<void(const std::string& path)>& check) {
    for (const SpecialFile& special : SpecialFiles(bound)) {
        SCOPED_TRACE(special.name);
        TestFolder folder;
        const std::string path = folder.File("file");
        ASSERT_TRUE(special.make(path));
        check(path);
    }
}

// Each reader refuses each special file without waiting on it, with the
// system's reason or what the file is.
TEST(SpecialFiles, EveryReaderRefusesThem) {
    ForEachSpecialFile(kSettingsBound, [](const std::string& path) {
        std::string text;
        std::string reason;
        EXPECT_FALSE(ReadFileText(path, kSettingsBound, text, &reason));
        EXPECT_FALSE(reason.empty());
    });
    ForEachSpecialFile(CCsvFile::kMaxBytes, [](const std::string& path) {
        CCsvFile csv;
        std::string reason;
        EXPECT_FALSE(csv.OpenForReading(path, &reason));
        EXPECT_FALSE(reason.empty());
    });
    ForEachSpecialFile(kMaxDataFileBytes, [](const std::string& path) {
        std::string error;
        EXPECT_FALSE(LoadStringTable(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    });
}

// What the folder holds, each entry with its kind (links not followed).
std::map<std::string, fs::file_type> Entries(const TestFolder& folder) {
    std::map<std::string, fs::file_type> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        entries[entry.path().filename().string()] = fs::symlink_status(entry.path()).type();
    return entries;
}

// A save never puts a file in the place of what is no regular file: each
// saver refuses it with a reason and the folder stays as it was, no
// temporary file left. The private file of the hand-over replaces a link
// planted at its name (never its target), nothing else.
TEST(SpecialFiles, ASaveLeavesThemAsTheyWere) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>("new"), 3);
    const std::pair<const char*, std::function<bool(const std::string&, std::string*)>> savers[] = {
        {"atomic write", [&](const std::string& path,
                             std::string* reason) { return WriteFileAtomically(path, bytes, reason); }},
        {"CSV file",
         [](const std::string& path, std::string* reason) {
             CCsvFile csv;
             csv.OpenForWriting(path);
             csv.WriteLines({"a,b"});
             return csv.Close(reason);
         }},
        {"private file", [&](const std::string& path,
                             std::string* reason) { return ReplaceWithPrivateFile(path, bytes, reason); }},
    };
    for (const auto& [saver, save] : savers) {
        for (const SpecialFile& special : UnwritableSaveTargets()) {
            SCOPED_TRACE(std::string(saver) + ", " + special.name);
            TestFolder folder;
            const std::string path = folder.File("file");
            ASSERT_TRUE(special.make(path));
            const auto before = Entries(folder);
            std::string reason;
            const bool saved = save(path, &reason);
            const auto after = Entries(folder);
            if (std::string(saver) == "private file" && before.at("file") == fs::file_type::symlink) {
                EXPECT_TRUE(saved) << reason;
                EXPECT_EQ(after.at("file"), fs::file_type::regular);
                for (const auto& [name, type] : before) {
                    if (name == "file") continue;
                    EXPECT_EQ(after.at(name), type) << name;
                }
                continue;
            }
            EXPECT_FALSE(saved);
            EXPECT_FALSE(reason.empty());
            EXPECT_TRUE(after == before) << "the folder is as it was";
        }
    }
}

TEST(SpecialFiles, ASaveTellsWhatTheFileIs) {
    TestFolder folder;
    const std::string fifo = folder.File("fifo.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>("new"), 3);
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(fifo, bytes, &reason));
    EXPECT_EQ(reason, "not a regular file (a FIFO)");
    EXPECT_FALSE(WriteFileAtomically(folder.Path(), bytes, &reason));
    EXPECT_EQ(reason, "Is a directory");
}

TEST(SpecialFiles, TheReasonSaysWhatTheFileIs) {
    TestFolder folder;
    const std::string fifo = folder.File("fifo.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    std::string reason;
    EXPECT_FALSE(ReadFileText(fifo, 100, text, &reason));
    EXPECT_EQ(reason, "not a regular file (a FIFO)");
    EXPECT_FALSE(ReadFileText(folder.Path(), 100, text, &reason));
    EXPECT_EQ(reason, "Is a directory");
    EXPECT_FALSE(ReadFileText("/dev/zero", 100, text, &reason));
    EXPECT_EQ(reason, "not a regular file (a device)");
}

TEST(SpecialFiles, ALinkToARegularFileIsRead) {
    TestFolder folder;
    const std::string target = folder.Write("target.csv", "a,b\r\n");
    ASSERT_EQ(symlink(target.c_str(), folder.File("link.csv").c_str()), 0);
    std::string text;
    ASSERT_TRUE(ReadFileText(folder.File("link.csv"), 100, text, nullptr));
    EXPECT_EQ(text, "a,b\r\n");
}

// The settings files of the user's folder: a special or oversized file there
// is named on the error output and passed over for the program folder's
// defaults, never waited on.
TEST(SpecialFiles, PortSettingsPassThemOver) {
    for (const SpecialFile& special : SpecialFiles(kSettingsBound)) {
        SCOPED_TRACE(special.name);
        TestFolder user;
        TestFolder program;
        SetUserSettingsFolder(user.Path());
        SetProgramFolder(program.Path());
        ASSERT_TRUE(special.make(user.File("qcomfile.ini")));
        PortSettings settings;
        settings.stationText = "9";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadPortSettings(settings, "qcomfile.ini"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(user.File("qcomfile.ini") + ": ", 0), 0u)
            << "named on the error output: " << said;
        EXPECT_EQ(settings.stationText, "9");
        program.Write("qcomfile.ini", "/dev/ttyS1\n5\n011\n3\n");
        EXPECT_TRUE(LoadPortSettings(settings, "qcomfile.ini"));
        EXPECT_EQ(settings.stationText, "3");
    }
    SetUserSettingsFolder("");
    SetProgramFolder("");
}

// A settings file that is there but cannot be read is never written over in
// that run: a save is refused and the file stays as it was, for a run that
// can read it. It is named on the error output and in the message of the
// unreadable files once, however often it is read or saved. A file the user
// may write but not read is tried as an ordinary user.
struct UnreadableCase {
    const char* name;
    std::function<bool(const TestFolder& user, const std::string& path)> make;
    bool asOrdinaryUser = false;
};

const UnreadableCase kUnreadableCases[] = {
    {"a file the user may write but not read",
     [](const TestFolder& user, const std::string& path) {
         user.Write("qcomfile.ini", "/dev/ttyS1\n5\n011\n3\n");
         // The user may write it, but not read it.
         return chmod(path.c_str(), 0200) == 0 && chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup) == 0 &&
                chown(user.Path().c_str(), kOrdinaryUser, kOrdinaryGroup) == 0;
     },
     true},
    {"a FIFO", [](const TestFolder&, const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
    {"a folder", [](const TestFolder&, const std::string& path) { return fs::create_directory(path); }},
    {"larger than the bound",
     [](const TestFolder&, const std::string& path) {
         std::ofstream(path, std::ios::binary).put('x');
         return truncate(path.c_str(), static_cast<off_t>(kSettingsBound) + 1) == 0;
     }},
};

// Reads and saves the file twice: 0 when every read and save is refused and
// the file is noted once, else the step that went wrong.
int ReadAndSaveUnreadable(const std::string& path) {
    for (int round = 0; round < 2; ++round) {
        PortSettings settings;
        if (LoadPortSettings(settings, "qcomfile.ini")) return 1;
        settings.portName = "/dev/ttyS2";
        if (SavePortSettings(settings, "qcomfile.ini")) return 2;
    }
    const auto files = UnreadableSettingsFiles();
    const auto named = std::count_if(
        files.begin(), files.end(), [&](const std::string& file) { return file.rfind(path + ": ", 0) == 0; });
    if (named != 1) return 3;
    return UnreadableSettingsMessage().find(path + ": ") == std::string::npos ? 4 : 0;
}

TEST(SettingsFiles, OneThatCannotBeReadIsNotWrittenOverAndNamedOnce) {
    for (const UnreadableCase& c : kUnreadableCases) {
        SCOPED_TRACE(c.name);
        TestFolder user;
        SetUserSettingsFolder(user.Path());
        SetProgramFolder("");
        const std::string path = user.File("qcomfile.ini");
        ASSERT_TRUE(c.make(user, path));
        const auto type = fs::symlink_status(path).type();
        const std::string before = type == fs::file_type::regular ? user.Read("qcomfile.ini") : "";
        // The child's error output goes where the test's goes.
        testing::internal::CaptureStderr();
        const int result = c.asOrdinaryUser ? RunAsOrdinaryUser([&] { return ReadAndSaveUnreadable(path); })
                                            : ReadAndSaveUnreadable(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_TRUE(user.Read("qcomfile.ini") == before) << "the file is as it was";
        }
        size_t named = 0;
        for (size_t at = said.find(path + ": "); at != std::string::npos; at = said.find(path + ": ", at + 1))
            ++named;
        EXPECT_EQ(named, 1u) << said;
    }
    SetUserSettingsFolder("");
}

// A missing file is no unreadable one: it is written.
TEST(SettingsFiles, AMissingOneIsWritten) {
    TestFolder user;
    SetUserSettingsFolder(user.Path());
    SetProgramFolder("");
    PortSettings settings;
    EXPECT_FALSE(LoadPortSettings(settings, "qcomfile.ini"));
    settings.portName = "/dev/ttyS2";
    EXPECT_TRUE(SavePortSettings(settings, "qcomfile.ini"));
    EXPECT_EQ(user.Read("qcomfile.ini").rfind("/dev/ttyS2\n", 0), 0u);
    for (const std::string& file : UnreadableSettingsFiles())
        EXPECT_EQ(file.find(user.Path()), std::string::npos);
    SetUserSettingsFolder("");
}

// A file of mode 0444 is refused as a direct write would be, the file left as
// it was; another name in the same folder is written. Run as an ordinary
// user, since root may write any file.
TEST(AtomicWrite, RefusesAReadOnlyFileAndLeavesIt) {
    TestFolder folder;
    const std::string path = MakeReadOnlyFileOfOrdinaryUser(folder, "project.qpc", "old");
    ASSERT_FALSE(path.empty());
    const int result = RunAsOrdinaryUser([&] {
        std::string reason;
        if (WriteFileAtomically(path, TextBytes("new"), &reason)) return 1;
        if (reason != "Permission denied") return 2;
        return WriteFileAtomically(folder.File("other.qpc"), TextBytes("new"), &reason) ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(folder.Read("project.qpc"), "old");
    EXPECT_EQ(folder.Read("other.qpc"), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0444));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 2u) << "no temporary file is left";
}

// A dotfile manager keeps the user's settings as links into a folder of its
// own: the link stays and its target (also one still to be made) is written.
TEST(AtomicWrite, KeepsALinkAndWritesItsTarget) {
    TestFolder user;
    TestFolder dotfiles;
    SetUserSettingsFolder(user.Path());
    const std::string target = dotfiles.Write("qcomfile.ini", "old\n");
    ASSERT_EQ(symlink(target.c_str(), user.File("qcomfile.ini").c_str()), 0);
    EXPECT_TRUE(SaveSettingsText("new\n", "qcomfile.ini"));
    EXPECT_TRUE(fs::is_symlink(user.File("qcomfile.ini")));
    EXPECT_EQ(dotfiles.Read("qcomfile.ini"), "new\n");
    // A relative link whose target is not there yet.
    std::error_code ec;
    fs::create_symlink("../" + fs::path(dotfiles.Path()).filename().string() + "/later.ini",
                       user.File("comfile.ini"), ec);
    ASSERT_FALSE(ec);
    EXPECT_TRUE(SaveSettingsText("made\n", "comfile.ini"));
    EXPECT_TRUE(fs::is_symlink(user.File("comfile.ini")));
    EXPECT_EQ(dotfiles.Read("later.ini"), "made\n");
    SetUserSettingsFolder("");
}

}  // namespace
