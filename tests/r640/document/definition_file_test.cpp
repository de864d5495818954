// The R640 definition files: their grammar, and files that do not serve the
// drive link.
#include "r640/document/definition_file.h"

#include <gtest/gtest.h>

#include "data_folder.h"
#include "support/test_folder.h"

using namespace r640;

namespace {


// A line splits at '@', '$' and '*' into text, factory value, set value and rest. A line with '#'
// closes the group and names it with what follows the '#', markers included.
TEST(R640Definitions, LinesBecomeEntriesAndGroups) {
    // Three entries result: the full line without its carriage return, the line without markers,
    // kept whole as rest, and the blank line, which still takes a position. The last line is
    // dropped because no '#' line follows it.
    const std::vector<ParamGroup> groups =
        ParseParamDefinitions("00-01 Run@0$1*rest\r\nno markers\n\nname#Basic@$*\n00-02 dropped@1$2*\n");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].m_strName, "Basic@$*");
    ASSERT_EQ(groups[0].m_entries.size(), 3u);
    const ParamEntry& first = groups[0].m_entries[0];
    EXPECT_EQ(first.m_strText + "|" + first.m_strFactory + "|" + first.m_strSet + "|" + first.m_strRest,
              "00-01 Run|0|1|rest");
    EXPECT_EQ(groups[0].m_entries[1].m_strText, "");
    EXPECT_EQ(groups[0].m_entries[1].m_strRest, "no markers");
    EXPECT_EQ(groups[0].m_entries[2].m_strRest, "");
}

TEST(R640Definitions, ShippedFilesServeTheirFamily) {
    for (int family : {1, 2}) {
        std::vector<ParamGroup> groups;
        std::string error;
        ASSERT_TRUE(
            LoadParamDefinitions(kData + (family == 1 ? "PARAM.DAT" : "PARAMS.DAT"), family, groups, error))
            << error;
        EXPECT_EQ(groups[0].m_entries[0].m_strText.substr(0, 5), family == 1 ? "00-01" : "00-00");
        EXPECT_EQ(groups[2].m_entries.size(), family == 1 ? 5u : 17u);
    }
}

TEST(R640Definitions, UnfitFilesAreRefusedByName) {
    TestFolder folder;
    struct Case {
        std::string path;
        int family;
        const char* message;
    };
    // The first path is never written. The second gives the family 1 file to family 2, which needs
    // 21 parameters in group 00 and finds 20.
    const Case cases[] = {
        {folder.File("PARAM.DAT"), 1, "PARAM.DAT: the file cannot be opened."},
        {kData + "PARAM.DAT", 2, "PARAM.DAT: group 00 has 20 parameters, the drive link needs 21."},
        {folder.Write("short.DAT", "00-01 a@0$0*\n#00\n"), 1,
         "short.DAT: group 00 has 1 parameters, the drive link needs 20."},
    };
    for (const Case& c : cases) {
        // Starting with one group makes a refused load that clears or fills the list visible.
        std::vector<ParamGroup> groups(1);
        std::string error;
        EXPECT_FALSE(LoadParamDefinitions(c.path, c.family, groups, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(groups.size(), 1u);  // untouched
    }
}

}  // namespace
