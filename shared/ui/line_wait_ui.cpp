#include "shared/ui/line_wait_ui.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <memory>

#include "portwire/line_wait.h"

void RepaintWithoutInput() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

void KeepWindowsDuringLineWaits() {
    SetLineWaitHook(&RepaintWithoutInput);
}

bool PutOffCloseDuringLineWait(wxTopLevelWindow& window, wxCloseEvent& event) {
    if (!InLineWait()) return false;
    if (event.CanVeto()) event.Veto();
    // The close comes at the first idle time of the loop that runs the
    // command: idle time comes neither inside a wait on the line nor while
    // a question of the command runs a loop of its own, so the command is
    // then over.
    wxEventLoopBase* commandLoop = wxEventLoopBase::GetActive();
    auto due = std::make_shared<bool>(true);
    window.Bind(wxEVT_IDLE, [&window, commandLoop, due, force = !event.CanVeto()](wxIdleEvent& idle) {
        idle.Skip();
        if (!*due || wxEventLoopBase::GetActive() != commandLoop) return;
        *due = false;
        window.Close(force);
    });
    wxWakeUpIdle();
    return true;
}
