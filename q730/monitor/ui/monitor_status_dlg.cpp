/*
 * Draws live drive values as pictures of lamps. Each poll tick reads into a local value set and
 * returns a closure that does the drawing, so the fields behind the picture belong to the
 * user-interface thread. A failed read returns the session's last error in place of a closure.
 */
#include "q730/monitor/ui/monitor_status_dlg.h"

#include <wx/xrc/xmlres.h>

#include "q730/monitor/monitor_strings.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace q730 {

CLampPanel::CLampPanel(wxWindow* parent, const char* resource, LiveContext& context, int station)
    : CLivePanelBase(parent, resource, wxSize(kPanelWidth, kPanelHeight), context.stations,
                     StationChoices(context.stations), station, std::chrono::milliseconds(400)),
      m_context(context),
      m_link(*context.session) {}

PollOutcome CLampPanel::Failure() {
    return FailureOutcome(m_link.Session().State().lastError, true);
}

// Draws once from the default values, so the picture has a frame before the first poll.
CStatusPanelDlg::CStatusPanelDlg(wxWindow* parent, LiveContext& context, int station)
    : CLampPanel(parent, kResource, context, station) {
    Redraw();
}

// The last values stay held when polling stops; a restart shows them until its first poll answers.
void CStatusPanelDlg::SetRunning(bool running) {
    m_bRunning = running;
    Redraw();
}

void CStatusPanelDlg::Redraw() {
    m_picture->SetFrame(StatusPanelFrame(m_values, m_bRunning, m_p0102));
}

PollOutcome CStatusPanelDlg::PollTick() {
    StatusPanelValues values;
    if (!PollStatusPanel(m_link.Port(), m_nStation, values)) return Failure();
    const int p0102 = m_link.P0102();
    // Captures copies, since the locals of the tick are gone when the closure runs.
    return {true, [this, values, p0102] {
                m_values = values;
                m_p0102 = p0102;
                m_context.session->State().p0102 = p0102;
                Redraw();
            }};
}

// Starts from an empty value set, for the same reason as the status panel.
CTerminalPanelDlg::CTerminalPanelDlg(wxWindow* parent, LiveContext& context, int station)
    : CLampPanel(parent, kResource, context, station) {
    m_picture->SetFrame(TerminalPanelFrame({}));
}

PollOutcome CTerminalPanelDlg::PollTick() {
    TerminalPanelValues values;
    if (!PollTerminalPanel(m_link.Port(), m_nStation, values)) return Failure();
    return {true, [this, values] { m_picture->SetFrame(TerminalPanelFrame(values)); }};
}

CMonitorStatusDlg::CMonitorStatusDlg(wxWindow* parent, LiveContext context, int station)
    : CTwoPanelStatusDlg(parent, std::move(context), station, StationChoices, LoadString(kStrStatusTab),
                         LoadString(kStrTerminalTab), wxSize(kPanelWidth, kPanelHeight)) {}

}  // namespace q730
