/*
 * Paints a link's text itself and opens its address on a click. The mouse handlers only set flags
 * and ask for a repaint; OnPaint picks the colour and font from those flags. Opening goes through
 * the replaceable function UrlOpener holds, and its result decides between the visited colour and
 * an error message. The XML handler builds the same control from resources.
 */
#include "shared/ui/hyperlink.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "shared/base/hyperlink_errors.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"

wxIMPLEMENT_DYNAMIC_CLASS(CHyperLink, wxControl);

std::function<bool(const wxString&)>& UrlOpener() {
    // Returned by reference, so that assigning to UrlOpener() changes how every link opens its
    // address.
    static std::function<bool(const wxString&)> opener = [](const wxString& url) {
        // The toolkit's own box would blame the page ("No such file or
        // directory") when the browser is missing; the caller says what is.
        wxLogNull quiet;
        return wxLaunchDefaultBrowser(url);
    };
    return opener;
}

CHyperLink::CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                       const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, label, url, pos, size, style);
}

bool CHyperLink::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
                        const wxPoint& pos, const wxSize& size, long style) {
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "CHyperLink"))
        return false;
    // Without a target the text is the address; without a text the address shows.
    m_strURL = url.empty() ? label : url;
    SetLabel(label.empty() ? m_strURL : label);
    // OnPaint clears the background itself, so the toolkit need not erase it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetToolTip(m_strURL);
    // Comes after SetLabel, because a default size is filled in from DoGetBestSize, which measures
    // the label.
    SetInitialSize(size);
    // The toolkit knows nothing of the text painted here: a screen reader
    // reads it as a label, the address on request.
    SetAccessibleName(*this, GetLabel(), m_strURL, AccessibleRole::Label);
    Bind(wxEVT_PAINT, &CHyperLink::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &CHyperLink::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHyperLink::OnLeave, this);
    Bind(wxEVT_LEFT_UP, &CHyperLink::OnClick, this);
    return true;
}

wxFont CHyperLink::ShownFont() const {
    wxFont font = GetFont();
    // With mode -1 the underline follows the pointer; 1 and 0 ignore it.
    font.SetUnderlined(m_nUnderline == 1 || (m_nUnderline == -1 && m_bOverControl));
    return font;
}

wxSize CHyperLink::DoGetBestSize() const {
    // Sized to the text in its underlined font, so that it never changes size.
    wxClientDC dc(const_cast<CHyperLink*>(this));
    wxFont font = GetFont();
    font.SetUnderlined(true);
    dc.SetFont(font);
    return dc.GetMultiLineTextExtent(GetLabel());
}

void CHyperLink::SetUnderline(int mode) {
    if (mode == m_nUnderline) return;
    m_nUnderline = mode;
    Refresh();
}

void CHyperLink::SetVisited(bool visited) {
    m_bVisited = visited;
    Refresh();
}

void CHyperLink::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(ShownFont());
    // Hover comes before visited, so a visited link under the pointer still shows m_crHover.
    dc.SetTextForeground(m_bOverControl ? m_crHover : m_bVisited ? m_crVisited : m_crLink);
    dc.DrawText(GetLabel(), 0, 0);
}

void CHyperLink::OnEnter(wxMouseEvent& event) {
    m_bOverControl = true;
    Refresh();
    event.Skip();
}

void CHyperLink::OnLeave(wxMouseEvent& event) {
    m_bOverControl = false;
    Refresh();
    event.Skip();
}

bool CHyperLink::GotoURL() {
    // An empty opener counts as a failure, as does one that returns false.
    return UrlOpener() && UrlOpener()(m_strURL);
}

void CHyperLink::OnClick(wxMouseEvent& event) {
    // The click ends the hover look: the link shows its visited or plain colour even with the
    // pointer still on it, until the next enter event.
    m_bOverControl = false;
    if (GotoURL()) {
        SetVisited(true);
    } else {
        wxBell();
        ShowMessageBox(Wx(HyperlinkErrorText(kHyperlinkNoBrowser)), wxOK | wxICON_EXCLAMATION,
                       wxGetTopLevelParent(this));
    }
    Refresh();
    event.Skip();
}

CHyperLinkXmlHandler::CHyperLinkXmlHandler() {
    // Lets resources use the general window style names, which GetStyle turns into flags.
    AddWindowStyles();
}

wxObject* CHyperLinkXmlHandler::DoCreateResource() {
    // Uses the instance the caller passed to the loader, or makes one with the default
    // constructor; Create then does the real building.
    XRC_MAKE_INSTANCE(link, CHyperLink)
    link->Create(m_parentAsWindow, GetID(), GetText("label"), GetText("url"), GetPosition(), GetSize(),
                 GetStyle());
    SetupWindow(link);
    return link;
}

bool CHyperLinkXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, "CHyperLink");
}
