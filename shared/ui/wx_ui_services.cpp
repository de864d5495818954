#include "shared/ui/wx_ui_services.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <future>

#include "portwire/line_wait.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace {

// Runs work on the user-interface thread and waits for its result.
template <class Result>
Result OnUiThread(std::function<Result()> work) {
    if (wxIsMainThread() || !wxTheApp) return work();
    std::promise<Result> done;
    std::future<Result> result = done.get_future();
    wxTheApp->CallAfter([&work, &done] { done.set_value(work()); });
    return result.get();
}

long IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return wxICON_WARNING;
        case MessageKind::Error:
            return wxICON_ERROR;
        default:
            return wxICON_INFORMATION;
    }
}

}  // namespace

void WxUiServices::ShowMessage(const std::string& text, MessageKind kind) {
    OnUiThread<bool>([this, &text, kind] {
        if (kind == MessageKind::Error) {
            // A failure ends the transfer under way: its progress window goes
            // before the message, which would otherwise stand beside it.
            HideProgress();
            CErrorDlg dlg;
            dlg.m_strText = Wx(text);
            dlg.DoModal();
        } else {
            ShowMessageBox(Wx(text), wxOK | IconOf(kind));
        }
        return true;
    });
}

bool WxUiServices::AskYesNo(const std::string& text, bool defaultYes) {
    return OnUiThread<bool>([&text, defaultYes] {
        CMessageDlg dlg;
        dlg.m_strText = Wx(text);
        if (!defaultYes) dlg.SetNoDefault();
        return dlg.DoModal() == wxID_OK;
    });
}

void WxUiServices::ReportProgress(const std::string& text, int position, int total) {
    OnUiThread<bool>([this, &text, position, total] {
        CProgressDlg* dlg = m_progress ? m_progress() : nullptr;
        if (!dlg) return false;
        if (position < 0) {
            HideProgress();
            return true;
        }
        // A window hidden before its map notification came is marked shown
        // again when it comes; hiding it once more lets it show now.
        if (!m_progressUp) dlg->Hide();
        m_progressUp = true;
        dlg->ShowStep();
        dlg->SetRange(total);
        dlg->SetPosition(position);
        dlg->m_strText = Wx(text);
        dlg->UpdateText();
        if (position >= total) {
            dlg->Hide();
            m_progressUp = false;
        }
        // A step is a wait on the line's side too: a close asked now comes
        // after the transfer.
        if (HasLineWaitHook())
            RunLineWaitHook();
        else
            RepaintWithoutInput();
        return true;
    });
}

void WxUiServices::HideProgress() {
    CProgressDlg* dlg = m_progress ? m_progress() : nullptr;
    if (dlg && (m_progressUp || dlg->IsShown())) dlg->Hide();
    m_progressUp = false;
}

void WxUiServices::RunOnUiThread(std::function<void()> work) {
    if (wxIsMainThread() || !wxTheApp) {
        work();
        return;
    }
    wxTheApp->CallAfter(std::move(work));
}
