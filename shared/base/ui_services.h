// The one way core code talks to the user. The wx programs install their own
// implementation at start; headless code and tests get the default one, which
// answers questions with their default and records messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class MessageKind { Plain, Information, Warning, Error };

class UiServices {
public:
    virtual ~UiServices() = default;
    // Shows a message with one OK button and returns when it is closed.
    virtual void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Plain) = 0;
    // Asks a Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, bool defaultYes) = 0;
    // Reports progress of a long operation: step text and position 0..total.
    // A position at or past the total, or a negative one, ends it (the progress
    // window is hidden), also for an operation that stopped early.
    virtual void ReportProgress(const std::string& text, int position, int total) = 0;
    // Runs a function on the user-interface thread (immediately when there is none).
    virtual void RunOnUiThread(std::function<void()> work) = 0;
};

// The default services: no window. Messages are kept so that tests can see them.
class HeadlessUiServices : public UiServices {
public:
    void ShowMessage(const std::string& text, MessageKind kind) override;
    bool AskYesNo(const std::string& text, bool defaultYes) override;
    void ReportProgress(const std::string& text, int position, int total) override;
    void RunOnUiThread(std::function<void()> work) override;

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = true;  // the answer AskYesNo gives
};

// The installed services; never null. Installing null restores the default.
UiServices& Ui();
void InstallUiServices(UiServices* services);
