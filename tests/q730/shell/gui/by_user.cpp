/*
 * Carries out a user's clicks, typing and looks at the screen for the GUI tests. OpenGroup00At
 * works out where a list row lies and hands the double-click to WorkDialog, which queues the
 * dialog's answer before making the click that opens it. The file chooser and print preview steps
 * both take their pictures through SaveSettledScreen, so a half-painted window is not what gets
 * kept.
 */
#include "by_user.h"

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/print.h>
#include <wx/utils.h>

#include <fstream>
#include <sstream>

#include "q730/document/list_rows.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/parameter_list_ctrl.h"

namespace user = user_input;

wxAuiToolBar* ToolbarWith(wxWindow& frame, int toolId) {
    for (wxWindow* child : frame.GetChildren()) {
        auto* bar = dynamic_cast<wxAuiToolBar*>(child);
        if (bar && bar->FindTool(toolId)) return bar;
        // The search goes down through nested panels but stops at child windows that are top-level
        // themselves, so a tool bar of another frame is not taken for this one's.
        if (wxAuiToolBar* inner = child->IsTopLevel() ? nullptr : ToolbarWith(*child, toolId)) return inner;
    }
    return nullptr;
}

void OpenGroup00At(GuiSession& s, int number, const std::function<void(q730::CParaGroupDlg&)>& act) {
    CParameterListCtrl& list = *s.Frame().GetParamView()->List();
    const auto& groups = s.Frame().Document()->Core().Groups();
    // The rows of a group follow its header in order, so 00-00 is one row below the header and
    // 00-03 four rows below.
    const int row = q730::GroupHeaderRow(groups, s.Frame().Shell().groupShown, 0) + 1 + number;
    wxRect cell;
    ASSERT_TRUE(list.GetSubItemRect(row, q730::kCodeColumn, cell));
    WorkDialog<q730::CParaGroupDlg>(
        s,
        [&] {
            return user::ClickAt(*list.RowsWindow(), cell.GetPosition() + wxPoint(20, cell.height / 2), 2);
        },
        act);
}

bool SaveSettledScreen(const std::string& name) {
    const std::string path = ScreenshotPath(name);
    const auto read = [&path] {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    };
    std::string last;
    // The first look has nothing to compare with, so at least two pictures are taken. A screen
    // that still changes after 50 looks, as with a blinking caret, keeps its last picture and
    // counts as saved.
    for (int look = 0; look < 50; ++look) {
        if (!user::SaveScreen(path)) return false;
        std::string now = read();
        if (now == last) return true;
        last = std::move(now);
        PumpEvents(2);
        wxMilliSleep(20);
    }
    return true;
}

// The file chooser as a user answers it, its picture taken once it holds the typed path.
ScriptedDialogs::Answer TypePath(const std::string& path, const std::string& screenshot) {
    return user::AnswerFileChooser(path, nullptr, [screenshot] {
        if (!screenshot.empty()) {
            EXPECT_TRUE(SaveSettledScreen(screenshot));
        }
    });
}

// The preview frame a print command opened: whole on the screen; Next page,
// clicked, shows the second page; Escape closes it.
void WorkThePreview(const std::string& screenshot) {
    auto* preview = user::WaitForWindowOf<wxPreviewFrame>("the print preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(user::WholeOnScreen(*preview));
    ASSERT_NE(preview->GetControlBar(), nullptr);
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetCurrentPage(), 1);
    wxWindow* next = preview->FindWindow(wxID_PREVIEW_NEXT);
    ASSERT_NE(next, nullptr) << "no Next page button";
    ASSERT_TRUE(user::Click(*next));
    EXPECT_TRUE(user::WaitFor([&] { return pages->GetCurrentPage() == 2; }, "the second page"));
    EXPECT_TRUE(SaveSettledScreen(screenshot));
    ASSERT_TRUE(user::PressEscape(*preview));
    EXPECT_TRUE(user::WaitUntilGone(*preview));
}
