/*
 * Holds what the element pages share, such as creating the panel and choosing a number by digit
 * keys, and the coil page built on it. EnsureCreated has to succeed before Load, which uses the
 * number list. While the live values report a running program, the coil page locks its controls
 * and stores nothing.
 */
#include "q730/ladder/ui/element_pages.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "q730/ladder/block_live_values.h"

namespace q730 {

// ---- Every page ----

bool CElementPage::EnsureCreated(wxWindow* parent) {
    // A parent means the panel was loaded before; loading it again would create the window twice.
    if (GetParent()) return true;
    if (!wxXmlResource::Get()->LoadPanel(this, parent, Resource())) return false;
    m_number = Named<wxChoice>(*this, "IDC_NUMBER");
    if (m_number)
        m_number->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { OnSelectNumber(event.GetSelection()); });
    OnCreated();
    return true;
}

bool CElementPage::NumberKey(int digit) {
    if (!m_keys.Takes(digit) || Running()) return false;
    // The first digit may give no entry yet, but the key still counts as taken. SetSelection sends
    // no choice event, so OnSelectNumber is called by hand.
    if (const std::optional<int> entry = m_keys.Key(digit)) {
        m_number->SetSelection(*entry);
        OnSelectNumber(*entry);
    }
    return true;
}

bool CElementPage::Running() const {
    return m_live && m_live->IsRunning();
}

void CElementPage::ShowText(wxTextCtrl* edit, const wxString& text) {
    // ChangeValue sends no text event, and skipping an equal text leaves the insertion point where
    // it is.
    if (edit && edit->GetValue() != text) edit->ChangeValue(text);
}

// ---- Q and M pages ----

void CCoilPage::OnCreated() {
    for (size_t i = 0; i < m_radios.size(); ++i) {
        m_radios[i] = Named<wxRadioButton>(*this, kRadios[i]);
        if (m_radios[i]) m_radios[i]->Bind(wxEVT_RADIOBUTTON, &CCoilPage::OnCoilType, this);
    }
}

void CCoilPage::Load(int index) {
    // An index outside the list keeps the number shown before, while the coil type and the enabled
    // state are still refreshed.
    if (index >= 0 && index < static_cast<int>(m_number->GetCount())) {
        m_index = index;
        m_number->SetSelection(index);
    }
    // The clamp keeps the index inside the four radio buttons: a type of 7 selects the last one,
    // 3.
    const size_t type = static_cast<size_t>(std::clamp(m_coilType, 0, 3));
    if (m_radios[type]) m_radios[type]->SetValue(true);
    const bool editable = !Running();
    m_number->Enable(editable);
    for (wxRadioButton* radio : m_radios)
        if (radio) radio->Enable(editable);
}

void CCoilPage::StoreInputs() {
    if (Running()) return;
    for (size_t i = 0; i < m_radios.size(); ++i)
        if (m_radios[i] && m_radios[i]->GetValue()) m_coilType = static_cast<int>(i);
}

void CCoilPage::OnSelectNumber(int index) {
    StoreInputs();
    if (index >= 0) m_index = index;
}

void CCoilPage::OnCoilType(wxCommandEvent&) {
    StoreInputs();
}

}  // namespace q730
