// The program's own message dialogs and its progress window. The two message
// dialogs show their text in a fixed-pitch font, wrapped to the screen, as a
// static text (which a screen reader reads as the dialog's label), and fit
// their size to it (shared/base/message_layout.h).
#pragma once

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

// One message with one button (dialog 158). The button, Escape and the close
// box end it with wxID_CANCEL. It belongs to the window DialogParent(parent)
// gives (top_windows.h).
class CErrorDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_ERROR";

    explicit CErrorDlg(wxWindow* parent = nullptr);
    int DoModal() { return ShowModal(); }

    wxString m_strText;     // the message; lines separated by "\n"
    wxString m_strCaption;  // replaces the caption when not empty
    wxString m_strShown;    // the text as shown, wrapped to the screen; set when the dialog opens

private:
    void OnInitDialog(wxInitDialogEvent& event);

    wxWindow* m_btnClose = nullptr;
};

// A Yes/No question (dialog 775): wxID_OK for Yes (button or Enter),
// wxID_CANCEL for No, Escape or the close box. It belongs to the window
// DialogParent(parent) gives.
class CMessageDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MESSAGE";

    explicit CMessageDlg(wxWindow* parent = nullptr);
    int DoModal() { return ShowModal(); }
    // Makes No the default button instead of Yes.
    void SetNoDefault();

    wxString m_strText;
    wxString m_strShown;  // the text as shown, wrapped to the screen; set when the dialog opens

private:
    void OnInitDialog(wxInitDialogEvent& event);

    wxWindow* m_btnYes = nullptr;
    wxWindow* m_btnNo = nullptr;
};

// The one progress window of long drive transfers (dialog 755): created once,
// hidden, and shown, fed and hidden again by each transfer.
class CProgressDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_PROGRESS";
    static constexpr const char* kTextControl = "IDC_PROGRESS_TEXT";
    static constexpr const char* kBarControl = "IDC_PROGRESS";

    explicit CProgressDlg(wxWindow* parent);

    // Moves the window to x = w / 3, y = h - h / 5 of a client area of w x h
    // (read-all and write-all do so before they show it).
    void PlaceIn(const wxSize& client);
    // Shows the window and gives it the focus when it is hidden; never moves it.
    void ShowStep();
    void SetRange(int steps);
    void SetPosition(int step);
    // m_strText into the text control (UpdateData(FALSE) of the template),
    // and into the window's title.
    void UpdateText();

    wxString m_strText;
    wxGauge* m_ctlProgress = nullptr;

private:
    void FitWidthTo(int textWidth);

    wxStaticText* m_text = nullptr;
};
