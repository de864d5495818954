// A group dialog's pages as a screen reader reads them: the row labels, which
// paint their text themselves, read as the codes they show, the row buttons,
// which show only a picture, by what they do to which parameter, and the
// value fields by their parameter.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "by_user.h"
#include "gui_session.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;

namespace {

class PagesWithScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }

    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
    GuiSession s;
};

TEST_F(PagesWithScreenReader, RowLabelsReadAsTheirCodesAndRowButtonsByTheirParameter) {
    OpenGroup00At(s, 0, [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        const CParaPage& page = *dialog.Page(0);
        const ParaPageCore& core = page.Core();
        ScreenReader reader;
        const ReadWindow read = reader.Read(Std(dialog.GetTitle()));
        ASSERT_TRUE(read.found);
        AccessiblePresser presser;
        for (int row = 0; row < core.RowCount(); ++row) {
            const std::string code = core.LabelOf(row);
            SCOPED_TRACE(code);
            EXPECT_NE(std::find(read.labels.begin(), read.labels.end(), code), read.labels.end());
            const wxWindow* button = page.FindWindow(core.ButtonId(row));
            ASSERT_NE(button, nullptr);
            // The tip shows the code and the parameter's name.
            const std::string entry = Std(button->GetToolTipText());
            EXPECT_EQ(entry.substr(0, code.size()), code);
            EXPECT_TRUE(presser.Find("Write " + entry));
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

// The user clicks each value box of the group's pages, tab by tab: the box
// that takes the focus is read by its parameter (its code and name).
TEST_F(PagesWithScreenReader, ValueBoxesReadByTheirParameter) {
    OpenGroup00At(s, 0, [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        FocusReader reader;
        int read = 0;
        for (int tab = 0; tab < dialog.PageCount(); ++tab) {
            dialog.ShowTab(tab);
            const CParaPage& page = *dialog.Page(tab);
            ASSERT_TRUE(user::WaitFor([&] { return page.IsShownOnScreen(); }, "the tab's page"));
            const ParaPageCore& core = page.Core();
            for (int row = 0; row < core.RowCount(); ++row) {
                const std::string entry = Std(page.FindWindow(core.ButtonId(row))->GetToolTipText());
                for (const int id : core.Row(row).controls) {
                    auto* box = id != 0 ? dynamic_cast<wxTextCtrl*>(page.Control(id)) : nullptr;
                    if (!box || !box->IsEnabled()) continue;
                    SCOPED_TRACE(entry);
                    ASSERT_TRUE(user::Click(*box));
                    ASSERT_TRUE(user::WaitFor([&] { return wxWindow::FindFocus() == box; }, "the clicked box"));
                    EXPECT_EQ(reader.Read(), entry);
                    ++read;
                }
            }
        }
        EXPECT_GT(read, 0) << "the group shows no value box";
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

}  // namespace
