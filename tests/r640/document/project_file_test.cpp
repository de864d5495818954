// The R640 project file: its layout, old files, and damaged files that change nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "r640/document/data_file_cache.h"
#include "data_folder.h"
#include "r640/document/model_table.h"
#include "r640/document/r640_doc.h"
#include "shared/base/byte_stream.h"
#include "shared/base/string_table.h"
#include "support/killed_write.h"
#include "support/read_only_file.h"
#include "support/special_files.h"
#include "support/test_folder.h"

using namespace r640;

namespace {


class R640ProjectFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-document.txt"));
        project.m_strProgramFolder = kData;
        project.m_strModel = "R640-2P5-Hxx";
    }
    // A file of a version and model with group 00's values and, from version
    // 3 on, four curves named "c"; nothing after them.
    static std::vector<uint8_t> OldFile(int version, const std::string& model,
                                        std::vector<std::string> values) {
        ByteWriter out;
        out.I32(version);
        out.Text(model);
        out.I32(1);
        out.I32(static_cast<int32_t>(values.size()));
        for (const std::string& value : values) out.Text(value);
        for (int curve = 0; version > 2 && curve < 4; ++curve) {
            out.I32(1);
            for (const char* text : {"c", "1", "0"}) out.Text(text);
        }
        return out.Take();
    }

    ProjectValues project;
};

// A FIFO, a device, a folder or a file past the 16 MiB bound in a project's
// place: refused at once naming the file, the project as it was. A project
// of the program's own data files is refused the same way when its
// definition file is made special.
TEST_F(R640ProjectFile, FilesThatAreNoProjectAreRefusedNamed) {
    for (const SpecialFile& special : SpecialFiles(16u << 20)) {
        SCOPED_TRACE(special.name);
        TestFolder folder;
        const std::string path = folder.File("line.rf7");
        ASSERT_TRUE(special.make(path));
        CR640Doc document(project);
        const std::vector<uint8_t> before = document.SerializeProject();
        EXPECT_FALSE(document.OnOpenDocument(path));
        EXPECT_NE(document.LastError().find("line.rf7: "), std::string::npos) << document.LastError();
        EXPECT_EQ(document.SerializeProject(), before);
        EXPECT_EQ(project.m_strProjectPath, "");

        ASSERT_TRUE(special.make(folder.File("PARAM.DAT")));
        EXPECT_FALSE(ReadFileText(folder.File("PARAM.DAT")).has_value());
    }
}

// Save over a project file of mode 0444 is refused naming the file, which
// stays as it was; Save As to another name goes. Run as an ordinary user:
// root may write any file.
TEST_F(R640ProjectFile, SaveOverAReadOnlyFileIsRefusedNamingIt) {
    TestFolder shared;
    const std::string path = MakeReadOnlyFileOfOrdinaryUser(shared, "read-only.rf7", "old");
    ASSERT_FALSE(path.empty());
    CR640Doc document(project);
    const int result = RunAsOrdinaryUser([&] {
        if (document.SaveTo(path)) return 1;
        if (document.LastError() != path + ": Permission denied") return 2;
        return document.SaveTo(shared.File("copy.rf7")) ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shared.Read("read-only.rf7"), "old");
    EXPECT_TRUE(std::filesystem::exists(shared.File("copy.rf7")));
}

TEST_F(R640ProjectFile, StartsWithVersionModelAndGroups) {
    CR640Doc document(project);
    const std::vector<uint8_t> bytes = document.SerializeProject();
    const std::vector<uint8_t> head = {0x06, 0, 0, 0, 0x0C, 0, 0, 0};
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), head);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 20), "R640-2P5-Hxx");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 28),
              (std::vector<uint8_t>{0x0E, 0, 0, 0, 0x14, 0, 0, 0}));
}

