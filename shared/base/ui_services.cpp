/*
 * Gives the program one current UiServices object through an atomic pointer that is never null:
 * the default one, which writes messages to the error stream, stands in until another is
 * installed.
 */
#include "shared/base/ui_services.h"

#include <atomic>
#include <cstdio>

void HeadlessUiServices::ShowMessage(const std::string& text, MessageKind) {
    messages.push_back(text);
}

bool HeadlessUiServices::AskYesNo(const std::string& text, bool) {
    questions.push_back(text);
    return answer;
}

void HeadlessUiServices::ReportProgress(const std::string&, int, int) {}

// Runs the work at once on the calling thread, so it is done on return.
void HeadlessUiServices::RunOnUiThread(std::function<void()> work) {
    work();
}

namespace {

// Without a window, a message goes to the error stream so that it is not lost.
class StderrUiServices : public HeadlessUiServices {
public:
    void ShowMessage(const std::string& text, MessageKind) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

StderrUiServices g_defaultServices;
std::atomic<UiServices*> g_services{&g_defaultServices};

}  // namespace

UiServices& Ui() {
    return *g_services.load();
}

// Only the pointer is kept, so the object must outlive its use through Ui(); null brings back the
// default.
void InstallUiServices(UiServices* services) {
    g_services.store(services ? services : &g_defaultServices);
}
