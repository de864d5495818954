/*
 * Loads parameter tables into the document, from text in memory or from data files, and checks the
 * groups, entries and presence marks that result. The base fixture starts each test with a full
 * table of 24 groups, which a good load replaces and a refused one must leave alone. Refusals by
 * the document are also read from the messages it sends to the ui, while the model list reader
 * reports only by its result and an emptied list.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "document_test_base.h"
#include "project_fixture.h"
#include "q730/document/document_strings.h"
#include "q730/document/model_list_file.h"
#include "shared/base/atomic_file.h"
#include "shared/base/string_table.h"
#include "support/special_files.h"

using namespace q730;

namespace {

class ParamTableTest : public DocumentTestBase {
protected:
    // Feeds the text through a stream, so a case needs no file on disk, and returns the loader's
    // own verdict.
    bool Load(const std::string& text) {
        std::istringstream in(text);
        return doc->LoadParamTableFrom(in);
    }
};

// One input line and the four texts it must be cut into.
struct EntryCase {
    const char* line;
    const char* code;
    const char* factory;
    const char* setValue;
    const char* rest;
};

TEST_F(ParamTableTest, EntryLinesAreCutAtTheirSeparators) {
    // The code ends at the first "@", the factory value at the first "$" and the set value at the
    // first "*", after which the rest begins. A separator that is absent counts as the start of
    // the line, so "00-06 Name@4*r" has the set value "00-06 Name@4". One that comes too early
    // leaves the text before it empty: in "00-03 Na*me@1$2*r" the "*" precedes the "$".
    const EntryCase cases[] = {
        {"00-01 Control mode@0$2*0,5,1", "00-01 Control mode", "0", "2", "0,5,1"},
        {"00-02 Name@1.5$2.5", "00-02 Name", "1.5", "", "00-02 Name@1.5$2.5"},  // no "*": rest is the line
        {"00-03 Na*me@1$2*r", "00-03 Na*me", "1", "", "me@1$2*r"},              // "*" in the name cuts there
        {"00-04 x@1*2$3*r", "00-04 x", "1*2", "", "2$3*r"},                     // "*" in the factory value
        {"00-05 Name$7*r", "", "00-05 Name", "7", "r"},                         // no "@"
        {"00-06 Name@4*r", "00-06 Name", "", "00-06 Name@4", "r"},              // no "$": from the start
        {"00-07 A!B@1$2*x!y", "00-07 A$B", "1", "2", "x$y"},                    // "!" stands for "$"
        {"!00-08 A!B@1$2*!x!", "!00-08 A!B", "1", "2", "!x!"},                  // first "!" at 0: kept
        {"", "", "", "", ""},
    };
    std::string text;
    for (const EntryCase& c : cases) {
        // The lines end in CR LF, yet the expected rest has no CR, so the loader must strip it.
        text += std::string(c.line) + "\r\n";
    }
    // A group line closes the entries above it. Without "#G" they would belong to no group and be
    // dropped.
    ASSERT_TRUE(Load(text + "#G\n"));
    ASSERT_EQ(doc->Groups().size(), 1u);
    const auto& entries = doc->Groups()[0].entries;
    // The empty line counts too: it becomes an entry with empty texts, which keeps the entries in
    // step with the cases.
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(entries[i].code, cases[i].code);
        EXPECT_EQ(entries[i].factory, cases[i].factory);
        EXPECT_EQ(entries[i].setValue, cases[i].setValue);
        EXPECT_EQ(entries[i].readValue, "");
        EXPECT_EQ(entries[i].rest, cases[i].rest);
    }
}

TEST_F(ParamTableTest, GroupLinesCloseGroupsAndLaterEntriesAreDropped) {
    // The group name is what follows the "#". Text before it on the same line is neither an entry
    // nor part of the name, so the first group has one entry.
    ASSERT_TRUE(
        Load("00-00 a@1$1*\nignored text#First group\n01-00 b@1$1*\n01-01 c@1$1*\n#Second\n"
             "02-00 orphan@1$1*\n"));
    ASSERT_EQ(doc->Groups().size(), 2u);
    EXPECT_EQ(doc->Groups()[0].name, "First group");
    EXPECT_EQ(doc->Groups()[0].entries.size(), 1u);
    EXPECT_EQ(doc->Groups()[1].name, "Second");
    EXPECT_EQ(doc->Groups()[1].entries.size(), 2u);
    EXPECT_EQ(doc->Groups()[1].collapsed, 0);
}

TEST_F(ParamTableTest, OnlyACodeWithANameMarksPresence) {
    ASSERT_TRUE(
        Load("00-01 Name@1$1*\n00-02@1$1*\n24-99 Last@1$1*\n25-01 Beyond@1$1*\n"
             "1x-3y Odd@1$1*\n0-005 Off@1$1*\n#G\n"));
    EXPECT_TRUE(doc->IsPresent(0, 1));
    EXPECT_FALSE(doc->IsPresent(0, 2));  // a bare code of five characters
    EXPECT_TRUE(doc->IsPresent(24, 99));
    EXPECT_TRUE(doc->IsPresent(1, 3));               // leading digits of each field
    EXPECT_FALSE(doc->IsPresent(0, 5));              // the hyphen is not at position 2
    EXPECT_EQ(doc->Groups()[0].entries.size(), 6u);  // 25-01 is kept but marks nothing
    EXPECT_EQ(doc->ParamIndex(0, 5), 1);
}

// The mark at 00-00 comes from the table loaded before, so its absence shows that the marks are
// cleared and not added to.
TEST_F(ParamTableTest, ALoadReplacesTheTables) {
    ASSERT_EQ(doc->Groups().size(), 24u);
    ASSERT_TRUE(Load("05-07 x@1$1*\n#Only\n"));
    EXPECT_EQ(doc->Groups().size(), 1u);
    EXPECT_FALSE(doc->IsPresent(0, 0));
    EXPECT_TRUE(doc->IsPresent(5, 7));
}

TEST_F(ParamTableTest, AnOverlongLineIsRefusedAndTheTablesStay) {
    // The line is 12 + 65534 = 65546 characters long. A good entry stands before it and a group
    // line after it, so a loader that filled the live tables as it read would be caught.
    std::string longLine = "00-00 x@1$1*" + std::string(65534, 'r');
    EXPECT_FALSE(Load("00-00 a@1$1*\n" + longLine + "\n#G\n"));
    EXPECT_EQ(doc->Groups().size(), 24u);
    EXPECT_TRUE(doc->IsPresent(23, 73));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(LoadString(kStrDataLineTooLong)), std::string::npos);
}

// The data files beside the program, made special: each is refused without
// waiting on it, named in the message, and the tables stay.
TEST_F(ParamTableTest, SpecialDataFilesAreRefusedNamedAndTheTablesStay) {
    for (const SpecialFile& special : SpecialFiles(kMaxDataFileBytes)) {
        SCOPED_TRACE(special.name);
        const std::string name = std::string(special.name) + ".dat";
        ASSERT_TRUE(special.make(folder.File(name)));
        // Each kind of file must give exactly two messages, one from each loader below, so those
        // of the kind before are cleared.
        ui.messages.clear();
        EXPECT_FALSE(doc->LoadParamTable(folder.File(name)));
        EXPECT_FALSE(doc->LoadInitialParams(folder.File(name)));
        EXPECT_EQ(doc->Groups().size(), 24u);
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_NE(ui.messages[0].find(name), std::string::npos);
        EXPECT_NE(ui.messages[1].find(name), std::string::npos);
        ModelList models;
        models.names.push_back("kept");
        // Unlike the document's tables, the model list does not keep its old content: a refusal
        // empties it.
        EXPECT_FALSE(ReadModelList(folder.File(name), models));
        EXPECT_TRUE(models.names.empty());
    }
}

TEST_F(ParamTableTest, AMissingFileLeavesTheTablesAndSaysWhy) {
    EXPECT_FALSE(doc->LoadParamTable(folder.File("missing.dat")));
    EXPECT_EQ(doc->Groups().size(), 24u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("missing.dat"), std::string::npos);
}

}  // namespace
