#include "shared/ui/message_dialogs.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/base/message_layout.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/top_windows.h"

namespace {

// The fixed-pitch font in which both dialogs measure and show their text.
wxFont MessageFont() {
    return wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
}

LayoutRect ToLayout(const wxRect& r) {
    return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

wxRect FromLayout(const LayoutRect& r) {
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

TextSize MeasureText(wxWindow* window, const wxString& text) {
    wxClientDC dc(window);
    dc.SetFont(MessageFont());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    return {width, height};
}

// The text as a static text at `where`: a screen reader reads it as the
// dialog's label, and it shows the text as it stands, line breaks and all
// (no character taken as a mnemonic).
void ShowText(wxWindow* dialog, const wxString& text, const wxRect& where) {
    auto* label = new wxStaticText(dialog, wxID_ANY, wxString(), where.GetTopLeft(), where.GetSize(),
                                   wxST_NO_AUTORESIZE);
    label->SetFont(MessageFont());
    label->SetLabelText(text);
    label->SetSize(where);
}

// What the dialogs spend beside their text: the margins the layout gives it
// and the window manager's frame.
constexpr int kErrorDialogChrome = 60;
constexpr int kQuestionDialogChrome = 40;

// The dialog as the layout sees it: its client area, with no frame. Screen
// coordinates of a dialog that the window manager has not placed yet mix the
// toolkit's guess of the window's position with the server's position of the
// button, which put the button outside the window. The frame adds as much to
// the window as to its client area, so the layout needs only the client area.
LayoutRect ClientRect(wxWindow* dialog) {
    const wxSize size = dialog->GetClientSize();
    return {0, 0, size.GetWidth(), size.GetHeight()};
}

void ApplyLayout(wxDialog* dialog, const MessageLayout& layout, std::initializer_list<wxWindow*> buttons) {
    dialog->SetClientSize(FromLayout(layout.window).GetSize());
    size_t i = 0;
    for (wxWindow* button : buttons) {
        if (button) button->Move(FromLayout(layout.buttons.at(i)).GetTopLeft());
        ++i;
    }
    CentreDialog(dialog);
}

// The dialogs place their buttons themselves: a window with one child would
// otherwise stretch it over the whole dialog when the dialog is resized.
void KeepButtonsPlaced(wxDialog* dialog) {
    dialog->Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
}

}  // namespace

CErrorDlg::CErrorDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, DialogParent(parent), kResource);
    PrepareDialog(this);
    m_btnClose = FindWindow(wxID_CANCEL);
    KeepButtonsPlaced(this);
    Bind(wxEVT_INIT_DIALOG, &CErrorDlg::OnInitDialog, this);
}

void CErrorDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    if (!m_strCaption.empty()) SetTitle(m_strCaption);
    if (!m_btnClose) return;
    m_strShown = WrapMessage(m_strText, this, MessageFont(), kErrorDialogChrome);
    const LayoutRect client = ClientRect(this);
    const MessageLayout layout =
        LayoutErrorDialog(client, client, ToLayout(m_btnClose->GetRect()), MeasureText(this, m_strShown));
    ApplyLayout(this, layout, {m_btnClose});
    ShowText(this, m_strShown, FromLayout(layout.text));
}

CMessageDlg::CMessageDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, DialogParent(parent), kResource);
    PrepareDialog(this);
    m_btnYes = FindWindow(wxID_OK);
    m_btnNo = FindWindow(wxID_CANCEL);
    KeepButtonsPlaced(this);
    Bind(wxEVT_INIT_DIALOG, &CMessageDlg::OnInitDialog, this);
}

void CMessageDlg::SetNoDefault() {
    if (auto* no = wxDynamicCast(m_btnNo, wxButton)) no->SetDefault();
}

void CMessageDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    if (!m_btnYes || !m_btnNo) return;
    m_strShown = WrapMessage(m_strText, this, MessageFont(), kQuestionDialogChrome);
    const LayoutRect client = ClientRect(this);
    const MessageLayout layout =
        LayoutQuestionDialog(client, client, ToLayout(m_btnYes->GetRect()), ToLayout(m_btnNo->GetRect()),
                             MeasureText(this, m_strShown));
    ApplyLayout(this, layout, {m_btnYes, m_btnNo});
    ShowText(this, m_strShown, FromLayout(layout.text));
}

CProgressDlg::CProgressDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    // It shows only while a transfer runs: no dialog is to belong to it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
    m_text = XRCCTRL(*this, kTextControl, wxStaticText);
    m_ctlProgress = XRCCTRL(*this, kBarControl, wxGauge);
    // It tells the user how a transfer that holds the window thread goes:
    // it stays as it is while the other windows are greyed for the waits on
    // the line. It has nothing to press.
    KeepLiveDuringLineWaits(*this);
    Hide();
}

void CProgressDlg::PlaceIn(const wxSize& client) {
    Move(client.GetWidth() / 3, client.GetHeight() - client.GetHeight() / 5);
}

void CProgressDlg::ShowStep() {
    if (IsShown()) return;
    Show();
    SetFocus();
}

void CProgressDlg::FitWidthTo(int textWidth) {
    // The window keeps its drawn width; a step text wider than its line (a
    // three-digit station, a longer translation) widens the window, line and
    // bar alike, so that the station number is never cut.
    const int grow = textWidth + FromDIP(4) - m_text->GetSize().GetWidth();
    if (grow <= 0) return;
    m_text->SetSize(m_text->GetSize().GetWidth() + grow, m_text->GetSize().GetHeight());
    if (m_ctlProgress)
        m_ctlProgress->SetSize(m_ctlProgress->GetSize().GetWidth() + grow,
                               m_ctlProgress->GetSize().GetHeight());
    SetSize(GetSize().GetWidth() + grow, GetSize().GetHeight());
}

void CProgressDlg::SetRange(int steps) {
    if (m_ctlProgress) m_ctlProgress->SetRange(steps > 0 ? steps : 1);
}

void CProgressDlg::SetPosition(int step) {
    if (m_ctlProgress) m_ctlProgress->SetValue(std::clamp(step, 0, m_ctlProgress->GetRange()));
}

void CProgressDlg::UpdateText() {
    if (m_text) {
        FitWidthTo(m_text->GetTextExtent(m_strText).GetWidth());
        m_text->SetLabel(m_strText);
    }
    // The window has no caption; its title, which a screen reader names it
    // by, is the step it shows.
    SetTitle(m_strText);
    // Painted by the pass over the windows that follows each step of a
    // transfer (see WxUiServices::ReportProgress): a forced paint here would
    // wait for a round trip to the X server while the transfer holds the
    // window thread.
}
