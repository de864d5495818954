// The R640's list of differences as a screen reader finds it once it opens:
// each difference an item of the list, read by its parameter's code and name
// and both values compared, before the user moves to one; the words said
// when nothing differs are not read beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "r640/shell/command_table.h"
#include "r640/shell/ui/main_frame.h"
#include "r640_session.h"
#include "shared/base/param_compare.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/user_input.h"

using namespace r640;
namespace user = user_input;

namespace {

class CompareWithScreenReader : public WithAccessibilityBus, public testing::Test {
protected:
    R640Session session;
};

TEST_F(CompareWithScreenReader, TheDifferencesAreReadAndNotTheWordsForNone) {
    ASSERT_TRUE(bus.Running());
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    CR640Doc* document = session.Frame().Document();
    ASSERT_NE(document, nullptr);
    document->Groups()[3].m_entries[2].m_strSet = "9";
    document->Groups()[3].m_entries[3].m_strSet = "9";
    // Offline, the choice offers the factory settings against the set values.
    session.dialogs.Expect(ActAndPress([](wxDialog&) {}, wxID_OK));
    session.Command(cmd::Compare);
    auto* compared = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(compared, nullptr);
    const std::vector<CompareRow> rows = CompareRows(compared->Differences());
    ASSERT_EQ(rows.size(), 2u);
    AccessiblePresser reader;
    ASSERT_TRUE(reader.Within(Std(compared->GetTitle())));
    ASSERT_TRUE(reader.FindRole("tree"));
    const std::vector<AccessiblePresser::ReadChild> read = reader.Children();
    ASSERT_EQ(read.size(), rows.size());
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_TRUE(read[row].showing);
        for (const std::string& part : {rows[row].code, rows[row].name, rows[row].a, rows[row].b})
            EXPECT_NE(read[row].name.find(part), std::string::npos)
                << "\"" << part << "\" not read in \"" << read[row].name << "\"";
    }
    ScreenReader words;
    const ReadWindow window = words.Read(Std(compared->GetTitle()));
    ASSERT_TRUE(window.found);
    for (const std::string& label : window.labels)
        EXPECT_EQ(label.find("No differences"), std::string::npos) << "a hidden label read: " << label;
    ASSERT_TRUE(user::PressEscape(*compared));
    EXPECT_TRUE(user::WaitUntilGone(*compared));
}

}  // namespace
