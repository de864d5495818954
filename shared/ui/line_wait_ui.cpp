#include "shared/ui/line_wait_ui.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "portwire/line_wait.h"

void RepaintWithoutInput() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

namespace {

// Counts the dialogs shown modally (the program's, the toolkit's message
// boxes and file choosers): a command's questions run loops of their own,
// in which idle time comes while the command is still under way.
class ModalCount : public wxModalDialogHook {
public:
    // The dialogs shown modally that have not ended; one that another hook
    // answered without showing it counts until it is destroyed.
    int Open() {
        std::erase_if(m_open, [](const wxWeakRef<wxDialog>& dialog) { return !dialog; });
        return static_cast<int>(m_open.size());
    }

protected:
    int Enter(wxDialog* dialog) override {
        m_open.emplace_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        std::erase_if(m_open, [dialog](const wxWeakRef<wxDialog>& open) { return open.get() == dialog; });
    }

private:
    std::vector<wxWeakRef<wxDialog>> m_open;
};

ModalCount& Modals() {
    static ModalCount* count = [] {
        auto* hook = new ModalCount;
        hook->Register();
        return hook;
    }();
    return *count;
}

}  // namespace

void KeepWindowsDuringLineWaits() {
    Modals();
    SetLineWaitHook(&RepaintWithoutInput);
}

bool PutOffCloseDuringLineWait(wxTopLevelWindow& window, wxCloseEvent& event) {
    if (!InLineWait()) return false;
    if (event.CanVeto()) event.Veto();
    // The close comes at the first idle time with no more dialogs up than
    // now: idle time comes neither inside a wait on the line nor, but in a
    // question's own loop, within the command, so the command is then over.
    const int modals = Modals().Open();
    auto due = std::make_shared<bool>(true);
    window.Bind(wxEVT_IDLE, [&window, modals, due, force = !event.CanVeto()](wxIdleEvent& idle) {
        idle.Skip();
        if (!*due || Modals().Open() > modals || InLineWait()) return;
        *due = false;
        window.Close(force);
    });
    wxWakeUpIdle();
    return true;
}
