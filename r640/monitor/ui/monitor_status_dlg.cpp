/*
 * Polls and draws the two panels of the monitor status window. PollTick has the derived panel's
 * Exchange fill the tick values; when the reply is good, the function it returns takes them over
 * with Accept and paints them with Redraw. The frames are made from the accepted values and the
 * lamps flag.
 */
#include "r640/monitor/ui/monitor_status_dlg.h"

#include <wx/xrc/xmlres.h>

#include "r640/monitor/live_texts.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CLivePanel::CLivePanel(wxWindow* parent, const char* resource, const LiveContext& context, int station)
    : CLivePanelBase(parent, resource, wxSize(kPanelWidth, kPanelHeight), context.stations,
                     StationEntries(context.stations), station, std::chrono::milliseconds(400)),
      m_port(*context.transport) {}

void CLivePanel::OnRunning(bool running) {
    // A stop changes nothing, so the last picture stays. A start shows the lamps at once from the
    // values held, before the first reply is in.
    if (!running) return;
    m_bLampsShown = true;
    Redraw();
}

PollOutcome CLivePanel::PollTick() {
    const RegisterResult result = Exchange();
    const LiveReply reply = JudgeLiveReply(result, 0x03);
    if (reply.ok) {
        return {true, [this] {
                    Accept();
                    Redraw();
                }};
    }
    // A transport result the panels pass over: the next tick polls again.
    if (reply.message.empty()) return {};
    // The flag tells a lost line from a wrong reply, as the two stop different sets of windows.
    return FailureOutcome(reply.message, result.TransportFailed());
}

CStatusPanelDlg::CStatusPanelDlg(wxWindow* parent, const LiveContext& context, int station)
    : CLivePanel(parent, kResource, context, station) {
    // Drawn here because Redraw is still pure virtual while CLivePanel's constructor runs. The
    // first frame has the lamps off.
    Redraw();
}

RegisterResult CStatusPanelDlg::Exchange() {
    return PollStatusPanel(m_port, m_nStation, m_tickValues);
}

void CStatusPanelDlg::Redraw() {
    m_picture->SetFrame(StatusPanelFrame(m_values, LampsShown()));
}

CTerminalPanelDlg::CTerminalPanelDlg(wxWindow* parent, const LiveContext& context, int station)
    : CLivePanel(parent, kResource, context, station) {
    Redraw();
}

RegisterResult CTerminalPanelDlg::Exchange() {
    return PollTerminalPanel(m_port, m_nStation, m_tickTerminals);
}

void CTerminalPanelDlg::Redraw() {
    m_picture->SetFrame(TerminalPanelFrame(m_wTerminals, LampsShown()));
}

CMonitorStatusDlg::CMonitorStatusDlg(wxWindow* parent, const LiveContext& context, int station)
    : CTwoPanelStatusDlg(parent, context, station, StationEntries, LoadString(kStrStatusTab),
                         LoadString(kStrTerminalTab), wxSize(kPanelWidth, kPanelHeight)) {}

std::string CMonitorStatusDlg::UnlinkedText() const {
    return LoadString(kStrNotLinked);
}

}  // namespace r640
