#include "q730/monitor/ui/monitor_control_dlg.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "q730/monitor/ui/monitor_status_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr ControlCommand kCommands[] = {ControlCommand::Run,     ControlCommand::Stop,
                                        ControlCommand::Forward, ControlCommand::Reverse,
                                        ControlCommand::Fault,   ControlCommand::FaultReset};
// What the texts call each command where it is not its button's label: the
// English texts call the RUN button RUN.
constexpr const char* kCommandNames[] = {"RUN", nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

CMonitorControlDlg::CMonitorControlDlg(wxWindow* parent, LiveContext context, int station)
    : CMonitorControlBase(parent, context.stations, station, StationChoices, context.showGraph,
                          context.group),
      m_context(std::move(context)),
      m_link(*m_context.session) {
    m_context.group = Group();
    BindControls();
    Fit();
    CentreOnParent();
    // Where it cannot stand beside a monitor status window (a screen 1024
    // pixels wide), it lays itself out narrower.
    LetNarrowBeside(*this, [this] { LayOutNarrow(); });
}

CMonitorControlDlg::~CMonitorControlDlg() {
    // The worker uses this window's link and core: it ends before they go.
    m_poller.Stop();
}

void CMonitorControlDlg::BindControls() {
    for (size_t i = 0; i < std::size(kCommandButtons); ++i) {
        BindJob(
            kCommandButtons[i], [this, i] { return m_core.Command(m_nStation, kCommands[i]); },
            kCommandNames[i]);
    }
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        m_toggles[i] = XRCCTRL(*this, kToggleButtonNames[i], wxButton);
        BindJob(kToggleButtonNames[i], [this, i] { return m_core.Toggle(m_nStation, i); });
    }
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = XRCCTRL(*this, kEdits[i], wxTextCtrl);
        BindFilter(m_edits[i], m_kept[i], [this, i](const std::string& kept, const std::string& typed) {
            return Filter(i, kept, typed);
        });
        Bind(
            wxEVT_BUTTON,
            [this, i](wxCommandEvent&) {
                const std::string text = m_edits[i] ? Std(m_edits[i]->GetValue()) : std::string();
                Post([this, i, text] { return RunSet(i, text); });
            },
            XRCID(kSetButtons[i]));
    }
}

void CMonitorControlDlg::LayOutNarrow() {
    wxWindow* station = FindWindow(XRCID(kStationControl));
    wxSizer* row = station ? station->GetContainingSizer() : nullptr;
    auto* terminals = dynamic_cast<wxGridSizer*>(m_toggles[0]->GetContainingSizer());
    wxButton* mode = m_toggles.back();
    if (!row || !terminals || !mode) return;
    // The station choice and its caption, first in the row of the window
    // buttons, go on a row of their own at the top; the window buttons stay
    // at the bottom, on the right.
    auto* choice = new wxBoxSizer(wxHORIZONTAL);
    if (wxSizerItem* first = row->GetItem(size_t{0}); first && first->GetWindow() != station) {
        wxWindow* caption = first->GetWindow();
        row->Detach(caption);
        choice->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
    }
    row->Detach(station);
    choice->Add(station, 0, wxLEFT, 6);
    // The terminal buttons, in three columns the widest row, take two; the
    // drive mode button, alone on their last row, takes the right column of
    // the top row instead: a row less leaves the window short enough for a
    // graph monitor below what the user presses here.
    terminals->Detach(mode);
    terminals->SetCols(2);
    auto* top = new wxGridSizer(2, wxSize(terminals->GetHGap(), 0));
    top->Add(choice, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(mode, 0, wxEXPAND);
    GetSizer()->Insert(0, top, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 8);
    // Its minimum and size follow the layout, as the resource's did.
    GetSizer()->SetSizeHints(this);
}

CLiveDialog* CMonitorControlDlg::NewStatusDialog(wxWindow* parent, int station) {
    LiveContext context = m_context;
    context.stations = Stations();
    return new CMonitorStatusDlg(parent, context, station);
}

CMonitorStatusDlg* CMonitorControlDlg::StatusDialog() const {
    return static_cast<CMonitorStatusDlg*>(StatusWindow());
}

PollOutcome CMonitorControlDlg::PollTick() {
    if (!m_core.Poll(m_nStation)) return PollFailure(m_link.Session().State().lastError);
    const uint16_t word = *m_core.LastWord();
    const int p0102 = m_link.P0102();
    return {true, [this, word, p0102] {
                m_context.session->State().p0102 = p0102;
                ShowCaptions(word);
            }};
}

void CMonitorControlDlg::ShowCaptions(uint16_t word) {
    bool changed = false;
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        changed |= ChangeLabel(m_toggles[i], Wx(LoadString(ToggleCaption(i, word))));
    }
    if (changed) Layout();
}

std::string CMonitorControlDlg::RunSet(size_t edit, const std::string& text) {
    switch (edit) {
        case 0:
            return m_core.SetFrequency(m_nStation, text);
        case 1:
        case 2:
            return m_core.SetAnalogOutput(m_nStation, static_cast<int>(edit), text);
        default:
            return m_core.SetDigitalOutputs(m_nStation, text);
    }
}

std::string CMonitorControlDlg::Filter(size_t edit, const std::string& kept, const std::string& typed) const {
    if (edit == 0) return FilterFrequencyText(kept, typed);
    if (edit == 3) return FilterDigitalOutputText(kept, typed);
    return FilterAnalogText(kept, typed);
}

}  // namespace q730
