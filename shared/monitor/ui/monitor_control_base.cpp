#include "shared/monitor/ui/monitor_control_base.h"

#include <wx/xrc/xmlres.h>

#include <string_view>

#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace {

// A window opened beside this one leaves every control that acts on the
// drive in sight and reach: its buttons, fields and station choice, all but
// the buttons that open or close windows.
void KeepDriveControlsInSight(wxWindow& parent) {
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel()) continue;
        const int id = child->GetId();
        const bool opensWindows = id == XRCID(CMonitorControlBase::kShowStatusButton) ||
                                  id == XRCID(CMonitorControlBase::kGraphButton) || id == wxID_CANCEL;
        if (!opensWindows && (wxDynamicCast(child, wxButton) || wxDynamicCast(child, wxTextCtrl) ||
                              wxDynamicCast(child, wxChoice)))
            KeepInSight(*child);
        KeepDriveControlsInSight(*child);
    }
}

}  // namespace

CMonitorControlBase::CMonitorControlBase(wxWindow* parent, StationList stations, int station,
                                         StationTextsOf textsOf, GraphOpener showGraph,
                                         std::shared_ptr<LiveGroup> group)
    : m_stations(std::move(stations)),
      m_textsOf(textsOf),
      m_entries(textsOf(m_stations)),
      m_kept(m_stations, station),
      m_group(GroupOrOwn(std::move(group))),
      m_showGraph(std::move(showGraph)) {
    m_groupMember = m_group->Join({[this] { return m_poller.EndTicks(); },
                                   [this](const StationList& left) { TakeStations(left); },
                                   [this] { m_poller.FailureTold(); }, [this] { return m_poller.Ticks(); }});
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    if (m_station) {
        m_station->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (const auto chosen = StationOfEntry(m_entries, m_station->GetSelection(), m_stations))
                SetStation(*chosen);
        });
    }
    m_nStation = m_kept.Station();
    ShowStation();
    m_showStatus = XRCCTRL(*this, kShowStatusButton, wxButton);
    if (m_showStatus) {
        m_showStatus->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            ShowBeside(m_pStatusDlg, *this, m_kept.Station(),
                       [this](wxWindow* owner) { return NewStatusDialog(owner, m_kept.Station()); });
        });
    }
    if (wxButton* graph = XRCCTRL(*this, kGraphButton, wxButton)) {
        graph->Enable(static_cast<bool>(m_showGraph));
        graph->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_showGraph) m_showGraph(this, m_group);
        });
    }
    KeepEnterFromClosing(*this);
    KeepDriveControlsInSight(*this);
    m_poller.AddTick([this] { return PollTick(); });
    m_poller.TellLostLineTo(m_group, [this](const ExchangeResult& lost) { return LineFailureText(lost); });
    Bind(wxEVT_SHOW, &CMonitorControlBase::OnShow, this);
}

CMonitorControlBase::~CMonitorControlBase() {
    // Ended already (EndWork) by its modal run or its opener: nothing runs.
    m_group->Leave(m_groupMember);
    m_poller.Stop();
}

void CMonitorControlBase::EndWork() {
    CloseChildren();
    m_group->Leave(m_groupMember);
    m_poller.Stop();
}

void CMonitorControlBase::TakeStations(const StationList& stations) {
    m_stations = stations;
    m_entries = m_textsOf(stations);
    m_kept.TakeStations(stations);
    ShowStation();
}

void CMonitorControlBase::SetStation(int station) {
    // An opener's station the link has dropped stays dropped here too.
    m_kept = WindowStation(m_stations, station);
    m_nStation = station;
    if (m_station && m_station->GetSelection() != EntryOfStation(m_entries, station)) ShowStation();
}

void CMonitorControlBase::ShowStation() {
    ShowStationChoice(m_station, m_entries, m_kept);
}

void CMonitorControlBase::BindJob(const char* name, std::function<std::string()> job, const char* command) {
    const CommandKind kind =
        std::string_view(name) == kStopButton ? CommandKind::Stop : CommandKind::Ordinary;
    Bind(
        wxEVT_BUTTON,
        [this, job = std::move(job), kind, command](wxCommandEvent& event) {
            // A label that changes with the drive's state names what was pressed.
            const auto* button = dynamic_cast<const wxButton*>(event.GetEventObject());
            Post(job, kind, command ? command : button ? Std(button->GetLabel()) : std::string());
        },
        XRCID(name));
}

void CMonitorControlBase::Post(std::function<std::string()> job, CommandKind kind, std::string command) {
    // While the group's failure is untold the poller refuses the press
    // unseen: the message about to show tells what the user needs.
    if (!m_group->Telling() && ToldNoStation(m_stations, UnlinkedText(), m_kept)) return;
    // A button's failure shows its message; the polling goes on. A press
    // while a command is under way is dropped by the poller, unseen.
    m_poller.Post([job = std::move(job), kind] { return ShowMessageOutcome(CommandMessage(job(), kind)); },
                  kind, std::move(command));
}

void CMonitorControlBase::CloseChildren() {
    DestroyChild(m_pStatusDlg);
    EndWindowsBeside(*this);
}

void CMonitorControlBase::OnShow(wxShowEvent& event) {
    event.Skip();
    // A hidden window polls nothing; shown again, it goes on where it was.
    if (!event.IsShown()) {
        m_poller.Stop();
    } else if (!m_poller.IsRunning()) {
        m_poller.Start();
    }
}
