// The R640's group pages as a screen reader reads them: the row labels, which
// paint their text themselves, answer their text (the code they show) when
// the reader asks each label for it, as readers do; the toolkit has nothing
// to complain of, which the error output's watch checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/command_table.h"
#include "r640_session.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/user_input.h"

using namespace r640;

namespace {

class PagesWithScreenReader : public WithAccessibilityBus, public testing::Test {
protected:
    R640Session session;
};

TEST_F(PagesWithScreenReader, EveryRowLabelOfGroup05AnswersItsCode) {
    ASSERT_TRUE(bus.Running());
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    int read = 0;
    session.dialogs.Expect(ActAndPress(
        [&](wxDialog& shown) {
            auto& dialog = dynamic_cast<CParaGroupDlg&>(shown);
            ScreenReader reader;
            for (int tab = 0; tab < dialog.PageCount(); ++tab) {
                dialog.ShowTab(tab);
                const CParaPage& page = *dialog.Page(tab);
                ASSERT_TRUE(user_input::WaitFor([&] { return page.IsShownOnScreen(); }, "the tab's page"));
                const ReadWindow window = reader.Read(Std(dialog.GetTitle()));
                ASSERT_TRUE(window.found);
                for (int row = 0; row < page.Core().RowCount(); ++row, ++read) {
                    const std::string code = page.Core().LabelOf(row);
                    EXPECT_EQ(code.substr(0, 3), "05-");
                    EXPECT_NE(std::find(window.labels.begin(), window.labels.end(), code),
                              window.labels.end())
                        << code << " on tab " << tab;
                }
            }
        },
        wxID_CANCEL));
    session.Command(kGroupCommands[5]);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    EXPECT_GT(read, 20);
}

}  // namespace
