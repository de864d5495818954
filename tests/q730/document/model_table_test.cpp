/*
 * Checks the fixed model table in both directions, code to name and name to code, and the reading
 * of a model list into names and descriptions. The two lists run in parallel, so description i
 * belongs to name i. A read that fails must leave both empty.
 */
#include "q730/document/model_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "project_fixture.h"
#include "q730/document/model_list_file.h"

using namespace q730;

namespace {

TEST(ModelTable, NamesFollowTheCodeRanges) {
    EXPECT_EQ(ModelTable().size(), 44u);
    // The names lie in two ranges, 1 to 18 and 33 to 58, which makes 18 + 26 = 44 models. The
    // codes just outside each range must give an empty name.
    const std::pair<int, const char*> cases[] = {
        {1, "Q730-2001-H"},
        {3, "Q730-2003-H"},
        {4, "Q730-2005-H3"},
        {18, "Q730-2175-H3"},
        {33, "M7-\u041D4100-001H"},
        {46, "M7-\u041D4100-075H"},
        {47, "Q730-4100-H3"},
        {58, "Q730-4800-H3"},
        {0, ""},
        {19, ""},
        {32, ""},
        {59, ""},
        {-1, ""},
    };
    for (auto [code, name] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ModelNameFromCode(code), name);
        if (*name != '\0') {
            EXPECT_EQ(ModelCodeFromName(name), code);
        }
    }
    EXPECT_EQ(ModelCodeFromName("M7-H4100-001H"), 0);  // a Latin H is another name
}

TEST(ModelList, ModelLinesAndTheirDescriptions) {
    LoadDocumentStrings();
    std::istringstream in(
        "orphan description line\n"
        "TYPE:Q730-2001-H;\r\n"
        "  200 V, 0.1 kW  \r\n"
        "abcd\n"
        "\tsingle phase\n"
        "TYPE:ABC;\n"
        "TYPE:NoBreak;");
    // Text before the first TYPE line has no model and is dropped, and the last TYPE line counts
    // although no line break ends it.
    ModelList list = ParseModelList(in);
    ASSERT_EQ(list.names, (std::vector<std::string>{"Q730-2001-H", "ABC", "NoBreak"}));
    ASSERT_EQ(list.descriptions.size(), 3u);
    EXPECT_EQ(list.descriptions[0], "200 V, 0.1 kW\r\nsingle phase\r\n");
    EXPECT_EQ(list.descriptions[1], "");
}

TEST(ModelList, AnUnreadableFileGivesEmptyLists) {
    ModelList list;
    // The name put in beforehand shows that a failed read clears the list.
    list.names = {"stale"};
    EXPECT_FALSE(ReadModelList("/nonexistent/M7-H4100.SPE", list));
    EXPECT_TRUE(list.names.empty());
    EXPECT_TRUE(list.descriptions.empty());
}

}  // namespace
