#include "r640/monitor/ui/monitor_control_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>

#include "r640/monitor/live_texts.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

// Where `row` lies among the items of `sizer` (their count if it is none).
size_t IndexOf(wxSizer& sizer, const wxSizer& row) {
    const wxSizerItemList& items = sizer.GetChildren();
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&row](const wxSizerItem* item) { return item->GetSizer() == &row; });
    return static_cast<size_t>(std::distance(items.begin(), at));
}

// A static box measures itself by where its controls lie: laid at their own
// sizes in its corner first, they let it follow a new layout of theirs.
void MeasureByOwnSizes(wxStaticBox& box) {
    for (wxWindow* control : box.GetChildren()) control->SetSize(wxRect(wxPoint(), control->GetBestSize()));
    box.InvalidateBestSize();
}

}  // namespace

CMonitorControlDlg::CMonitorControlDlg(wxWindow* parent, const LiveContext& context, int station)
    : CMonitorControlBase(parent, context.stations, station, StationEntries, context.showGraph,
                          context.group),
      m_context(context),
      m_port(*context.transport) {
    m_context.group = Group();
    BindControls();
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    // Where it cannot stand beside a monitor status window (a screen 1024
    // pixels wide), it lays itself out narrower.
    LetNarrowBeside(*this, [this] { LayOutNarrow(); });
    m_poller.Start();
}

CMonitorControlDlg::~CMonitorControlDlg() {
    // The worker uses this window's port and core: it ends before they go.
    m_poller.Stop();
}

void CMonitorControlDlg::BindControls() {
    for (size_t n = 0; n < std::size(kBitButtons); ++n) {
        const auto button = static_cast<ControlButton>(n);
        BindJob(kBitButtons[n], [this, button] { return m_core.Press(m_nStation, button); });
    }
    for (size_t n = 0; n < m_jogs.size(); ++n) {
        m_jogs[n] = XRCCTRL(*this, kJogButtons[n], wxButton);
        const JogButton jog = n == 0 ? JogButton::Forward : JogButton::Reverse;
        if (m_jogs[n]) m_jogs[n]->Disable();  // until a word was polled
        BindJob(kJogButtons[n], [this, jog] { return m_core.Jog(m_nStation, jog); });
    }
    ShowJogLabels(m_core.JogLabel(JogButton::Forward), m_core.JogLabel(JogButton::Reverse));
    m_frequency = XRCCTRL(*this, kFrequencyControl, wxTextCtrl);
    if (m_frequency) m_frequency->ChangeValue(Wx(m_strFrequency));
    BindFilter(m_frequency, m_strFrequency, FilterControlFrequency);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Post([this, text = m_strFrequency] { return m_core.SetFrequency(m_nStation, text); });
        },
        XRCID(kSetButton));
    // The status window and the graph monitor opened from here go with it.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            CloseChildren();
            event.Skip();
        },
        wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        CloseChildren();
        event.Skip();
    });
}

void CMonitorControlDlg::LayOutNarrow() {
    wxSizer* top = GetSizer();
    wxSizer* row = m_frequency ? m_frequency->GetContainingSizer() : nullptr;
    wxSizerItem* first = row ? row->GetItem(size_t{0}) : nullptr;
    wxWindow* caption = first ? first->GetWindow() : nullptr;
    wxSizer* windowButtons = ShowStatusButton() ? ShowStatusButton()->GetContainingSizer() : nullptr;
    auto* box = m_jogs[0] ? wxDynamicCast(m_jogs[0]->GetParent(), wxStaticBox) : nullptr;
    wxSizer* grid = m_jogs[0] ? m_jogs[0]->GetContainingSizer() : nullptr;
    wxSizer* boxRows = box ? box->GetContainingSizer() : nullptr;
    if (!top || !caption || caption == m_frequency || !windowButtons || !grid || !boxRows) return;
    // The frequency field's caption, first in its row, goes on a row of its
    // own above it; the field takes what the row leaves.
    row->Detach(caption);
    top->Insert(IndexOf(*top, *row), caption, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    if (wxSizerItem* field = row->GetItem(m_frequency)) field->SetProportion(1);
    // The window buttons at the bottom take the width of their labels.
    for (wxSizerItem* item : windowButtons->GetChildren()) {
        if (wxWindow* button = item->GetWindow()) {
            button->SetWindowStyleFlag(button->GetWindowStyleFlag() | wxBU_EXACTFIT);
            button->InvalidateBestSize();
        }
    }
    // The jog buttons, whose labels grow as they jog ("Stop jog reverse"),
    // leave the two columns for a row each below them.
    for (wxButton* jog : m_jogs) {
        if (jog && grid->Detach(jog)) boxRows->Add(jog, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 4);
    }
    MeasureByOwnSizes(*box);
    // Its minimum and size follow the new layout, as they followed the
    // resource's.
    top->SetSizeHints(this);
}

CLiveDialog* CMonitorControlDlg::NewStatusDialog(wxWindow* parent, int station) {
    LiveContext context = m_context;
    context.stations = Stations();
    return new CMonitorStatusDlg(parent, context, station);
}

std::string CMonitorControlDlg::UnlinkedText() const {
    return LoadString(kStrNotLinked);
}

CMonitorStatusDlg* CMonitorControlDlg::StatusDialog() const {
    return static_cast<CMonitorStatusDlg*>(StatusWindow());
}

PollOutcome CMonitorControlDlg::PollTick() {
    std::string message;
    if (!m_core.Poll(m_nStation, message)) {
        // A transport result passed over: the next tick polls again.
        if (message.empty()) return {};
        return PollFailure(message);
    }
    const int forward = m_core.JogLabel(JogButton::Forward);
    const int reverse = m_core.JogLabel(JogButton::Reverse);
    return {true, [this, forward, reverse] {
                ShowJogLabels(forward, reverse);
                for (wxButton* jog : m_jogs) {
                    if (jog) jog->Enable();
                }
            }};
}

void CMonitorControlDlg::ShowJogLabels(int forward, int reverse) {
    // Set only on a change: each poll brings the labels again.
    ChangeLabel(m_jogs[0], Wx(LoadString(forward)));
    ChangeLabel(m_jogs[1], Wx(LoadString(reverse)));
}

}  // namespace r640
