#include "r640/monitor/ui/monitor_status_dlg.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "r640/monitor/live_texts.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/monitor/ui/live_window.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CLivePanel::CLivePanel(wxWindow* parent, const char* resource, const LiveContext& context, int stationIndex)
    : CPicturePanel(parent, resource, wxSize(kPanelWidth, kPanelHeight)),
      m_context(context),
      m_port(*context.transport) {
    SetStationIndex(stationIndex);
    m_poller.AddTick([this] { return PollTick(); });
}

CLivePanel::~CLivePanel() {
    m_poller.Stop();
}

void CLivePanel::StartPolling() {
    m_bStarted = true;
    m_bStopped = false;
    m_poller.Restart();
    Redraw();
}

void CLivePanel::StopPolling() {
    m_poller.Stop();
    if (m_bStarted || m_bStopped) {
        m_bStarted = false;
        m_bStopped = true;
    }
}

void CLivePanel::SetStationIndex(int index) {
    m_nStationSel = ClampStationIndex(m_context.stations, index);
    m_nStation = StationAt(m_context.stations, m_nStationSel);
    FillStationChoice(StationChoice(), StationEntries(m_context.stations), m_nStationSel);
}

void CLivePanel::OnStationChosen(int selection) {
    m_nStationSel = ClampStationIndex(m_context.stations, selection);
    m_nStation = StationAt(m_context.stations, m_nStationSel);
    if (m_onStation) m_onStation(m_nStationSel);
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
    const bool transport = result.TransportFailed();
    return {false, [this, message = reply.message, transport] {
                // The other panel stops before the one message is shown.
                if (transport && m_onTransportFailure) m_onTransportFailure();
                Ui().ShowMessage(message, MessageKind::Error);
            }};
}

CStatusPanelDlg::CStatusPanelDlg(wxWindow* parent, const LiveContext& context, int stationIndex)
    : CLivePanel(parent, kResource, context, stationIndex) {
    Redraw();
}

RegisterResult CStatusPanelDlg::Exchange() {
    return PollStatusPanel(m_port, m_nStation, m_tickValues);
}

void CStatusPanelDlg::Redraw() {
    m_picture->SetFrame(StatusPanelFrame(m_values, LampsShown()));
}

CTerminalPanelDlg::CTerminalPanelDlg(wxWindow* parent, const LiveContext& context, int stationIndex)
    : CLivePanel(parent, kResource, context, stationIndex) {
    Redraw();
}

RegisterResult CTerminalPanelDlg::Exchange() {
    return PollTerminalPanel(m_port, m_nStation, m_tickTerminals);
}

void CTerminalPanelDlg::Redraw() {
    m_picture->SetFrame(TerminalPanelFrame(m_wTerminals, LampsShown()));
}

CMonitorStatusDlg::CMonitorStatusDlg(wxWindow* parent, const LiveContext& context, int stationIndex)
    : m_context(context), m_nStationSel(ClampStationIndex(context.stations, stationIndex)) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_tabs = XRCCTRL(*this, kPanelsControl, wxNotebook);
    m_status = new CStatusPanelDlg(m_tabs, m_context, m_nStationSel);
    m_terminal = new CTerminalPanelDlg(m_tabs, m_context, m_nStationSel);
    m_tabs->AddPage(m_status, Wx(LoadString(kStrStatusTab)), true);
    m_tabs->AddPage(m_terminal, Wx(LoadString(kStrTerminalTab)));
    m_tabs->SetMinSize(m_tabs->CalcSizeFromPage(wxSize(kPanelWidth, kPanelHeight)));
    m_status->SetTransportFailureHandler([this] { m_terminal->StopPolling(); });
    m_terminal->SetTransportFailureHandler([this] { m_status->StopPolling(); });
    for (CLivePanel* panel : {static_cast<CLivePanel*>(m_status), static_cast<CLivePanel*>(m_terminal)}) {
        panel->SetStationHandler([this](int index) { m_nStationSel = index; });
    }
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMonitorStatusDlg::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnStart, this, XRCID(kStartButton));
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnStop, this, XRCID(kStopButton));
    m_showControl = XRCCTRL(*this, kShowControlButton, wxButton);
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnShowControl, this, XRCID(kShowControlButton));
    Bind(wxEVT_SHOW, &CMonitorStatusDlg::OnShow, this);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            CloseControlDialog();
            event.Skip();
        },
        wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        CloseControlDialog();
        event.Skip();
    });
    // Enter presses Start, the default button, and never closes the window.
    if (wxButton* start = XRCCTRL(*this, kStartButton, wxButton)) start->SetDefault();
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

CMonitorStatusDlg::~CMonitorStatusDlg() {
    m_status->StopPolling();
    m_terminal->StopPolling();
}

void CMonitorStatusDlg::OnStart(wxCommandEvent&) {
    m_status->StartPolling();
    m_terminal->StartPolling();
}

void CMonitorStatusDlg::OnStop(wxCommandEvent&) {
    m_status->StopPolling();
    m_terminal->StopPolling();
}

void CMonitorStatusDlg::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    CLivePanel* shown = event.GetSelection() == 0 ? static_cast<CLivePanel*>(m_status) : m_terminal;
    shown->SetStationIndex(shown->StationIndex());
}

void CMonitorStatusDlg::OnShowControl(wxCommandEvent&) {
    if (m_pControlDlg == nullptr) {
        m_pControlDlg = new CMonitorControlDlg(this, m_context, m_nStationSel);
    } else {
        m_pControlDlg->SetStationIndex(m_nStationSel);
    }
    m_pControlDlg->Show();
    if (wxButton* showStatus = m_pControlDlg->ShowStatusButton()) showStatus->Disable();
    PlaceBeside(*m_pControlDlg, *this);
}

void CMonitorStatusDlg::CloseControlDialog() {
    // The control window this one opened goes with it (its poller joined first).
    if (m_pControlDlg == nullptr) return;
    m_pControlDlg->Destroy();
    m_pControlDlg = nullptr;
}

void CMonitorStatusDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    // Hidden (a modeless window closed), the panels stop until Start.
    if (!event.IsShown()) {
        m_status->StopPolling();
        m_terminal->StopPolling();
    }
}

}  // namespace r640
