// The row labels of the parameter pages: a label that paints its own text,
// red for the row the user double-clicked in the parameter list, black for
// the others.
#pragma once

#include <wx/dc.h>
#include <wx/window.h>

#include <functional>

class CColorLabel : public wxWindow {
public:
    // `flag` tells at each paint whether the label is red (1) or black (anything else).
    CColorLabel(wxWindow* parent, wxWindowID id, const wxString& text, std::function<int()> flag);

    void SetLabel(const wxString& text) override;
    wxString GetLabel() const override { return m_text; }
    int Flag() const { return m_flag ? m_flag() : 0; }

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_text;
    std::function<int()> m_flag;
};

// Draws a label's text in the parent window's font on one line, vertically
// centred, on a transparent background: red (255, 0, 0) when flag is 1, else black.
void PaintLabelText(wxDC& dc, const wxWindow& label, int flag);
