// The model list of the Model Select dialog: model and description lines,
// the entry the dialog opens on, and the shipped list.
#include "r640/shell/model_select.h"

#include <gtest/gtest.h>

#include "shared/base/string_table.h"

using namespace r640;

namespace {

// Checks the path from the model file's text to the dialog's choice: parsing gives two parallel
// lists, models and descriptions, and a name is then matched to an index. The string bundle is
// loaded before each test, and a failed load stops that test.
class ModelListTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin")); }
};

TEST_F(ModelListTest, ModelsPairedWithTheirDescriptions) {
    // The stray first line and "abc" reach no description. Kept lines each end in CR LF, whatever
    // ended them in the input.
    const ModelList list = ParseModelList(
        "stray line before any model\n"
        "  TYPE:R640-2P5-Hxx;  \r\n"
        "Capacity 2.5 kW\n"
        "abc\n"
        "Three phase 400 V\n"
        "TYPE:R640-101-Hxx;\n"
        "TYPE:R640-201-Hxx;\n"
        "Last line without an end");
    ASSERT_EQ(list.m_models, (std::vector<std::string>{"R640-2P5-Hxx", "R640-101-Hxx", "R640-201-Hxx"}));
    ASSERT_EQ(list.m_descriptions.size(), 3u);
    EXPECT_EQ(DescriptionOf(list, 0), "Capacity 2.5 kW\r\nThree phase 400 V\r\n");
    // A model without lines still gets an empty description, which keeps both lists the same
    // length.
    EXPECT_EQ(DescriptionOf(list, 1), "");
    EXPECT_EQ(DescriptionOf(list, 2), "Last line without an end\r\n");
    EXPECT_EQ(DescriptionOf(list, 3), "");
    EXPECT_EQ(DescriptionOf(list, -1), "");
}

TEST_F(ModelListTest, TheEntryTheDialogOpensOn) {
    const std::vector<std::string> models = {"R640-1P2-Hxx", "R640-2P5-Hxx", "R640-2P5-SHxx", "R640-101-Hxx"};
    // Part of a name is enough and case doesn't count. "R640-1" begins entries 0 and 3, and 3 is
    // expected; an empty name gives 1, an unknown one 0.
    const std::pair<std::string, int> cases[] = {
        {"", 1}, {"R640-2P5-Hxx", 1}, {"r640-2p5-s", 2}, {"R640-1", 3}, {"R640-1P2", 0}, {"unknown", 0},
    };
    for (const auto& [name, index] : cases) EXPECT_EQ(FindModelIndex(models, name), index) << name;
    EXPECT_EQ(FindModelIndex({"only"}, ""), 0);
    // 0 also comes back for an empty list, so it doesn't prove that an entry exists.
    EXPECT_EQ(FindModelIndex({}, "x"), 0);
}

TEST_F(ModelListTest, TheShippedListAndAMissingOne) {
    const ModelList list = ReadModelFile(FERROWEN_SOURCE_DIR "/resources/r640/data/M7-6300.SPE");
    ASSERT_EQ(list.m_models.size(), 30u);
    EXPECT_EQ(list.m_models[0], "R640-1P2-Hxx");
    EXPECT_EQ(DescriptionOf(list, 0), "Capacity: 1P2\r\n");
    const ModelList none = ReadModelFile(FERROWEN_SOURCE_DIR "/resources/r640/data/absent.SPE");
    EXPECT_TRUE(none.m_models.empty());
    EXPECT_TRUE(none.m_descriptions.empty());
}

}  // namespace
