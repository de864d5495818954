#include "by_user.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/print.h>
#include <wx/utils.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace user = user_input;

bool SaveSettledScreen(const std::string& name) {
    const std::string path = ScreenshotPath(name);
    const auto read = [&path] {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    };
    std::string last;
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

// The file chooser as a user answers it: once it is the active window, the
// whole path is typed over its name box (a path that starts with "/" in an
// open chooser opens its location box) and, once the chooser has taken it,
// Return pressed. The toolkit's chooser has no window of wx that follows it:
// the keys go to the window the window manager made active, under its title.
ScriptedDialogs::Answer TypePath(const std::string& path, const std::string& screenshot) {
    return [path, screenshot](wxDialog* shown) {
        auto* chooser = dynamic_cast<wxFileDialog*>(shown);
        EXPECT_NE(chooser, nullptr) << "expected the file chooser";
        if (!chooser) return static_cast<int>(wxID_CANCEL);
        chooser->CallAfter([chooser, path, screenshot] {
            const wxString title = chooser->GetMessage();
            const auto type = [&] {
                if (chooser->GetWindowStyle() & wxFD_SAVE) {
                    ASSERT_TRUE(user::PressKeyInActive(title, 'A', wxMOD_CONTROL));
                }
                ASSERT_TRUE(user::TypeTextInActive(title, path));
                // What the chooser would give now (the program's own dialog
                // class answers with the preset path until then).
                ASSERT_TRUE(user::WaitFor([&] { return Std(chooser->wxFileDialog::GetPath()) == path; },
                                          "the chooser to take the typed path"));
                if (!screenshot.empty()) {
                    EXPECT_TRUE(SaveSettledScreen(screenshot));
                }
                // The chooser checks a typed folder in the background and
                // takes Return only once it has: Return again while it stays.
                for (int press = 0; press < 20 && chooser->IsModal(); ++press) {
                    ASSERT_TRUE(user::PressKeyInActive(title, WXK_RETURN));
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    while (chooser->IsModal() && std::chrono::steady_clock::now() < until) {
                        PumpEvents(1);
                        wxMilliSleep(5);
                    }
                }
                EXPECT_FALSE(chooser->IsModal()) << "Return did not close the file chooser";
            };
            type();
            if (chooser->IsModal()) chooser->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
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
