#include "shared/monitor/ui/monitor_status_base.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/base/ui_services.h"
#include "shared/ui/frame_show.h"
#include "shared/ui/wx_text.h"

CLivePanelBase::CLivePanelBase(wxWindow* parent, const char* resource, const wxSize& pictureSize,
                               StationList stations, std::vector<std::string> entries, int station,
                               std::chrono::milliseconds period)
    : CPicturePanel(parent, resource, pictureSize),
      m_stations(std::move(stations)),
      m_entries(std::move(entries)),
      m_kept(m_stations, station),
      m_poller(period) {
    m_nStation = station;
    ShowStation();
    m_poller.AddTick([this] { return PollTick(); });
}

CLivePanelBase::~CLivePanelBase() {
    m_poller.Stop();
}

void CLivePanelBase::StartPolling() {
    m_poller.Restart();
    OnRunning(true);
}

void CLivePanelBase::EndRun() {
    m_poller.Stop();
    OnRunning(false);
}

void CLivePanelBase::ShowStation() {
    ShowStationChoice(StationChoice(), m_entries, m_kept);
}

void CLivePanelBase::TakeStations(StationList stations, std::vector<std::string> entries) {
    m_stations = std::move(stations);
    m_entries = std::move(entries);
    m_kept.TakeStations(m_stations);
    ShowStation();
}

void CLivePanelBase::OnStationChosen(int selection) {
    const std::optional<int> chosen = StationOfEntry(m_entries, selection, m_stations);
    if (!chosen) return;
    m_kept.Choose(*chosen);
    m_nStation = *chosen;
    if (m_onStation) m_onStation(*chosen);
}

PollOutcome CLivePanelBase::FailureOutcome(std::string message, bool lineFault) {
    return {false, [this, message = std::move(message), lineFault] {
                if (lineFault && m_onLineFailure) {
                    m_onLineFailure(message);
                } else {
                    Ui().ShowMessage(message, MessageKind::Error);
                }
            }};
}

CMonitorStatusBase::CMonitorStatusBase(wxWindow* parent, StationList stations, int station,
                                       StationTextsOf textsOf, std::shared_ptr<LiveGroup> group)
    : m_stations(std::move(stations)),
      m_nStation(station),
      m_textsOf(textsOf),
      m_group(GroupOrOwn(std::move(group))) {
    m_groupMember = m_group->Join({[this] {
                                       StopPanels();
                                       return false;
                                   },
                                   [this](const StationList& left) { TakeStations(left); },
                                   {},
                                   [this] { return AnyPanelPolls(); }});
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_tabs = XRCCTRL(*this, kPanelsControl, wxNotebook);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMonitorStatusBase::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CMonitorStatusBase::OnStart, this, XRCID(kStartButton));
    Bind(wxEVT_BUTTON, &CMonitorStatusBase::OnStop, this, XRCID(kStopButton));
    m_start = XRCCTRL(*this, kStartButton, wxButton);
    m_stop = XRCCTRL(*this, kStopButton, wxButton);
    m_showControl = XRCCTRL(*this, kShowControlButton, wxButton);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            ShowBeside(m_pControlDlg, *this, m_nStation,
                       [this](wxWindow* owner) { return NewControlDialog(owner, m_nStation); });
        },
        XRCID(kShowControlButton));
    Bind(wxEVT_SHOW, &CMonitorStatusBase::OnShow, this);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            DestroyChild(m_pControlDlg);
            event.Skip();
        },
        wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        DestroyChild(m_pControlDlg);
        event.Skip();
    });
    // Enter presses Start, the default button, and never closes the window.
    if (m_start) m_start->SetDefault();
    // A window opened beside this one leaves Start and Stop in reach.
    for (wxButton* button : {m_start, m_stop})
        if (button) KeepInSight(*button);
}

CMonitorStatusBase::~CMonitorStatusBase() {
    // Ended already (EndWork) by its modal run or its opener: nothing runs.
    m_group->Leave(m_groupMember);
    for (CLivePanelBase* panel : m_panels) panel->StopPolling();
}

void CMonitorStatusBase::EndWork() {
    DestroyChild(m_pControlDlg);
    EndWindowsBeside(*this);
    m_group->Leave(m_groupMember);
    for (CLivePanelBase* panel : m_panels) panel->StopPolling();
}

