#include "shared/pages/ui/para_group_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/pages/ui/para_page.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace {

// A window manager's frame around a dialog: its borders and its title bar, on
// the large side.
const wxSize kFrameRoom(16, 40);

}  // namespace

ParaGroupDialogBase::ParaGroupDialogBase(wxWindow* parent, const GroupDialogIds& ids) : m_ids(ids) {
    wxXmlResource::Get()->LoadDialog(this, parent, ids.resource);
    m_tabs = dynamic_cast<wxNotebook*>(FindWindow(ids.tabs));
    if (m_tabs) m_designedTabs = m_tabs->GetMinSize();
    Bind(wxEVT_BUTTON, &ParaGroupDialogBase::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &ParaGroupDialogBase::OnTransmit, this, ids.transmit);
}

ParaGroupDialogBase::~ParaGroupDialogBase() {
    // The pages go before the engine whose pages they show.
    DestroyChildren();
}

bool ParaGroupDialogBase::Build(std::unique_ptr<GroupCore> core, const PageFactory& factory, int startRow) {
    m_core = std::move(core);
    if (!m_tabs || !m_core->CanOpen()) return false;
    const int start = m_core->Open(startRow);
    const auto clicked = [this](const std::shared_ptr<ParaPageCore>& page, int control) {
        Clicked(page, control);
    };
    for (int tab = 0; tab < m_core->TabCount(); ++tab) {
        CParaPage* page = factory(m_tabs, m_core->SharedPage(tab));
        page->SetClickSink(clicked);
        // A tab shows its table label without the label's padding spaces: GTK
        // sizes a tab by its text, and so a group's tabs all fit side by side
        // (tabs that do not fit would scroll, and GTK complains as it draws
        // the ones scrolled off).
        m_tabs->AddPage(page, Wx(m_core->TabLabel(tab)).Strip(wxString::both), tab == start);
        m_pages.push_back(page);
    }
    for (int index = 0; index < m_core->HiddenCount(); ++index) {
        CParaPage* page = factory(m_tabs, m_core->SharedHiddenPage(index));
        page->Hide();
        m_hidden.push_back(page);
    }
    FitPages();
    CentreOnParent();
    // GTK gives lists their full height only once they are realised: fit again
    // when shown, and centre the grown dialog on its parent again.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            CallAfter([this] {
                FitPages();
                CentreOnParent();
            });
    });
    return true;
}

void ParaGroupDialogBase::FitPages() {
    // The tab area holds the largest page whole, and is as large as the
    // resource made it as far as the work area has room for the dialog: on a
    // small screen that size gives way, never what the pages need.
    wxSize largest;
    for (CParaPage* page : m_pages) {
        page->InvalidateBestSize();
        largest.IncTo(page->GetBestSize());
    }
    const wxSize needed = m_tabs->CalcSizeFromPage(largest);
    // What the dialog has around the tab area: its buttons, and the window
    // manager's frame with room to spare (the toolkit learns the frame's size
    // only once the first window is on screen).
    const wxSize room = WorkAreaOf(*this).GetSize() - GetClientSize() + m_tabs->GetSize() - kFrameRoom;
    wxSize minimum(std::min(m_designedTabs.x, room.x), std::min(m_designedTabs.y, room.y));
    minimum.IncTo(needed);
    m_tabs->SetMinSize(minimum);
    // The dialog as small as its contents let it, however large it was made
    // before, and never smaller: the user may only enlarge it.
    SetMinSize(wxDefaultSize);
    Layout();
    Fit();
    SetMinSize(GetSize());
}

void ParaGroupDialogBase::ShowTab(int tab) {
    if (tab < 0 || tab >= PageCount()) return;
    m_tabs->ChangeSelection(static_cast<size_t>(tab));
}

void ParaGroupDialogBase::OnOK(wxCommandEvent&) {
    const int refused = m_core->Apply();
    if (refused >= 0) {
        ShowTab(refused);
        return;
    }
    m_keypad.Clear();
    EndModal(wxID_OK);
}

void ParaGroupDialogBase::OnTransmit(wxCommandEvent&) {
    ShowTab(m_core->Transmit());
}

void ParaGroupDialogBase::Clicked(const std::shared_ptr<ParaPageCore>& page, int control) {
    m_keypad.Clicked(page, control);
}
