// The model and base-frequency defaults of an R640 table.
#include "r640/document/initial_values.h"

#include <gtest/gtest.h>

#include "data_folder.h"
#include "r640/document/r640_doc.h"
#include "shared/base/string_table.h"
#include "support/test_folder.h"

using namespace r640;

namespace {


// Values split at commas without trimming: " a" keeps its blank and the middle gap stays as an
// empty value, but a trailing comma adds none. The end mark may be indented, yet "END " with a
// blank behind it and lower-case "end" count as ordinary lines, hence four records.
TEST(R640InitialValues, LinesAndEnd) {
    EXPECT_EQ(ParseInitialLine("k: a,,b,").m_values, (std::vector<std::string>{" a", "", "b"}));
    EXPECT_EQ(ParseInitialLine("key:1,2").m_strKey, "key");
    EXPECT_EQ(ParseInitialValues("a:1\n  END\nb:2\n").size(), 1u);
    EXPECT_EQ(ParseInitialValues("a:1\nEND \nend\nb:2\n").size(), 4u);
}

TEST(R640InitialValues, ColumnsOfTheFamilies) {
    std::vector<InitialRecord> records(21);
    for (size_t line = 0; line < records.size(); ++line) {
        for (int c = 0; c < (line <= 8 ? 30 : 19); ++c)
            records[line].m_values.push_back(std::to_string(line) + ":" + std::to_string(c));
    }
    std::vector<ParamGroup> groups(14);
    for (ParamGroup& group : groups) group.m_entries.resize(20, {"", "f", "s", "", ""});
    ApplyInitialRecords(records, 17826997, false, groups);  // column 15
    EXPECT_EQ(groups[11].m_entries[13].m_strFactory, "8:15");
    EXPECT_EQ(groups[1].m_entries[14].m_strFactory, "9:4");
    // With the flag false only factory values change; the call for 1205 passes true and fills the
    // set value as well.
    EXPECT_EQ(groups[1].m_entries[1].m_strSet, "s");
    ApplyInitialRecords(records, 1206, true, groups);  // no column: nothing changes
    // Still the value from the first call, since 1206 wrote nothing.
    EXPECT_EQ(groups[1].m_entries[1].m_strFactory, "0:15");
    ApplyInitialRecords(records, 1205, true, groups);
    EXPECT_EQ(groups[1].m_entries[1].m_strSet, "0:4");
}

TEST(R640InitialValues, BaseFrequencyByFamily) {
    std::vector<ParamGroup> groups(14);
    for (ParamGroup& group : groups) group.m_entries.resize(20, {"", "f", "s", "", ""});
    ApplyBaseFrequencyValues(17826207, "M7-6300-E415", 1, false, groups);
    EXPECT_EQ(groups[0].m_entries[12].m_strFactory, "60.00");
    EXPECT_EQ(groups[2].m_entries[3].m_strFactory, "1760");
    EXPECT_EQ(groups[13].m_entries[0].m_strFactory, "415");
    EXPECT_EQ(groups[2].m_entries[6].m_strFactory, "f");  // only a new project's
    ApplyBaseFrequencyValues(1205, "R640-2P5-Hxx", 2, true, groups);
    EXPECT_EQ(groups[1].m_entries[0].m_strSet, "s");
}

// A short initial-value file applies nothing and says why.
TEST(R640InitialValues, ShortFileAppliesNothing) {
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-document.txt"));
    TestFolder folder;
    // The document's program folder is the test folder, so the definition files must be there
    // before it is built.
    for (const char* name : {"PARAM.DAT", "PARAMS.DAT"}) {
        std::ifstream in(kData + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        folder.Write(name, text.str());
    }
    ProjectValues project;
    project.m_strProgramFolder = folder.Path() + "/";
    project.m_nModelCode = 17826997;
    CR640Doc document(project);
    // Written only after the document exists, so the short file is met by OnNewDocument(). The END
    // line is not counted, which leaves one record of the 21.
    folder.Write("IntialParam.DAT", "01-01:1,2,3\nEND\n");
    const std::string before = document.Groups()[1].m_entries[1].m_strFactory;
    EXPECT_FALSE(document.OnNewDocument());
    EXPECT_EQ(document.LastError(),
              "Can't open the file! IntialParam.DAT: it has 1 lines, the model needs 21.");
    EXPECT_EQ(document.Groups()[1].m_entries[1].m_strFactory, before);
}

}  // namespace
