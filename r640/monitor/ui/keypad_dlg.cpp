#include "r640/monitor/ui/keypad_dlg.h"

#include <wx/dc.h>
#include <wx/xrc/xmlres.h>

#include "r640/link/frequency_entry.h"
#include "r640/monitor/live_texts.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/monitor/ui/live_window.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

// The source lamps' labels right of them on the picture.
PictureFrame WithLampLabels(PictureFrame frame) {
    frame.width = CKeyPadDlg::kPictureWidth;
    frame.texts.push_back({"COMM. SEQ (00-02)", 358, 79, 0x000000});
    frame.texts.push_back({"COMM. REF (00-05)", 358, 99, 0x000000});
    return frame;
}

KeypadLook Look() {
    return {wxSize(CKeyPadDlg::kPictureWidth, kKeypadHeight),
            &KeypadKeyAreas(),
            kDisplayPaging,
            {kStrFrequencyOutOfRange, kStrFrequencySourceError, kStrSetFrequencyError},
            StationEntries,
            kKeyStop};
}

}  // namespace

CKeyPadDlg::CKeyPadDlg(wxWindow* parent, const LiveContext& context)
    : CKeyPadBase(parent, context.stations, Look(), context.group),
      m_context(context),
      m_port(*context.transport) {
    m_host.hundredthsOnly = true;
    m_host.write = [this](int station, uint16_t, uint16_t value) {
        // Posted to the poller: the write shows its own message when it ran;
        // one posted while a command is under way is dropped, unseen.
        m_poller.Post([this, station, value] {
            return ShowMessageOutcome(WriteFrequencyField(*m_context.transport, station, value));
        });
        return true;
    };
    BindKnob();
    StartPolling();
}

CKeyPadDlg::~CKeyPadDlg() {
    // The worker uses this window's port: it ends before the port goes.
    m_poller.Stop();
}

void CKeyPadDlg::BindKnob() {
    m_picture->SetOverlay([this](wxDC& dc) { PaintPointer(dc); });
    m_picture->Bind(wxEVT_LEFT_DOWN, &CKeyPadDlg::OnKnobDown, this);
    m_picture->Bind(wxEVT_LEFT_DCLICK, &CKeyPadDlg::OnKnobDown, this);
    m_picture->Bind(wxEVT_MOTION, &CKeyPadDlg::OnKnobMove, this);
    m_picture->Bind(wxEVT_LEFT_UP, &CKeyPadDlg::OnKnobUp, this);
    m_picture->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bKnobGrabbed = false; });
    // A click on the knob that does not turn it writes the frequency it points at.
    m_picture->AddReadPart("Frequency knob", wxRect(wxPoint(206, 168), wxPoint(255, 213)),
                           [this] { PostKnobWrite(); });
}

PollOutcome CKeyPadDlg::PollTick() {
    const LiveReply reply = KeypadTick(m_port, m_nStation, m_tickState);
    if (!reply.ok) {
        // A transport result passed over ends the tick silently.
        if (reply.message.empty()) return {};
        return PollFailure(reply.message);
    }
    return {true, [this, state = m_tickState] { ShowTick(state); }};
}

void CKeyPadDlg::ShowTick(const KeypadState& state) {
    m_state = state;
    m_host.frequencyEntry = state.commFrequency;
    m_host.lower = state.lower;
    m_host.upper = state.upper;
    PlacePointer();
    Redraw();
}

void CKeyPadDlg::PlacePointer() {
    // The drive's set frequency at the first tick; after a write through the
    // field, the frequency typed there.
    if (!m_bPlacePending && !m_frequency->Core().Sent()) return;
    int target = m_state.monitor[0];
    if (!m_bPlacePending) {
        const int64_t typed = FrequencyHundredths(Std(m_frequency->GetValue())).value_or(0);
        target = typed >= m_state.lower && typed <= m_state.upper ? static_cast<int>(typed) : 0;
    }
    m_pointer = PlaceKnob(target, m_state.lower, m_state.upper);
    m_bKnobGrabbed = false;
    m_bPlacePending = false;
    m_frequency->Core().ClearSent();
}

void CKeyPadDlg::Redraw() {
    for (size_t n = 0; n < m_lines.size(); ++n) {
        if (!m_lines[n]) continue;
        m_lines[n]->SetLabel(m_state.dataReady ? Wx(KeypadLineText(m_anLineItem[n], m_state)) : wxString());
    }
    m_frequency->Enable(m_nDisplayItem == 0);
    m_picture->SetFrame(WithLampLabels(KeypadFrame(m_state, m_nDisplayItem)));
}

void CKeyPadDlg::PaintPointer(wxDC& dc) {
    // Black while the knob is held, red otherwise.
    const wxColour colour = m_bKnobGrabbed ? *wxBLACK : wxColour(255, 0, 0);
    dc.SetPen(wxPen(colour, 1));
    dc.SetBrush(wxBrush(colour));
    wxPoint corners[3];
    for (size_t n = 0; n < m_pointer.size(); ++n) corners[n] = wxPoint(m_pointer[n].x, m_pointer[n].y);
    dc.DrawPolygon(3, corners);
}

void CKeyPadDlg::OnKnobDown(wxMouseEvent& event) {
    event.Skip();
    const wxPoint at = event.GetPosition();
    if (!InsideKnob(at.x, at.y)) return;
    m_bKnobGrabbed = true;
    if (!m_picture->HasCapture()) m_picture->CaptureMouse();
    m_picture->Refresh(false);
}

void CKeyPadDlg::OnKnobMove(wxMouseEvent& event) {
    event.Skip();
    if (!m_bKnobGrabbed || !event.LeftIsDown()) return;
    TurnKnobTo(event.GetPosition());
}

void CKeyPadDlg::TurnKnobTo(wxPoint at) {
    const std::optional<KnobDrag> drag = DragKnob(at.x, at.y, m_state.lower, m_state.upper);
    if (!drag) return;
    m_pointer = drag->pointer;
    if (drag->hundredths) {
        m_strFrequency = KnobFrequencyText(*drag->hundredths);
        m_frequency->ChangeValue(Wx(m_strFrequency));
    }
    m_picture->Refresh(false);
}

void CKeyPadDlg::OnKnobUp(wxMouseEvent& event) {
    event.Skip();
    if (m_picture->HasCapture()) m_picture->ReleaseMouse();
    if (!m_bKnobGrabbed) return;
    // The knob stands where it was let go: a drag made while the window
    // thread was busy reaches it as a press and a release, the toolkit
    // having folded the moves between them away.
    TurnKnobTo(event.GetPosition());
    m_bKnobGrabbed = false;
    m_picture->Refresh(false);
    PostKnobWrite();
}

std::string CKeyPadDlg::UnlinkedText() const {
    return LoadString(kStrNotLinked);
}

void CKeyPadDlg::PostKnobWrite() {
    PostKeyJob([this, text = m_strFrequency, state = m_state] {
        return r640::WriteKnobFrequency(m_port, m_nStation, text, state);
    });
}

void CKeyPadDlg::RunKey(int key) {
    PostKeyJob([this, key, state = m_state] { return RunKeypadKey(m_port, m_nStation, key, state); },
               KindOfKey(key), key);
}

std::string CKeyPadDlg::FilterFrequency(const std::string& kept, const std::string& typed) const {
    return FilterKeypadFrequency(kept, typed, m_state.upper);
}

}  // namespace r640
