/*
 * Checks how initial values get from text into the parameters: lines are split into a key and
 * values, the frame's model code picks one value column, and that column's values become both the
 * set and the factory value of fixed target parameters. A load that is refused must leave the
 * parameters as they were and give one message. The tests load either the fixture file or text
 * built in memory, which lets them vary the record count, the values per record and the line
 * length. The defaults by voltage class, which need no file, are checked last.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "document_test_base.h"
#include "project_fixture.h"
#include "q730/document/document_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

TEST(SplitInitialLine, CutsKeyAndValues) {
    struct Case {
        const char* line;
        const char* previousKey;
        const char* key;
        std::vector<std::string> values;
    };
    // A ',' ends a value, a ':' turns the text before it into the key, and what is left at the end
    // of the line is a value unless it is empty. So "x,y:z" stores x, makes y the key, then stores
    // z. An empty text before a ',' counts as a value, but nothing is added after a trailing ','.
    const Case cases[] = {
        {"01-00:a,,b,", "", "01-00", {"a", "", "b"}},
        {"k:1,2,3", "old", "k", {"1", "2", "3"}},
        {"1,2", "old", "old", {"1", "2"}},  // no ':' keeps the previous key
        {"a:b:c", "", "b", {"c"}},          // a second ':' replaces the key
        {"x,y:z", "", "y", {"x", "z"}},     // values before the key stay
        {" k : v ", "", " k ", {" v "}},    // blanks belong to the texts
        {"", "old", "old", {}},             // an empty line is a record without values
        {"k:", "", "k", {}},
        {"END ", "prev", "prev", {"END "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The record starts with the previous line's key and an old value: the key may carry over,
        // the old value must not.
        InitialValueRecord record{c.previousKey, {"stale"}};
        CQ730Doc::SplitInitialLine(c.line, record);
        EXPECT_EQ(record.key, c.key);
        EXPECT_EQ(record.values, c.values);
    }
}

class InitialValuesTest : public DocumentTestBase {
protected:
    bool Load(const std::string& text) {
        std::istringstream in(text);
        return doc->LoadInitialParamsFrom(in);
    }
    // Finds a parameter by its code, such as "01-03": characters 0-1 are the group number and 3-4
    // the parameter number. Both are mapped to table positions, since the numbering has gaps, and
    // the code found is compared to catch a wrong mapping. That check is an EXPECT because gtest's
    // ASSERT macros can't be used in a function that returns a value.
    const ParamEntry& Entry(const std::string& code) const {
        int group = std::stoi(code.substr(0, 2));
        int number = std::stoi(code.substr(3, 2));
        const ParamEntry& entry = doc->Groups()
                                      .at(static_cast<size_t>(GroupIndexOf(group)))
                                      .entries.at(static_cast<size_t>(doc->ParamIndex(group, number)));
        EXPECT_EQ(entry.code.substr(0, 5), code);
        return entry;
    }
    // Every set and factory value, to see that a refused load changed nothing.
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const ParamGroup& group : doc->Groups()) {
            for (const ParamEntry& entry : group.entries) {
                values.push_back(entry.setValue + "|" + entry.factory);
            }
        }
        return values;
    }
};

TEST_F(InitialValuesTest, RecordsFeedTheirTargetParameters) {
    frame.modelCode = 1;
    ASSERT_TRUE(doc->LoadInitialParams(folder.File("IntialParam.DAT")));
    // Pairs of record position and target code. The position counts, not the key: record 14 goes
    // to 01-14, and with model code 1, which selects column 0, the value there is "r14c0". The
    // targets are not evenly spaced, as records 3 and 4 go to 00-17 and 00-19.
    const std::pair<int, const char*> targets[] = {
        {0, "00-14"},  {3, "00-17"},  {4, "00-19"},  {9, "00-24"},  {10, "01-03"}, {14, "01-14"},
        {15, "02-00"}, {20, "02-09"}, {29, "02-19"}, {30, "07-13"}, {32, "07-23"}, {33, "08-02"},
        {34, "11-01"}, {35, "11-24"}, {36, "11-30"}, {38, "11-38"}, {39, "11-39"}, {40, "11-48"},
        {41, "11-65"}, {42, "13-00"}, {43, "17-01"}, {45, "17-03"}, {46, "17-05"}, {47, "17-08"},
        {48, "17-09"}, {49, "22-00"}, {51, "22-02"}, {52, "23-26"}, {53, "23-27"},
    };
    for (auto [record, code] : targets) {
        SCOPED_TRACE(code);
        std::string expected = Numbered("r", record, "c0");
        EXPECT_EQ(Entry(code).setValue, expected);
        EXPECT_EQ(Entry(code).factory, expected);
    }
    EXPECT_EQ(Entry("00-13").setValue, "0013");  // not a target
    EXPECT_EQ(doc->InitialRecords().size(), 54u);
    EXPECT_EQ(doc->InitialRecords()[5].key, "key5");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(InitialValuesTest, TheModelCodeChoosesTheValueColumn) {
    // Codes 1 and 18 give the code minus 1, while 33, 46 and 58 give the code minus 15, so 46
    // reads column 31. The codes on both sides of the gap, 18 and 33, use neighbouring columns 17
    // and 18.
    const std::pair<int, int> columns[] = {{1, 0}, {18, 17}, {33, 18}, {46, 31}, {58, 43}};
    for (auto [model, column] : columns) {
        SCOPED_TRACE(model);
        frame.modelCode = model;
        ASSERT_TRUE(doc->LoadInitialParams(folder.File("IntialParam.DAT")));
        EXPECT_EQ(Entry("23-27").factory, Numbered("r53c", column));
    }
}

TEST_F(InitialValuesTest, RefusedInputChangesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        int modelCode;
        std::string text;
        int message;
    };
    std::string shortRecord = InitialValuesText(54, 44);
    // A replace of length 0 inserts, so the short line becomes record 40 and the old one moves to
    // 41. Model code 5 needs column 4, which two values don't reach.
    shortRecord.replace(shortRecord.find("key40:"), 0, "key40:1,2\n");  // record 40 with two values
    // Each case breaks one condition. Model code 33 reads column 18 and so needs 19 values, one
    // more than the 18 given; 53 records are one short of the 54 needed.
    const Case cases[] = {
        {"model code between the classes", 20, InitialValuesText(), kStrNoInitialValuesForModel},
        {"model code 0", 0, InitialValuesText(), kStrNoInitialValuesForModel},
        {"53 records", 1, InitialValuesText(53, 44), kStrInitialValuesIncomplete},
        {"18 values, model 33", 33, InitialValuesText(54, 18), kStrInitialValuesIncomplete},
        {"a short record", 5, shortRecord, kStrInitialValuesIncomplete},
        {"an overlong line", 1, std::string(65535, 'x') + "\n" + InitialValuesText(), kStrDataLineTooLong},
    };
    const std::vector<std::string> before = Values();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document and the recorder are shared by the cases, so old messages must go before
        // the count of one is checked.
        ui.messages.clear();
        frame.modelCode = c.modelCode;
        EXPECT_FALSE(Load(c.text));
        EXPECT_EQ(Values(), before);
        EXPECT_TRUE(doc->InitialRecords().empty());
        ASSERT_EQ(ui.messages.size(), 1u);
        // Only the model code message has a number to fill in; the others are compared as they are
        // stored.
        std::string expected = c.message == kStrNoInitialValuesForModel ? FormatString(c.message, c.modelCode)
                                                                        : LoadString(c.message);
        EXPECT_NE(ui.messages[0].find(expected), std::string::npos) << ui.messages[0];
    }
}

TEST_F(InitialValuesTest, AMissingFileChangesNothingAndSaysWhy) {
    const std::vector<std::string> before = Values();
    EXPECT_FALSE(doc->LoadInitialParams(folder.File("none.DAT")));
    EXPECT_EQ(Values(), before);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(LoadString(kStrFileUnreadable)), std::string::npos);
}

TEST_F(InitialValuesTest, TheEndLineMayHaveLeadingBlanksOnly) {
    // "  END" ends the file; "END " is a record: 54 records then.
    std::string text = InitialValuesText(53, 44);
    // The last END is replaced by three lines. "END " becomes the 54th record and, having no ':',
    // keeps the key key52. Its single value is enough because model code 1 reads column 0. The
    // line after "  END" is not read.
    text.replace(text.rfind("END"), 3, "END \n  END\nafter:1,2");
    frame.modelCode = 1;
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(doc->InitialRecords().size(), 54u);
    EXPECT_EQ(doc->InitialRecords()[53].key, "key52");
}

TEST_F(InitialValuesTest, ASecondLoadAppendsAndTheFirstRecordsStayInUse) {
    frame.modelCode = 2;
    ASSERT_TRUE(doc->LoadInitialParams(folder.File("IntialParam.DAT")));
    std::string other = InitialValuesText();
    for (size_t pos = other.find(":r"); pos != std::string::npos; pos = other.find(":r", pos + 1)) {
        other[pos + 1] = 'R';
    }
    ASSERT_TRUE(Load(other));
    // A load adds to the records already there: 54 from the file and 54 from the text.
    EXPECT_EQ(doc->InitialRecords().size(), 108u);
    EXPECT_EQ(Entry("00-14").setValue, "r0c1");
}

TEST_F(InitialValuesTest, ADefinitionWithoutTheTargetsChangesNothing) {
    // A table with one parameter, whose set value is the x between '$' and '*'. It replaces the
    // fixture's table, so the values file is complete but its targets are gone.
    std::istringstream definition("00-00 a@1$x*\n#Only group\n");
    ASSERT_TRUE(doc->LoadParamTableFrom(definition));
    frame.modelCode = 1;
    EXPECT_FALSE(doc->LoadInitialParams(folder.File("IntialParam.DAT")));
    EXPECT_EQ(doc->Groups()[0].entries[0].setValue, "x");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], LoadString(kStrDefinitionLacksTargets));
}

TEST_F(InitialValuesTest, VoltageClassDefaultsFollowTheModelCode) {
    ASSERT_TRUE(doc->ApplyVoltageClassDefaults(32));
    EXPECT_EQ(doc->Groups()[1].entries[2].setValue, "220.0");
    EXPECT_EQ(doc->Groups()[21].entries[1].factory, "220.0");
    // The class changes between 32 and 33, and the second call overwrites what the first one set.
    // The code is passed in, so frame.modelCode plays no part in this test. The subscripts are
    // table positions, not group numbers: index 19 already holds group 20.
    ASSERT_TRUE(doc->ApplyVoltageClassDefaults(33));
    EXPECT_EQ(doc->Groups()[1].entries[2].setValue, "440.0");
    EXPECT_EQ(doc->Groups()[7].entries[9].setValue, "380");
    EXPECT_EQ(doc->Groups()[11].entries[41].factory, "400");
}

}  // namespace
