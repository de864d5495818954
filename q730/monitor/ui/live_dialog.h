// What the live drive windows share: a poller on a link of their own, the
// station choice filled from the link's stations, Enter kept from closing the
// window, and a window opened beside another.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>

#include <atomic>
#include <chrono>
#include <string>

#include "q730/monitor/live_link.h"
#include "q730/monitor/ui/live_context.h"
#include "shared/monitor/monitor_poller.h"

namespace q730 {

// A poller whose first failure shows one message and ends the ticks for good,
// while queued commands still run on its worker.
class LivePoller : public MonitorPoller {
public:
    explicit LivePoller(std::chrono::milliseconds period);
    // Ticks run again (Start of the monitor status window).
    void Restart();
    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Fills the choice with the stations ("%d") and selects the clamped index.
void FillStationChoice(wxChoice* choice, const StationList& stations, int index);
// Keeps Enter from the dialog's default handling unless `allow` has the focus.
void KeepEnterFromClosing(wxDialog& dialog, wxWindow* allow = nullptr);
// Places `window` with its left edge at `beside`'s right edge and the same top.
void PlaceBeside(wxWindow& window, const wxWindow& beside);
// The outcome of a command: its message, if any, shown on the user-interface
// thread; a command never stops the polling.
PollOutcome ShowMessageOutcome(std::string message);

}  // namespace q730
