// The program-neutral part of the group parameter dialog: a dialog of the
// resource bundle whose tab control shows the pages of one group (made by the
// program's page factory from the group engine's pages), whose OK applies the
// group and whose transmit button writes it to a drive. The programs' dialogs
// add their caption and buttons' states. Modal toward the main window, it
// leaves the small keypad it opens beside itself taking the user's input.
#pragma once

#include <wx/notebook.h>

#include <functional>
#include <memory>
#include <vector>

#include "shared/pages/group_core.h"
#include "shared/ui/modal_opener_dlg.h"

class CParaPage;

struct GroupDialogIds {
    const char* resource = "";  // the dialog in the bundle
    int tabs = 1004;            // the tab control
    int transmit = 1045;        // writes the whole group
    int keypad = 1044;          // opens the small keypad
};

// Makes the window of a page (its program's page class).
using PageFactory = std::function<CParaPage*(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core)>;

class ParaGroupDialogBase : public CModalOpenerDialog {
public:
    ParaGroupDialogBase(wxWindow* parent, const GroupDialogIds& ids);
    ~ParaGroupDialogBase() override;

    // Makes the pages' windows as tabs and shows the start row's tab. False,
    // after a message, when the project lacks an entry the pages show: the
    // dialog must not be shown then.
    bool Build(std::unique_ptr<GroupCore> core, const PageFactory& factory, int startRow);

    GroupCore& Core() const { return *m_core; }
    wxNotebook* Tabs() const { return m_tabs; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CParaPage* Page(int tab) const { return m_pages[size_t(tab)]; }
    int HiddenCount() const { return static_cast<int>(m_hidden.size()); }
    CParaPage* HiddenPage(int index) const { return m_hidden[size_t(index)]; }
    wxWindow* TransmitButton() const { return FindWindow(m_ids.transmit); }
    wxWindow* KeypadButton() const { return FindWindow(m_ids.keypad); }
    // The edit a keypad types into: the listed edit clicked last, while its page lives.
    KeypadTarget& Keypad() { return m_keypad; }
    // Selects a tab and shows its page.
    void ShowTab(int tab);

private:
    // Sizes the tab area to the largest page and the dialog to it, within the
    // work area as far as the pages let it.
    void FitPages();
    void OnOK(wxCommandEvent& event);
    void OnTransmit(wxCommandEvent& event);
    void Clicked(const std::shared_ptr<ParaPageCore>& page, int control);

    GroupDialogIds m_ids;
    std::unique_ptr<GroupCore> m_core;
    wxNotebook* m_tabs = nullptr;
    // The tab area's size in the resource.
    wxSize m_designedTabs;
    std::vector<CParaPage*> m_pages;
    std::vector<CParaPage*> m_hidden;
    KeypadTarget m_keypad;
};
