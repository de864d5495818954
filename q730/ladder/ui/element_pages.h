// The pages of the element editor: one panel per coil kind, loaded from the
// resource bundle the first time its tab is shown. The pages only move texts
// between their controls and the rules of element_entry.h; the block pages
// edit a working copy of their block table that only the editor's OK stores.
#pragma once

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <optional>

#include "q730/ladder/element_edit.h"
#include "q730/ladder/element_entry.h"

namespace q730 {

class BlockLiveValues;
class CNotifyComboBox;

// A control of a page by its resource name; null when the page has none of
// that name or of that class. (Looking up by a resource id would make an id
// for a name the bundle lacks, which can meet another window's id.)
template <class T>
T* Named(wxWindow& parent, const wxString& name) {
    return dynamic_cast<T*>(parent.FindWindow(name));
}

class CElementPage : public wxPanel {
public:
    // Loads the page's panel inside `parent` once; false when the bundle lacks it.
    bool EnsureCreated(wxWindow* parent);
    // The block or number index shown (0-based).
    int Index() const { return m_index; }
    int CoilType() const { return m_coilType; }
    void SetCoilType(int coilType) { m_coilType = coilType; }
    void SetLiveValues(const BlockLiveValues* live) { m_live = live; }
    // Takes the block table from the editor's copy (working and saved copies).
    virtual void Fill(const CoilEdit&) {}
    // Shows block or number `index`.
    virtual void Load(int index) = 0;
    // Reads what the page keeps in its controls only (OK does so).
    virtual void StoreInputs() {}
    virtual const BlockTable* Table() const { return nullptr; }
    // The number list (control 1013).
    wxChoice* NumberList() const { return m_number; }
    // A digit key while the number list has the focus: the two-key rule.
    // False when the page does not take the key.
    bool NumberKey(int digit);

protected:
    explicit CElementPage(NumberListKeys keys) : m_keys(keys) {}
    virtual const char* Resource() const = 0;
    virtual void OnCreated() = 0;
    // Selecting an entry of the number list, by the user or by the keys.
    virtual void OnSelectNumber(int index) = 0;
    bool Running() const;
    // Sets a text without running its change handler.
    static void ShowText(wxTextCtrl* edit, const wxString& text);

    const BlockLiveValues* m_live = nullptr;
    wxChoice* m_number = nullptr;
    int m_index = 0;
    int m_coilType = 0;
    // True while a block is being shown: change events then store nothing.
    bool m_loading = false;

private:
    NumberListKeys m_keys;
};

// The Q and M pages: the number and the coil type of an output or relay coil.
class CCoilPage : public CElementPage {
public:
    void Load(int index) override;
    void StoreInputs() override;
    static constexpr const char* kRadios[4] = {"IDC_COIL_PLAIN", "IDC_COIL_SET", "IDC_COIL_RESET",
                                               "IDC_COIL_PULSE"};

protected:
    using CElementPage::CElementPage;
    void OnCreated() override;
    void OnSelectNumber(int index) override;
    void OnCoilType(wxCommandEvent& event);

    std::array<wxRadioButton*, 4> m_radios{};
};

class CCoilOutputPage : public CCoilPage {
public:
    static constexpr const char* kResource = "IDD_COIL_OUTPUT";
    CCoilOutputPage() : CCoilPage(QPageKeys()) {}

protected:
    const char* Resource() const override { return kResource; }
};

class CCoilTypePage : public CCoilPage {
public:
    static constexpr const char* kResource = "IDD_COIL_TYPE";
    CCoilTypePage() : CCoilPage(MPageKeys()) {}

protected:
    const char* Resource() const override { return kResource; }
};

}  // namespace q730
