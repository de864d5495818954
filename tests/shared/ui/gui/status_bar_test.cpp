// The shared status bar under X: a pane's text set while the pane has no
// room (as before the frame's first layout) draws nothing yet, so GTK's
// drawing library meets no rectangle of negative size (its "*** BUG ***" on
// the error output fails the test), and shows once the pane has room again.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <vector>

#include "shared/ui/status_bar.h"
#include "support/gui/screen_pixels.h"
#include "support/gui/user_input.h"

namespace {

TEST(SharedWidthStatusBar, APaneSetWithoutRoomShowsItsTextOnceItHasRoom) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Panes");
    wxStatusBar* bar = CreateSharedWidthStatusBar(frame, [](int width) {
        return std::vector<int>{width / 2, width - width / 2};
    });
    frame->SetClientSize(400, 120);
    frame->Show();
    ASSERT_TRUE(user_input::WaitUntilReady(*frame));
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(1, pane));
    EXPECT_GT(pane.width, 150) << "the panes share the bar's width";

    // No room: the widths the bar has while the frame is first laid out.
    const int none[] = {0, 0};
    bar->SetStatusWidths(2, none);
    bar->SetStatusText("Online", 1);
    user_input::HandleEventsSent();
    EXPECT_EQ(bar->GetStatusText(1), "Online");

    bar->SendSizeEvent();
    ASSERT_TRUE(bar->GetFieldRect(1, pane));
    ASSERT_GT(pane.width, 150);
    EXPECT_TRUE(user_input::WaitFor(
        [&] {
            bar->Update();
            return ColoursIn(ScreenPixels(wxRect(bar->ClientToScreen(pane.GetPosition()), pane.GetSize()))) > 1;
        },
        "the pane's text on screen"));
    frame->Destroy();
}

}  // namespace
