/*
 * Checks the string table through small files written to the temporary folder, loaded singly or as
 * a folder and then looked up by number; the last test loads the shipped bundles. Lookups name no
 * table, so they read what earlier loads in the same process left. The tests that write files
 * therefore keep to separate numbers from 900001, 900010 and 900100. A number without a text comes
 * back as # and the number, which is how a test sees that nothing was stored.
 */
#include "shared/base/string_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shared/base/ui_services.h"

namespace {

// The unnamed stream ends with its statement, so the file is closed before a loader opens it.
// Binary mode keeps line ends as given, and a reused name replaces the earlier content.
std::string WriteTemp(const std::string& name, const std::string& content) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(StringTable, EscapesAndMissingEntries) {
    const auto path =
        WriteTemp("strings-ok.txt",
                  "# comment\n\n900001 \"two\\nlines \\\"quoted\\\" \"\r\n900002 \"100%% at %d%s\"\n");
    ASSERT_TRUE(LoadStringTable(path));
    // The space before the closing quote belongs to the text, the \r after it does not.
    EXPECT_EQ(LoadString(900001), "two\nlines \"quoted\" ");
    EXPECT_EQ(LoadString(900003), "#900003");
    // Only one %d is filled; other conversions stay as text and read nothing.
    EXPECT_EQ(FormatString(900002, 5), "100% at 5%s");
}

TEST(StringTable, MalformedFileIsRefusedWhole) {
    const char* bad[] = {"900010 \"ok\"\n900011 no quotes\n", "900012 \"unterminated\n", "\"no number\"\n",
                         "900013 \"bad escape \\q\"\n", "900014 \"trailing\" junk\n"};
    for (const char* content : bad) {
        std::string error;
        EXPECT_FALSE(LoadStringTable(WriteTemp("strings-bad.txt", content), &error)) << content;
        EXPECT_FALSE(error.empty());
    }
    // 900010 stands on a good line ahead of the bad 900011, so storing entries while still reading
    // would show here.
    EXPECT_EQ(LoadString(900010), "#900010") << "nothing of a refused file is kept";
    std::string error;
    EXPECT_FALSE(LoadStringTable("/nonexistent/strings.txt", &error));
}

}  // namespace

namespace {

TEST(StringTable, BundleLoadsEveryStringsFileAndRefusesDoubles) {
    // The process number keeps runs at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + "bundle-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/strings.txt") << "900100 \"a\"\n";
    std::ofstream(folder + "/strings-more.txt") << "900101 \"b\"\n";
    // The entry itself is well formed, so only the file's name keeps it out.
    std::ofstream(folder + "/other.txt") << "900102 \"not a string file\"\n";
    ASSERT_TRUE(LoadStringBundle(folder));
    EXPECT_EQ(LoadString(900100), "a");
    EXPECT_EQ(LoadString(900101), "b");
    EXPECT_EQ(LoadString(900102), "#900102");

    std::ofstream(folder + "/strings-twice.txt") << "900100 \"again\"\n";
    std::string error;
    EXPECT_FALSE(LoadStringBundle(folder, &error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
    EXPECT_FALSE(LoadStringBundle(folder + "/missing", &error));
    std::filesystem::remove_all(folder);
}

// Each program's bundle loads, every number given once: the texts both
// programs show come from their one shared file, defined nowhere else.
TEST(StringTable, ShippedBundlesLoad) {
    for (const char* bundle : {"q730", "r640"}) {
        std::string error;
        EXPECT_TRUE(
            LoadStringBundle(std::string(FERROWEN_SOURCE_DIR "/resources/") + bundle + "/Uiskin", &error))
            << error;
    }
}

}  // namespace