TEST_F(R640ProjectFile, WrittenAndReadBack) {
    CR640Doc document(project);
    document.Groups()[5].m_entries[3].m_strSet = "12.34";
    project.m_nBaseFreq = 1;
    project.m_curves[2] = {3, "Output current", "20.00", "1.00"};
    project.m_strTitle = "Line 4";
    const std::vector<uint8_t> bytes = document.SerializeProject();

    ProjectValues other;
    other.m_strProgramFolder = kData;
    CR640Doc reread(other);
    ASSERT_TRUE(reread.LoadProject(bytes, "p.rf7")) << reread.LastError();
    EXPECT_EQ(reread.Groups()[5].m_entries[3].m_strSet, "12.34");
    EXPECT_EQ(other.m_nModelCode, 1205);
    EXPECT_EQ(other.m_nBaseFreq, 1);
    EXPECT_EQ(other.m_curves[2].name, "Output current");
    EXPECT_EQ(other.m_strTitle, "Line 4");
    EXPECT_EQ(reread.SerializeProject(), bytes);
}

TEST_F(R640ProjectFile, OldModelTextsAndPositions) {
    struct Case {
        int version;
        const char* stored;
        const char* model;
        size_t position;  // where group 00's first value lands
    };
    const Case cases[] = {
        {4, "R640S-101-H", "R640-101-SHxx", 1},
        {5, "R640S-101-H", "R640-101-SHxx", 0},
        {4, "R640-101-H", "R640-101-Hxx", 0},
        {2, "R640-101-SHxx", "R640-101-SHxx", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CR640Doc document(project);
        ASSERT_TRUE(document.LoadProject(OldFile(c.version, c.stored, {"7"}), "old.rf7"))
            << document.LastError();
        EXPECT_EQ(project.m_strModel, c.model);
        EXPECT_EQ(document.Groups()[0].m_entries[c.position].m_strSet, "7");
        EXPECT_EQ(project.m_curves[0].name,
                  c.version > 2 ? "c" : "No display");  // no curves before version 3
    }
}

// Every model of both families comes back with its own code, name and
// values, whichever family's project the program had open before.
TEST_F(R640ProjectFile, EveryModelReopensAsItself) {
    TestFolder folder;
    const ModelRecord before[] = {{1205, "R640-2P5-Hxx", "2P5"}, {17826999, "R640-2P7-SHxx", "2P7"}};
    for (const ModelRecord& model : ModelTable()) {
        ProjectValues written;
        written.m_strProgramFolder = kData;
        written.m_strModel = model.name;
        written.m_nModelCode = model.code;
        CR640Doc source(written);
        ASSERT_TRUE(source.LastError().empty()) << model.name << ": " << source.LastError();
        for (size_t g = 0; g < source.Groups().size(); ++g) {
            auto& entries = source.Groups()[g].m_entries;
            for (size_t k = 0; k < entries.size(); ++k)
                entries[k].m_strSet = std::to_string(g) + "." + std::to_string(k);
        }
        const std::string path = folder.File(std::to_string(model.code) + ".rf7");
        ASSERT_TRUE(source.SaveTo(path)) << source.LastError();
        for (const ModelRecord& open : before) {
            SCOPED_TRACE(testing::Message() << model.name << " after " << open.name);
            ProjectValues values;
            values.m_strProgramFolder = kData;
            values.m_strModel = open.name;
            values.m_nModelCode = open.code;
            CR640Doc reader(values);
            ASSERT_TRUE(reader.OnOpenDocument(path)) << reader.LastError();
            EXPECT_EQ(values.m_nModelCode, model.code);
            EXPECT_EQ(values.m_strModel, model.name);
            // The same layout, model text and every set value.
            EXPECT_EQ(reader.SerializeProject(), source.SerializeProject());
        }
    }
}

// A reseller's model saved under its name with "xx" appended opens as that model.
TEST_F(R640ProjectFile, ResellerNameWithXxIsItsModel) {
    for (const char* stored : {"M7-6300-E2P2xx", "M7-6300-E2P2"}) {
        SCOPED_TRACE(stored);
        project.m_strModel = "R640-2P7-SHxx";
        project.m_nModelCode = 17826999;
        CR640Doc document(project);
        ASSERT_TRUE(document.LoadProject(OldFile(6, stored, {"7"}), "e2p2.rf7")) << document.LastError();
        EXPECT_EQ(project.m_strModel, "M7-6300-E2P2");
        EXPECT_EQ(project.m_nModelCode, 17826994);
    }
}

// A damaged file is refused with its name and why; the project stays as it was.
TEST_F(R640ProjectFile, DamagedFilesChangeNothing) {
    CR640Doc document(project);
    std::vector<uint8_t> whole = document.SerializeProject();
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 40);
    std::vector<uint8_t> tooMany = OldFile(6, "R640-2P5-Hxx", std::vector<std::string>(21, "1"));
    std::vector<uint8_t> longText = OldFile(6, "R640-2P5-Hxx", {std::string(100, 'x')});
    std::vector<uint8_t> newer = OldFile(7, "R640-2P5-Hxx", {});
    // Bytes of no project: a version number far beyond ours, none at all, a
    // later version that names no model, a model name that is no text.
    std::vector<uint8_t> random(706);
    uint32_t seed = 7;
    for (uint8_t& byte : random) byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    random[3] = 0x10;  // as the file seen: a first word that reads as a later version
    std::vector<uint8_t> versionZero = OldFile(0, "R640-2P5-Hxx", {});
    std::vector<uint8_t> newerNoModel = OldFile(7, "PNG image", {});
    std::vector<uint8_t> noModelText = {6, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'R'};
    const char* const notAProject = "Can't open the file! p.rf7 is not an R640 project or is damaged.";
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {cut, "Can't open the file! p.rf7: the file ends too early."},
        {tooMany, "Can't open the file! p.rf7: more parameters in a group than the table has."},
        {longText, "Can't open the file! p.rf7: a text is longer than 99 bytes."},
        {newer, "The software version is too old, can't open the file! please download the latest version!"},
        {random, notAProject},
        {versionZero, notAProject},
        {newerNoModel, notAProject},
        {noModelText, notAProject},
        {{1, 0}, notAProject},
    };
    document.Groups()[0].m_entries[0].m_strSet = "kept";
    project.m_strModel = "R640-2P5-Hxx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(document.LoadProject(c.bytes, "p.rf7"));
        EXPECT_EQ(document.LastError(), c.message);
        EXPECT_EQ(document.Groups()[0].m_entries[0].m_strSet, "kept");
        EXPECT_EQ(project.m_strModel, "R640-2P5-Hxx");
    }
}

