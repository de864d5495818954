/*
 * Gives the document damaged, foreign or unreadable project files and saves that cannot succeed,
 * and checks that a failure changes nothing and says why. The fixture fills a project and keeps
 * its encoded bytes, which the load tests cut, alter or extend before handing them back. A
 * snapshot taken before the attempt is compared with one taken after it. The save tests also
 * compare the bytes, type, permissions or leftover temporaries of the files on disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "project_file_support.h"
#include "q730/document/document_strings.h"
#include "shared/base/string_table.h"
#include "support/full_disk.h"
#include "support/killed_write.h"
#include "support/read_only_file.h"
#include "support/special_files.h"
#include "support/test_folder.h"

using namespace q730;

namespace {

// What a failed load or save must leave as it was.
struct Snapshot {
    // The project as a save would encode it. The other members are compared on their own, so the
    // check does not rest on the encoding carrying them.
    std::vector<uint8_t> encoded;
    std::vector<std::string> factory;
    int lineCount;
    size_t initialRecords;
    std::array<uint8_t, 20> header;

    // The defaulted comparison covers each member, so a new one is compared without further work,
    // but Take() must fill it: lineCount and initialRecords have no initial value.
    bool operator==(const Snapshot&) const = default;
};

class ProjectDamageTest : public ProjectTestBase {
protected:
    // The document is filled before it is encoded, so `good` matches what it holds. If the
    // encoding fails, the ASSERT keeps the test body from running on empty bytes.
    void SetUp() override {
        ProjectTestBase::SetUp();
        FillProject(*doc, frame);
        ASSERT_TRUE(doc->EncodeProject(good));
    }

    // Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a
    // function that returns a Snapshot.
    Snapshot Take() const {
        Snapshot s;
        EXPECT_TRUE(doc->EncodeProject(s.encoded));
        for (const ParamGroup& group : doc->Groups()) {
            for (const ParamEntry& entry : group.entries) {
                s.factory.push_back(entry.factory);
            }
        }
        s.lineCount = doc->LineCount();
        s.initialRecords = doc->InitialRecords().size();
        s.header = doc->ProjectHeader();
        return s;
    }

    // Loads bytes that must be refused with the text `message`; the document stays.
    void ExpectRefused(const std::vector<uint8_t>& bytes, int message) {
        Snapshot before = Take();
        EXPECT_FALSE(doc->LoadProjectFrom(bytes));
        EXPECT_EQ(doc->ProjectMessage(), LoadString(message));
        EXPECT_TRUE(Take() == before);
    }

    std::vector<uint8_t> good;
};

// A FIFO, a device, a folder or a file past the 64 MiB bound in a project's
// place: refused at once with the file's reason, the document as it was.
TEST_F(ProjectDamageTest, FilesThatAreNoProjectAreRefusedAndTheDocumentStays) {
    for (const SpecialFile& special : SpecialFiles(64u << 20)) {
        SCOPED_TRACE(special.name);
        const std::string path = folder.File(std::string(special.name) + ".qpc");
        ASSERT_TRUE(special.make(path));
        const Snapshot before = Take();
        std::string message;
        EXPECT_FALSE(doc->Load(path, &message));
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the text and the path. The reason after them is left open, as it differs
        // between kinds of file.
        EXPECT_EQ(message.rfind(LoadString(kStrFileUnreadable) + "\n\n" + path + "\n", 0), 0u) << message;
        EXPECT_FALSE(doc->ProjectDetail().empty());
        EXPECT_TRUE(Take() == before);
    }
}

// Save over a project file of mode 0444 is refused naming the file, which
// stays as it was; Save As to another name goes. Run as an ordinary user:
// root may write any file.
TEST_F(ProjectDamageTest, SaveOverAReadOnlyFileIsRefusedNamingIt) {
    TestFolder shared;
    const std::string path = MakeReadOnlyFileOfOrdinaryUser(shared, "read-only.qpc", "old");
    ASSERT_FALSE(path.empty());
    // The returned number tells which step failed: 1 if the read-only file was written, 2 if the
    // message is absent or differs, 3 if saving under another name failed.
    const int result = RunAsOrdinaryUser([&] {
        if (doc->SaveProject(path)) return 1;
        const std::string expected = LoadString(kStrProjectNotWritten) + "\n" + path + "\nPermission denied";
        if (ui.messages.empty() || ui.messages.back() != expected) return 2;
        // The copy goes into the same folder, which shows that the refusal came from the file's
        // mode and not from the folder.
        return doc->SaveProject(shared.File("copy.qpc")) ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shared.Read("read-only.qpc"), "old");
    EXPECT_TRUE(std::filesystem::exists(shared.File("copy.qpc")));
}

// Save onto what is no regular file (a FIFO, a device node, a link to one)
// is refused naming the file and what it is; the file stays what it was.
TEST_F(ProjectDamageTest, SaveOntoWhatIsNoFileIsRefusedAndItStays) {
    for (const SpecialFile& special : UnwritableSaveTargets()) {
        SCOPED_TRACE(special.name);
        TestFolder targets;
        const std::string path = targets.File("project.qpc");
        ASSERT_TRUE(special.make(path));
        // symlink_status does not follow a link, so a link replaced by a regular file would show
        // as a changed type.
        const auto type = std::filesystem::symlink_status(path).type();
        ui.messages.clear();
        EXPECT_FALSE(doc->SaveProject(path));
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().rfind(LoadString(kStrProjectNotWritten) + "\n" + path + "\n", 0), 0u)
            << ui.messages.back();
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
    }
}

TEST_F(ProjectDamageTest, AFileCutShortIsRefusedAndTheDocumentStays) {
    // Every block boundary of the layout and a byte either side of it, and a sweep through the rest.
    const size_t notesEnd = kNotesOffset + 4 + 4 * 8 + 4 * 2004;
    // Counted back from the end of the file: 4 * 16 + 4 * 74 = 360 bytes.
    const size_t curvesStart = good.size() - 4 * (4 + 3 * 4) - 4 * (18 + 5 + 51);
    std::vector<size_t> cuts = {0,
                                1,
                                19,
                                20,
                                24,
                                28,
                                276,
                                280,
                                1560,
                                2840,
                                3040,
                                3120,
                                3280,
                                3440,
                                3600,
                                3680,
                                kNotesOffset,
                                kNotesOffset + 4,
                                notesEnd,
                                curvesStart,
                                good.size() - 1};
    // Runs over a copy, since push_back may move the storage of `cuts` and leave a loop over it
    // with invalid iterators.
    for (size_t boundary : std::vector<size_t>(cuts)) {
        cuts.push_back(boundary + 1);
        // A boundary of 0 has no byte before it, and subtracting 1 from an unsigned 0 would wrap
        // to a huge length.
        cuts.push_back(boundary > 0 ? boundary - 1 : 0);
    }
    // Steps of 7 reach each position within a 4-byte field in turn: 0, 7, 14 and 21 leave 0, 3, 2
    // and 1 when divided by 4.
    for (size_t length = 0; length < good.size(); length += 7) {
        cuts.push_back(length);
    }
    Snapshot before = Take();
    for (size_t length : cuts) {
        // The last boundary plus 1 is the full length, which would be the whole, loadable file.
        // The bound takes at least one byte off.
        std::vector<uint8_t> cut(
            good.begin(), good.begin() + static_cast<std::ptrdiff_t>(std::min(length, good.size() - 1)));
        ASSERT_FALSE(doc->LoadProjectFrom(cut)) << "cut at " << length;
        ASSERT_EQ(doc->ProjectMessage(), LoadString(kStrFileUnreadable)) << "cut at " << length;
    }
    EXPECT_TRUE(Take() == before);
}

TEST_F(ProjectDamageTest, DamagedFieldsAreRefusedAndTheDocumentStays) {
    // Writes the value low byte first, the byte order of the file: 0x00FFFFFF becomes FF FF FF 00.
    auto put32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    const size_t notesEnd = kNotesOffset + 4 + 3 * 8 + 4 * 2004 + 8;  // four lists, four notes
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int message;
    };
    // The values lie just past a limit or far beyond it: version 24 follows 23, which still loads,
    // 53 is one above the longest comment, and 0xFFFFFFFF is -1 when read as a signed number.
    const Case cases[] = {
        {"format mark", 4, 2, kStrFileUnreadable},
        {"version 24", 0, 24, kStrProjectTooNew},
        {"version 0xFFFF", 0, 0xFFFF, kStrProjectTooNew},
        {"list count past the end", kNotesOffset, 0x00FFFFFF, kStrFileUnreadable},
        {"negative list count", kNotesOffset, 0xFFFFFFFF, kStrFileUnreadable},
        {"entry count past the end", kNotesOffset + 4, 1000, kStrFileUnreadable},
        {"comment length above 52", notesEnd, 53, kStrFileUnreadable},
        {"comment length past the end", notesEnd, 0x7FFFFFFF, kStrFileUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // The version takes only the first two bytes. put32 would also overwrite the two after it,
        // and the case would then damage more than it names.
        if (c.at == 0) {
            bytes[0] = static_cast<uint8_t>(c.value);
            bytes[1] = static_cast<uint8_t>(c.value >> 8);
        } else {
            put32(bytes, c.at, c.value);
        }
        ExpectRefused(bytes, c.message);
    }
}

TEST_F(ProjectDamageTest, BadLengthsInTheValueBlockAreRefused) {
    // A version 1 file ends with its group block: group count, then per group its count and values.
    std::vector<std::vector<std::string>> groups(24);
    groups[0] = {"1", "2"};
    std::vector<uint8_t> base = OldProjectFile(1, groups);
    // The group block starts 4 + 800 * 4 = 3204 bytes after kNotesOffset. The group count is at
    // its start, the entry count of group 0 at + 4 and the length of its first value at + 8.
    const size_t groupBlock = kNotesOffset + 4 + 800 * 4;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // The file holds 24 groups, so a count of 25 sends the reader past the end. The length
    // 0xFFFFFFF0 tests for wrapping: added in 32 bits to the value's start at groupBlock + 12 it
    // gives groupBlock - 4, which looks like a place inside the file.
    const Case cases[] = {
        {"group count past the end", groupBlock, 25},
        {"entry count past the end", groupBlock + 4, 0x10000000},
        {"value of 20 characters", groupBlock + 8, 20},
        {"value length past the end", groupBlock + 8, 0xFFFFFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = base;
        for (int i = 0; i < 4; ++i) {
            bytes[c.at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        }
        ExpectRefused(bytes, kStrFileUnreadable);
    }
}

TEST_F(ProjectDamageTest, ValuesThatTheTableCannotHoldAreRefused) {
    std::vector<std::vector<std::string>> groups(24);
    groups[1] = std::vector<std::string>(16, "x");  // group 01 has 15 entries
    // The file itself is well formed, so the message is that it does not fit the definition, not
    // that it is unreadable.
    ExpectRefused(OldProjectFile(23, groups), kStrProjectDoesNotFitDefinition);
    // Empties group 01 again, so the value in the group at index 24, which the table of 24 groups
    // does not have, is the only reason for the second refusal.
    groups.assign(25, {});
    groups[24] = {"x"};
    ExpectRefused(OldProjectFile(23, groups), kStrProjectDoesNotFitDefinition);
    groups.assign(25, {});  // a 25th group without values touches nothing
    EXPECT_TRUE(doc->LoadProjectFrom(OldProjectFile(23, groups))) << doc->ProjectMessage();
}

TEST_F(ProjectDamageTest, MoreCommentLinesThanTheProgramHoldsAreRefused) {
    std::vector<uint8_t> bytes = good;
    // The flags start at 276 + 4 + 1280 + 1280 = 2840, one byte for each of 200 lines, and end at
    // 3040.
    const size_t flags = 276 + 4 + 1280 + 1280;
    std::fill(bytes.begin() + flags, bytes.begin() + flags + 121, uint8_t{1});
    ExpectRefused(bytes, kStrFileUnreadable);
    std::fill(bytes.begin() + flags, bytes.begin() + flags + 200, uint8_t{0});
    std::fill(bytes.begin() + flags + 80, bytes.begin() + flags + 200, uint8_t{1});
    ASSERT_TRUE(doc->LoadProjectFrom(bytes));
    EXPECT_EQ(doc->LineCount(), 200);
}

TEST_F(ProjectDamageTest, BytesAfterTheEndAreRefusedInCurrentFilesOnly) {
    std::vector<uint8_t> bytes = good;
    bytes.push_back(0);
    ExpectRefused(bytes, kStrFileUnreadable);
    // The same extra byte after a version 22 file must not stop the load, so the check for
    // trailing bytes depends on the version.
    std::vector<uint8_t> old = OldProjectFile(22, std::vector<std::vector<std::string>>(24));
    old.push_back(0);
    EXPECT_TRUE(doc->LoadProjectFrom(old)) << doc->ProjectMessage();
}

TEST_F(ProjectDamageTest, AnUnreadableFileLeavesTheDocument) {
    Snapshot before = Take();
    EXPECT_FALSE(doc->LoadProject(folder.File("absent.qpc")));
    EXPECT_EQ(doc->ProjectMessage(), LoadString(kStrFileUnreadable));
    EXPECT_FALSE(doc->LoadProject(folder.Path().string()));  // a folder
    EXPECT_TRUE(Take() == before);
}

// Saving.

TEST_F(ProjectDamageTest, AValueTooLongForTheFileIsRefusedBeforeAnythingIsWritten) {
    const std::string path = folder.File("kept.qpc");
    ASSERT_TRUE(doc->SaveProject(path));
    std::vector<uint8_t> old = ReadFile(path);
    // Twenty characters are one of the lengths a load refuses as well, so such a file could not be
    // read back. The message must name the parameter, group 2 entry 1, as 02-01.
    doc->Groups()[2].entries[1].setValue = std::string(20, '9');
    EXPECT_FALSE(doc->SaveProject(path));
    EXPECT_EQ(ReadFile(path), old);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("02-01"), std::string::npos) << ui.messages[0];

    // Makes the value short again, so only the text of the trend curve can cause the second
    // refusal.
    doc->Groups()[2].entries[1].setValue = "1";
    frame.trendCurves[3].itemText = std::string(52, 'i');
    EXPECT_FALSE(doc->SaveProject(path));
    EXPECT_EQ(ReadFile(path), old);
}

TEST_F(ProjectDamageTest, ASaveIntoAMissingFolderFailsAndSaysWhy) {
    Snapshot before = Take();
    EXPECT_FALSE(doc->SaveProject(folder.File("no-such-folder/p.qpc")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind(LoadString(kStrProjectNotWritten), 0), 0u);
    EXPECT_TRUE(Take() == before);
}

TEST_F(ProjectDamageTest, AFailedWriteKeepsTheOldFileAndTheProject) {
    const std::string path = folder.File("old.qpc");
    doc->Groups()[0].entries[1].setValue = "old";
    ASSERT_TRUE(doc->SaveProject(path));
    std::vector<uint8_t> old = ReadFile(path);
    doc->Groups()[0].entries[1].setValue = "new";
    // Taken after the edit, so the snapshot holds the unsaved "new": a failed save must not undo
    // what the user has changed.
    Snapshot before = Take();
    {
        // The four notes alone take 8016 bytes, so a limit of 4096 breaks the write midway. The
        // inner block ends the limit, which lets the last save of the test succeed.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(doc->SaveProject(path));
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(Take() == before);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    EXPECT_EQ(files, 0u);  // no temporary file left behind
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind(LoadString(kStrProjectNotWritten), 0), 0u);
    EXPECT_TRUE(doc->SaveProject(path));
    // The value went from "old" to "new", so bytes that differ prove that the second save reached
    // the file.
    EXPECT_NE(ReadFile(path), old);
}

// Only this project's temporary files whose names a save gives (one a killed
// save really left among them) go; another project's stays.
TEST_F(ProjectDamageTest, ASaveRemovesTheTemporaryAKilledSaveLeft) {
    const std::string path = folder.File("T.qpc");
    ASSERT_TRUE(doc->SaveProject(path));
    // The save is killed partway and cannot clean up after itself, so a real temporary name is
    // tested beside the two made by hand.
    ASSERT_TRUE(KillMidWrite([&] { doc->SaveProject(path); }, 4096));
    std::ofstream(folder.File(".T.qpc.7.tmp")) << "half";
    std::ofstream(folder.File(".U.qpc.123456.tmp")) << "half";
    // One from the killed save and two written by hand. Without this check the test could pass
    // although the kill left nothing to remove.
    ASSERT_EQ(TemporaryFilesIn(folder.Path().string()).size(), 3u) << "the killed save left its temporary";
    EXPECT_TRUE(doc->SaveProject(path));
    EXPECT_EQ(TemporaryFilesIn(folder.Path().string()), std::vector<std::string>{".U.qpc.123456.tmp"});
}

TEST_F(ProjectDamageTest, ASaveKeepsTheFilesPermissions) {
    const std::string path = folder.File("mode.qpc");
    ASSERT_TRUE(doc->SaveProject(path));
    // Sets mode 0640. A save that puts a new file in place of the old one would bring that file's
    // own mode unless it carries the old one over.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(doc->SaveProject(path));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

}  // namespace

namespace {

// A file that does not open names itself and why: the system's reason, or
// which part of the project file is damaged.
TEST_F(ProjectDamageTest, AFileThatDoesNotOpenIsNamedWithItsReason) {
    // The stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the path is returned and loaded.
    const auto write = [this](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    std::vector<uint8_t> noMark = good;
    // Turns over each bit of the first byte of the format mark, so it differs whatever it held.
    noMark[4] ^= 0xFF;
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::filesystem::create_directory(folder.File("a folder.qpc"));
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    // The cuts are placed to fall in a known block. Taking 1000 bytes off the end removes the 360
    // bytes of the curves and 640 before them, which lands in the parameter values. The first two
    // reasons are the system's own texts.
    const Case cases[] = {
        {"missing", folder.File("gone.qpc"), "No such file or directory"},
        {"folder", folder.File("a folder.qpc"), "Is a directory"},
        {"no project file", write("mark.qpc", noMark), LoadString(kStrNoProjectFile)},
        {"cut in the ladder program", write("ladder.qpc", {good.begin(), good.begin() + kNotesOffset}),
         "The file is damaged in the ladder program."},
        {"cut in the values", write("values.qpc", {good.begin(), good.end() - 1000}),
         "The file is damaged in the parameter values."},
        {"bytes after the end", write("end.qpc", trailing),
         "The file is damaged in its end (bytes follow the last block)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = Take();
        std::string message;
        EXPECT_FALSE(doc->Load(c.path, &message));
        // Compares the whole message, so the path must stand on its own line and the reason must
        // follow with nothing after it.
        EXPECT_EQ(message, LoadString(kStrFileUnreadable) + "\n\n" + c.path + "\n" + c.reason);
        EXPECT_TRUE(Take() == before);
    }
}

}  // namespace