void CMonitorStatusBase::StopPanels() {
    for (CLivePanelBase* panel : m_panels) panel->StopPolling();
    ShowRunState();
}

bool CMonitorStatusBase::AnyPanelPolls() const {
    return std::any_of(m_panels.begin(), m_panels.end(),
                       [](const CLivePanelBase* panel) { return panel->IsPolling(); });
}

void CMonitorStatusBase::TakeStations(const StationList& stations) {
    m_stations = stations;
    for (CLivePanelBase* panel : m_panels) panel->TakeStations(stations, m_textsOf(stations));
}

wxWindow* CMonitorStatusBase::NewPage() {
    auto* page =
        new wxScrolledWindow(m_tabs, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    page->SetScrollRate(10, 10);
    return page;
}

void CMonitorStatusBase::AddPanels(const std::vector<std::pair<CLivePanelBase*, std::string>>& pages,
                                   const wxSize& pictureSize) {
    for (const auto& [panel, tab] : pages) {
        wxWindow* page = panel->GetParent();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel);
        page->SetSizer(sizer);
        m_tabs->AddPage(page, Wx(tab), m_panels.empty());
        m_panels.push_back(panel);
        panel->SetStationHandler([this](int station) { m_nStation = station; });
        panel->SetLineFailureHandler([this](const std::string& failure) { m_group->LineFailed(failure); });
        panel->SetFailedHandler([this] { ShowRunState(); });
    }
    ShowRunState();
    // A window opened beside this one leaves the tabs, the pages' station
    // choices and their pictures (the readings) in sight.
    KeepTabsInSight(*m_tabs);
    for (CLivePanelBase* panel : m_panels) {
        if (wxWindow* station = panel->FindWindow(XRCID(CPicturePanel::kStationControl)))
            KeepInSight(*station);
        KeepInSight(*panel->Picture());
    }
    // The pages came after the resource was laid out: room for a whole
    // panel, the least the window takes. Beside another window on a screen
    // too small for both, it overlaps that window rather than hide part of
    // its own pictures. Its client size is set, not its outer size: given
    // its outer size before it was first shown, the window came on the
    // screen at its minimum width.
    m_tabs->SetMinSize(m_tabs->CalcSizeFromPage(pictureSize));
    const wxSize client = GetSizer()->CalcMin();
    SetMinSize(ClientToWindowSize(client));
    SetShownClientSize(this, client);
    CentreOnParent();
}

void CMonitorStatusBase::OnStart(wxCommandEvent&) {
    StartPressed(m_group.get(), [this] {
        if (ToldUnlinked(m_stations, UnlinkedText())) return;
        for (CLivePanelBase* panel : m_panels)
            if (ToldNoStation(m_stations, {}, panel->Kept())) return;
        m_bRunning = true;
        for (CLivePanelBase* panel : m_panels) panel->StartPolling();
        ShowRunState();
    });
}

void CMonitorStatusBase::OnStop(wxCommandEvent&) {
    EndRun();
}

void CMonitorStatusBase::EndRun() {
    m_bRunning = false;
    for (CLivePanelBase* panel : m_panels) panel->EndRun();
    ShowRunState();
}

void CMonitorStatusBase::ShowRunState() {
    const int page = m_tabs->GetSelection();
    if (page < 0 || page >= static_cast<int>(m_panels.size())) return;
    const bool polling = m_panels[static_cast<size_t>(page)]->IsPolling();
    if (!m_start || !m_stop) return;
    // The button pressed goes grey: the keys go on to the other one, as a
    // disabled button keeps none and Escape would then reach no window.
    wxButton* disabled = polling ? m_start : m_stop;
    wxButton* enabled = polling ? m_stop : m_start;
    const bool focused = wxWindow::FindFocus() == disabled;
    enabled->Enable();
    disabled->Disable();
    if (focused) enabled->SetFocus();
}

void CMonitorStatusBase::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    const int page = event.GetSelection();
    if (page < 0 || page >= static_cast<int>(m_panels.size())) return;
    CLivePanelBase* shown = m_panels[static_cast<size_t>(page)];
    shown->ShowStation();
    ShowRunState();
}

void CMonitorStatusBase::OnShow(wxShowEvent& event) {
    event.Skip();
    // Hidden (a modeless window closed), the panels stop until Start.
    if (!event.IsShown() && m_bRunning) EndRun();
}
