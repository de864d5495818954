// A text that opens a web address when clicked: link colours, underlined while
// the pointer is over it, a hand cursor and the address as its tool tip.
#pragma once

#include <wx/control.h>
#include <wx/xrc/xmlres.h>

class CHyperLink : public wxControl {
public:
    CHyperLink() = default;
    CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url = wxString(),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // 1 always underlined, 0 never, -1 only while the pointer is over it.
    void SetUnderline(int mode);
    void SetVisited(bool visited);
    bool IsVisited() const { return m_bVisited; }
    const wxString& GetURL() const { return m_strURL; }
    // Opens the address; true when a program took it.
    bool GotoURL();

    wxColour m_crLink{0, 0, 238};
    wxColour m_crVisited{85, 26, 139};
    wxColour m_crHover{255, 0, 0};

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnClick(wxMouseEvent& event);
    wxFont ShownFont() const;

    bool m_bOverControl = false;
    bool m_bVisited = false;
    int m_nUnderline = -1;
    wxString m_strURL;

    wxDECLARE_DYNAMIC_CLASS(CHyperLink);
};

// Makes CHyperLink objects from the bundle: <object class="CHyperLink"> with a
// label and an optional url (the label is the address when it has none).
class CHyperLinkXmlHandler : public wxXmlResourceHandler {
public:
    CHyperLinkXmlHandler();
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;
};
