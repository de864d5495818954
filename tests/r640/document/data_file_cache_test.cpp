// The data files are parsed once and kept; a file replaced on disk is read
// again, and a damaged one keeps giving its message.
#include "r640/document/data_file_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_folder.h"
#include "r640/document/r640_doc.h"
#include "shared/base/string_table.h"
#include "support/test_folder.h"

using namespace r640;

namespace {

constexpr int kSecondFamilyModel = 17826997;

std::string ShippedText(const std::string& name) {
    std::ifstream in(kData + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rewrites a file of the folder and gives it a modification time of its own,
// `seconds` after the time it had, so that the test does not depend on the
// clock's step between two writes.
void Replace(const TestFolder& folder, const std::string& name, const std::string& text, int seconds) {
    const std::string path = folder.File(name);
    const auto before = std::filesystem::last_write_time(path);
    folder.Write(name, text);
    std::filesystem::last_write_time(path, before + std::chrono::seconds(seconds));
}

// A second-family project in a folder of its own holding copies of the data files.
struct CopiedFiles {
    CopiedFiles() {
        for (const char* name : {"PARAM.DAT", "PARAMS.DAT", "IntialParam.DAT"})
            folder.Write(name, ShippedText(name));
        project.m_strProgramFolder = folder.Path() + "/";
        project.m_nModelCode = kSecondFamilyModel;
    }
    TestFolder folder;
    ProjectValues project;
};

TEST(R640DataFileCache, ParsesOnceWhileTheFileStaysTheSame) {
    TestFolder folder;
    const std::string path = folder.Write("a.DAT", "one");
    int parses = 0;
    StampedFileCache<std::string> cache([&parses](std::string_view text) {
        ++parses;
        return std::string(text);
    });
    EXPECT_EQ(*cache.Get(path), "one");
    EXPECT_EQ(*cache.Get(path), "one");
    EXPECT_EQ(parses, 1);
    Replace(folder, "a.DAT", "two", 1);
    EXPECT_EQ(*cache.Get(path), "two");
    EXPECT_EQ(parses, 2);
    std::filesystem::remove(path);
    EXPECT_EQ(cache.Get(path), nullptr);
}

// A replaced definition file is seen whether its size or only its time tells.
TEST(R640DataFileCache, ReplacedDefinitionFileIsReadAgain) {
    struct Case {
        const char* what;
        std::string replacement;  // for the first line's name
        int seconds;
    };
    const Case cases[] = {
        {"longer name, same time", "Longer name of the first parameter", 0},
        {"same size, later time", "", 2},
    };
    for (const Case& c : cases) {
        CopiedFiles files;
        CR640Doc document(files.project);
        ASSERT_TRUE(document.LastError().empty()) << document.LastError();
        std::string text = ShippedText("PARAMS.DAT");
        const size_t at = text.find('@');
        const std::string name = text.substr(6, at - 6);
        const std::string wanted = c.replacement.empty() ? std::string(name.size(), 'X') : c.replacement;
        text.replace(6, at - 6, wanted);
        Replace(files.folder, "PARAMS.DAT", text, c.seconds);
        ASSERT_TRUE(document.ReloadDefinitions()) << c.what << ": " << document.LastError();
        EXPECT_EQ(document.Groups()[0].m_entries[0].m_strText.substr(6), wanted) << c.what;
    }
}

// A file damaged after it was read gives its message, each time, naming the
// file and the group; the table stays; mended, it serves again.
TEST(R640DataFileCache, DamagedDefinitionFileKeepsItsMessage) {
    CopiedFiles files;
    CR640Doc document(files.project);
    const std::string good = ShippedText("PARAMS.DAT");
    std::string damaged = good;
    const size_t line = damaged.find("\n03-");
    damaged.erase(line, damaged.find('\n', line + 1) - line);
    Replace(files.folder, "PARAMS.DAT", damaged, 1);
    const std::string before = document.Groups()[3].m_entries[0].m_strText;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(document.ReloadDefinitions());
        EXPECT_EQ(document.LastError(), "PARAMS.DAT: group 03 has 18 parameters, the drive link needs 19.");
        EXPECT_EQ(document.Groups()[3].m_entries[0].m_strText, before);
    }
    Replace(files.folder, "PARAMS.DAT", good, 2);
    EXPECT_TRUE(document.ReloadDefinitions()) << document.LastError();
    std::filesystem::remove(files.folder.File("PARAMS.DAT"));
    EXPECT_FALSE(document.ReloadDefinitions());
    EXPECT_EQ(document.LastError(), "PARAMS.DAT: the file cannot be opened.");
}

// A replaced initial-value file gives a new project its new values.
TEST(R640DataFileCache, ReplacedInitialValuesAreReadAgain) {
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-document.txt"));
    CopiedFiles files;
    CR640Doc document(files.project);
    ASSERT_TRUE(document.OnNewDocument()) << document.LastError();
    const std::string first = document.Groups()[1].m_entries[1].m_strFactory;
    std::string text = ShippedText("IntialParam.DAT");
    const size_t from = text.find(':') + 1;
    const size_t to = text.find('\n');
    std::string line = "9";
    for (int column = 1; column < 30; ++column) line += ",9";
    text.replace(from, to - from, line);
    Replace(files.folder, "IntialParam.DAT", text, 1);
    ASSERT_TRUE(document.OnNewDocument()) << document.LastError();
    EXPECT_NE(first, "9");
    EXPECT_EQ(document.Groups()[1].m_entries[1].m_strFactory, "9");
    Replace(files.folder, "IntialParam.DAT", "01-01:1,2,3\nEND\n", 2);
    EXPECT_FALSE(document.OnNewDocument());
    EXPECT_EQ(document.LastError(),
              "Can't open the file! IntialParam.DAT: it has 1 lines, the model needs 21.");
}

}  // namespace
