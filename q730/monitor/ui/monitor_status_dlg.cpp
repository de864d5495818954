#include "q730/monitor/ui/monitor_status_dlg.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "q730/monitor/monitor_strings.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace q730 {

CLampPanel::CLampPanel(wxWindow* parent, const char* resource, LiveContext& context, int stationIndex)
    : CPicturePanel(parent, resource, wxSize(kPanelWidth, kPanelHeight)),
      m_context(context),
      m_link(*context.session),
      m_poller(std::chrono::milliseconds(400)) {
    SetStationIndex(stationIndex);
    m_poller.AddTick([this] { return PollTick(); });
}

CLampPanel::~CLampPanel() {
    m_poller.Stop();
}

void CLampPanel::SetStationIndex(int index) {
    m_nStationIndex = ClampStationIndex(m_context.stations, index);
    m_nStation = StationAt(m_context.stations, m_nStationIndex);
    FillStationChoice(StationChoice(), m_context.stations, m_nStationIndex);
}

void CLampPanel::OnStationChosen(int selection) {
    m_nStationIndex = ClampStationIndex(m_context.stations, selection);
    m_nStation = StationAt(m_context.stations, m_nStationIndex);
    if (m_onStation) m_onStation(m_nStationIndex);
}

PollOutcome CLampPanel::Failure() {
    return {false, [message = m_link.Session().State().lastError] {
                Ui().ShowMessage(message, MessageKind::Error);
            }};
}

CStatusPanelDlg::CStatusPanelDlg(wxWindow* parent, LiveContext& context, int stationIndex)
    : CLampPanel(parent, kResource, context, stationIndex) {
    Redraw();
}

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
    return {true, [this, values, p0102] {
                m_values = values;
                m_p0102 = p0102;
                m_context.session->State().p0102 = p0102;
                Redraw();
            }};
}

CTerminalPanelDlg::CTerminalPanelDlg(wxWindow* parent, LiveContext& context, int stationIndex)
    : CLampPanel(parent, kResource, context, stationIndex) {
    m_picture->SetFrame(TerminalPanelFrame({}));
}

PollOutcome CTerminalPanelDlg::PollTick() {
    TerminalPanelValues values;
    if (!PollTerminalPanel(m_link.Port(), m_nStation, values)) return Failure();
    return {true, [this, values] { m_picture->SetFrame(TerminalPanelFrame(values)); }};
}

CMonitorStatusDlg::CMonitorStatusDlg(wxWindow* parent, LiveContext context, int stationIndex)
    : m_context(std::move(context)), m_nStationIndex(stationIndex) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_tabs = XRCCTRL(*this, kPanelsControl, wxNotebook);
    m_status = new CStatusPanelDlg(m_tabs, m_context, stationIndex);
    m_terminal = new CTerminalPanelDlg(m_tabs, m_context, stationIndex);
    m_tabs->AddPage(m_status, Wx(LoadString(kStrStatusTab)), true);
    m_tabs->AddPage(m_terminal, Wx(LoadString(kStrTerminalTab)));
    // The pages came after the resource was laid out: room for a whole panel.
    m_tabs->SetMinSize(m_tabs->CalcSizeFromPage(wxSize(kPanelWidth, kPanelHeight)));
    for (CLampPanel* panel : {static_cast<CLampPanel*>(m_status), static_cast<CLampPanel*>(m_terminal)}) {
        panel->SetStationHandler([this](int index) { m_nStationIndex = index; });
    }
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMonitorStatusDlg::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnStart, this, XRCID(kStartButton));
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnStop, this, XRCID(kStopButton));
    m_showControl = XRCCTRL(*this, kShowControlButton, wxButton);
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnShowControl, this, XRCID(kShowControlButton));
    Bind(wxEVT_SHOW, &CMonitorStatusDlg::OnShow, this);
    Bind(wxEVT_BUTTON, &CMonitorStatusDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        CloseControlDialog();
        event.Skip();
    });
    // Enter presses Start, the dialog's default button, and never closes it.
    if (wxButton* start = XRCCTRL(*this, kStartButton, wxButton)) start->SetDefault();
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

CMonitorStatusDlg::~CMonitorStatusDlg() {
    StopPanels();
}

void CMonitorStatusDlg::StopPanels() {
    m_status->StopPolling();
    m_terminal->StopPolling();
}

void CMonitorStatusDlg::OnStart(wxCommandEvent&) {
    m_bRunning = true;
    m_status->StartPolling();
    m_status->SetRunning(true);
    m_terminal->StartPolling();
}

void CMonitorStatusDlg::OnStop(wxCommandEvent&) {
    m_bRunning = false;
    StopPanels();
    m_status->SetRunning(false);
}

void CMonitorStatusDlg::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    CLampPanel* shown = event.GetSelection() == 0 ? static_cast<CLampPanel*>(m_status) : m_terminal;
    shown->SetStationIndex(shown->StationIndex());
}

void CMonitorStatusDlg::OnShowControl(wxCommandEvent&) {
    if (m_pControlDlg == nullptr) {
        m_pControlDlg = new CMonitorControlDlg(this, m_context, m_nStationIndex);
    } else {
        m_pControlDlg->SetStationIndex(m_nStationIndex);
    }
    m_pControlDlg->Show();
    if (wxButton* showStatus = m_pControlDlg->ShowStatusButton()) showStatus->Disable();
    PlaceBeside(*m_pControlDlg, *this);
}

void CMonitorStatusDlg::OnCancel(wxCommandEvent& event) {
    CloseControlDialog();
    event.Skip();
}

void CMonitorStatusDlg::CloseControlDialog() {
    // The control window this one opened goes with it (its poller stops first).
    if (m_pControlDlg == nullptr) return;
    m_pControlDlg->Destroy();
    m_pControlDlg = nullptr;
}

void CMonitorStatusDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    // Hidden (a modeless window closed), the panels stop until Start.
    if (!event.IsShown() && m_bRunning) {
        m_bRunning = false;
        StopPanels();
        m_status->SetRunning(false);
    }
}

}  // namespace q730