// A save that cannot replace what is at the path reports it and leaves it.
TEST_F(R640ProjectFile, FailedSaveIsReported) {
    TestFolder folder;
    CR640Doc document(project);
    const std::string path = folder.File("p.rf7");
    std::filesystem::create_directory(path);
    std::ofstream(path + "/inside") << "old";
    EXPECT_FALSE(document.SaveTo(path));
    EXPECT_NE(document.LastError().find(path), std::string::npos) << document.LastError();
    EXPECT_TRUE(std::filesystem::exists(path + "/inside"));
    EXPECT_TRUE(project.m_strProjectPath.empty());
}

// The next save removes the temporary file a killed save left; another
// project's stays.
TEST_F(R640ProjectFile, ASaveRemovesTheTemporaryAKilledSaveLeft) {
    TestFolder folder;
    CR640Doc document(project);
    const std::string path = folder.File("T.rf7");
    ASSERT_TRUE(KillMidWrite([&] { document.SaveTo(path); }, 16));
    std::ofstream(folder.File(".U.rf7.123456.tmp")) << "half";
    ASSERT_EQ(TemporaryFilesIn(folder.Path()).size(), 2u) << "the killed save left its temporary";
    EXPECT_TRUE(document.SaveTo(path)) << document.LastError();
    EXPECT_EQ(TemporaryFilesIn(folder.Path()), std::vector<std::string>{".U.rf7.123456.tmp"});
}

TEST_F(R640ProjectFile, ChangedFlagsByListRow) {
    CR640Doc document(project);
    document.m_paramChanged[1 * 100 + 2] = 1;
    const int rowsOfGroup0 = 1 + static_cast<int>(document.Groups()[0].m_entries.size());
    EXPECT_EQ(document.IsParamChanged(rowsOfGroup0 + 3, -1), 1);  // group 01's heading, then entries 0, 1, 2
    EXPECT_EQ(document.IsParamChanged(rowsOfGroup0, -1), 0);      // the heading itself
    EXPECT_EQ(document.IsParamChanged(3, 1), 1);
    EXPECT_EQ(document.IsParamChanged(0, 1), 0);
}

}  // namespace
