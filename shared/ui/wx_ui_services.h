// The user-interface services of the core (shared/base/ui_services.h) in wx: the
// program's own message dialogs, message boxes and its progress window. Calls
// from other threads are carried over to the user-interface thread, and the
// caller waits for the answer there.
#pragma once

#include <functional>

#include "shared/base/ui_services.h"

class CProgressDlg;

class WxUiServices : public UiServices {
public:
    explicit WxUiServices(std::function<CProgressDlg*()> progress) : m_progress(std::move(progress)) {}

    // Errors in the error dialog (the progress window of a transfer hidden
    // first), other messages in a message box; both over the main window
    // once it is shown.
    void ShowMessage(const std::string& text, MessageKind kind) override;
    // The Yes/No dialog; Yes is the default button unless defaultYes is false.
    bool AskYesNo(const std::string& text, bool defaultYes) override;
    // Shows the progress window at a step; a position at or past the total
    // ends the transfer and hides it, and so does a negative position (a
    // transfer that stopped early).
    void ReportProgress(const std::string& text, int position, int total) override;
    void RunOnUiThread(std::function<void()> work) override;

private:
    // Ends the transfer's progress window, when one is up.
    void HideProgress();

    std::function<CProgressDlg*()> m_progress;
    // Whether a transfer has the progress window up (wxGTK may mark a window
    // shown that was hidden before it appeared, so its own flag is not enough).
    bool m_progressUp = false;
};
