// The modal opener dialog under X with a window manager: however its run
// ends (in order with a window run modally over it or before it, by an
// exception out of a handler, by the program's window closing), ShowModal
// returns and the program's window takes input again. A loop left running
// for good is ended by the test after it fails, so that no test hangs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/ui/modal_opener_dlg.h"
#include "support/gui/user_input.h"

namespace user = user_input;

namespace {

// A modal opener with one button, which runs `pressed`.
class Opener : public CModalOpenerDialog {
public:
    Opener(wxWindow* parent, const wxString& title) {
        Create(parent, wxID_ANY, title, wxDefaultPosition, wxSize(260, 140));
        m_button = new wxButton(this, wxID_ANY, "Act");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_button, 0, wxALL, 20);
        SetSizer(sizer);
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (pressed) pressed();
        });
    }
    wxButton& Button() { return *m_button; }
    std::function<void()> pressed;

private:
    wxButton* m_button = nullptr;
};

// Counts the modal runs that began and those that ended.
class RunCounter : public wxModalDialogHook {
public:
    RunCounter() { Register(); }
    ~RunCounter() override { Unregister(); }
    int entered = 0;
    int exited = 0;

protected:
    int Enter(wxDialog*) override {
        ++entered;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { ++exited; }
};

class ModalOpener : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Program", wxDefaultPosition, wxSize(500, 360));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        ASSERT_TRUE(user::WaitUntilReady(*frame));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        user::HandleEventsSent();
    }

    // A loop that should return and runs on for good is ended, after a
    // failure. A call queued now could run in the loop that is to return,
    // before it sees that it is to: a timer's tick comes only once that loop
    // has handled what it was handling, so it comes in that loop only if the
    // loop runs on.
    void EndIfStranded(Opener& dialog, const bool& returned) {
        m_ticked = false;
        m_watch = std::make_unique<wxTimer>();
        m_watch->Bind(wxEVT_TIMER, [this, &dialog, &returned](wxTimerEvent&) {
            m_ticked = true;
            if (returned) return;
            ADD_FAILURE() << "the ShowModal of " << Std(dialog.GetTitle()) << " did not return";
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit(wxID_ABORT);
        });
        m_watch->StartOnce(1);
    }
    // Once the watch has ticked, it goes.
    void EndWatch() {
        user::WaitFor([this] { return m_ticked; }, "the watch's tick");
        m_watch.reset();
    }

    static std::string Std(const wxString& text) { return text.utf8_string(); }

    wxWeakRef<wxFrame> frame;

private:
    std::unique_ptr<wxTimer> m_watch;
    bool m_ticked = false;
};

// A, then C over A; each case ends them in its own order. Both calls return
// with their codes and the program's window takes input again.
TEST_F(ModalOpener, NestedWindowsEndedInEitherOrderReturnAndEnableTheProgram) {
    for (const bool lowerFirst : {false, true}) {
        SCOPED_TRACE(lowerFirst ? "A ended while C runs over it" : "C ended, then A");
        Opener a(frame, "A");
        Opener c(frame, "C");
        bool aReturned = false;
        int cResult = 0;
        a.CallAfter([&] {
            EXPECT_FALSE(frame->IsEnabled());
            c.CallAfter([&] {
                EXPECT_FALSE(a.IsEnabled()) << "C takes the input from A";
                if (lowerFirst) a.EndModal(wxID_OK);
                c.EndModal(wxID_APPLY);
            });
            cResult = c.ShowModal();
            if (!lowerFirst) a.EndModal(wxID_OK);
            EndIfStranded(a, aReturned);
        });
        const int aResult = a.ShowModal();
        aReturned = true;
        EXPECT_EQ(cResult, wxID_APPLY);
        EXPECT_EQ(aResult, wxID_OK);
        EXPECT_FALSE(a.IsShown());
        EXPECT_TRUE(frame->IsEnabled());
        EndWatch();
    }
}

// A handler that throws in the dialog's loop: the exception leaves ShowModal,
// the dialog is no longer modal nor shown, its run has ended for the modal
// hooks, every window takes input, and the dialog can be shown again.
TEST_F(ModalOpener, AnExceptionOutOfItsLoopLeavesNoWindowDisabled) {
    RunCounter runs;
    Opener a(frame, "A");
    a.pressed = [] { throw std::runtime_error("a handler failed"); };
    a.CallAfter([&] { ASSERT_TRUE(user::Click(a.Button())); });
    EXPECT_THROW(a.ShowModal(), std::runtime_error);
    EXPECT_FALSE(a.IsModal());
    EXPECT_FALSE(a.IsShown());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(runs.entered, 1);
    EXPECT_EQ(runs.exited, 1);

    a.pressed = [&a] { a.EndModal(wxID_OK); };
    a.CallAfter([&] { ASSERT_TRUE(user::Click(a.Button())); });
    EXPECT_EQ(a.ShowModal(), wxID_OK);
    EXPECT_TRUE(frame->IsEnabled());
}

// The program's window closing (asked, and forced) while the dialog runs
// over it: the dialog ends first, with every window enabled, and the window
// then closes as it was asked to, never under a running loop.
TEST_F(ModalOpener, TheProgramClosingEndsTheDialogFirstAndThenCloses) {
    std::vector<bool> modalAtClose;
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "asked");
        if (!frame) SetUp();
        auto* a = new Opener(frame, "A");
        modalAtClose.clear();
        frame->Bind(wxEVT_CLOSE_WINDOW, [&, a](wxCloseEvent& event) {
            modalAtClose.push_back(a->IsModal());
            // Destroyed now, the window would take the running dialog with it.
            if (a->IsModal()) {
                if (event.CanVeto()) event.Veto();
                return;
            }
            frame->Destroy();
        });
        a->CallAfter([&, a] {
            frame->Close(force);
            if (a->IsModal()) a->EndModal(wxID_ABORT);
        });
        EXPECT_EQ(a->ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(frame && frame->IsEnabled());
        EXPECT_TRUE(user::WaitFor([&] { return !frame; }, "the program's window to close"));
        EXPECT_EQ(modalAtClose, std::vector<bool>{false});
    }
}

}  // namespace
