#include "q730/monitor/ui/live_dialog.h"

#include <wx/display.h>

#include <algorithm>

#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace q730 {

LivePoller::LivePoller(std::chrono::milliseconds period) : MonitorPoller(period) {
    SetStoppedHandler([this] {
        m_failed = true;
        // The worker stays for the buttons; held, it runs no tick again.
        SetHold(true);
        Start();
    });
}

void LivePoller::Restart() {
    Stop();
    m_failed = false;
    SetHold(false);
    Start();
}

void FillStationChoice(wxChoice* choice, const StationList& stations, int index) {
    if (choice == nullptr) return;
    choice->Clear();
    for (const std::string& text : StationChoices(stations)) choice->Append(Wx(text));
    if (!stations.empty()) choice->SetSelection(ClampStationIndex(stations, index));
}

void KeepEnterFromClosing(wxDialog& dialog, wxWindow* allow) {
    dialog.Bind(wxEVT_CHAR_HOOK, [allow](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
        if (!enter || (allow != nullptr && wxWindow::FindFocus() == allow)) event.Skip();
    });
}

void PlaceBeside(wxWindow& window, const wxWindow& beside) {
    const wxRect rect = beside.GetScreenRect();
    wxPoint at(rect.GetRight() + 1, rect.GetTop());
    // Kept on the screen: a window beside one near the right edge moves in.
    const int display = wxDisplay::GetFromWindow(&beside);
    if (display != wxNOT_FOUND) {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        at.x = std::max(area.GetLeft(), std::min(at.x, area.GetRight() + 1 - window.GetSize().GetWidth()));
    }
    window.Move(at);
}

PollOutcome ShowMessageOutcome(std::string message) {
    if (message.empty()) return {};
    return {true, [message] { Ui().ShowMessage(message, MessageKind::Error); }};
}

}  // namespace q730
