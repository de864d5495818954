#include "q730/ladder/ui/element_pages.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdio>

#include "q730/ladder/block_live_values.h"
#include "q730/ladder/function_blocks.h"
#include "q730/ladder/operand_text.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

wxString Digits5(int value) {
    return Wx(ZeroPadded(value, 5));
}

wxString Hex2(int value) {
    return Wx(HexNamed("", value));
}

// Enables the windows when they exist.
void EnableAll(std::initializer_list<wxWindow*> windows, bool enable) {
    for (wxWindow* window : windows)
        if (window) window->Enable(enable);
}

}  // namespace

// ---- Every page ----

bool CElementPage::EnsureCreated(wxWindow* parent) {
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
    if (index >= 0 && index < static_cast<int>(m_number->GetCount())) {
        m_index = index;
        m_number->SetSelection(index);
    }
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

// ---- AS and MD pages ----

void CAsMdPage::Fill(const CoilEdit& edit) {
    m_table = BlockTable::ForPage(m_pageKind);
    if (m_table) m_table->Fill(edit);
}

void CAsMdPage::OnCreated() {
    for (size_t k = 0; k < m_operands.size(); ++k) {
        Operand& op = m_operands[k];
        const wxString prefix = wxString("IDC_") + kOperands[k];
        op.value = new CMaskEdit(this, wxID_ANY);
        op.value->SetMask("#####");
        wxXmlResource::Get()->AttachUnknownControl(prefix + "_VALUE", op.value, this);
        op.type = Named<CNotifyComboBox>(*this, prefix + "_TYPE");
        op.number = Named<wxTextCtrl>(*this, prefix + "_NUMBER");
        op.on = Named<wxRadioButton>(*this, prefix + "_ON");
        op.off = Named<wxRadioButton>(*this, prefix + "_OFF");
        if (op.type) op.type->SetMode(static_cast<int>(k) + 1);
        const int operand = static_cast<int>(k);
        op.value->Bind(wxEVT_TEXT, [this, operand](wxCommandEvent&) { OnValueChange(operand); });
        if (op.number)
            op.number->Bind(wxEVT_TEXT, [this, operand](wxCommandEvent&) { OnNumberChange(operand); });
        if (op.on)
            op.on->Bind(wxEVT_RADIOBUTTON, [this, operand](wxCommandEvent&) { OnTimerPhase(operand, 0); });
        if (op.off)
            op.off->Bind(wxEVT_RADIOBUTTON, [this, operand](wxCommandEvent&) { OnTimerPhase(operand, 1); });
    }
    m_outputKind = Named<wxChoice>(*this, "IDC_OUTPUT_KIND");
    m_outputNumber = Named<wxTextCtrl>(*this, "IDC_OUTPUT_NUMBER");
    m_current = Named<wxTextCtrl>(*this, "IDC_CURRENT");
    if (m_current) m_current->Disable();
    Bind(EVT_NOTIFY_SELECTION, &CAsMdPage::OnSourceType, this);
    if (m_outputKind) m_outputKind->Bind(wxEVT_CHOICE, &CAsMdPage::OnOutputKind, this);
    if (m_outputNumber) m_outputNumber->Bind(wxEVT_TEXT, &CAsMdPage::OnOutputNumberChange, this);
    Layout();
}

void CAsMdPage::LoadOperand(int k, const std::span<const uint8_t>& record) {
    Operand& op = m_operands[static_cast<size_t>(k)];
    const size_t at = 1 + 3 * static_cast<size_t>(k);
    const SourceView view = DecodeSource(SourceList::AsMd, record[at], record[at + 1], record[at + 2]);
    op.type->SetSelection(view.index);
    EnableAll({op.on, op.off}, view.timer);
    if (view.timer) (view.phase == 1 ? op.off : op.on)->SetValue(true);
    if (view.constant) {
        op.value->SetText(Digits5(FiveDigitValue(record[at], record[at + 1], record[at + 2])));
        op.numberText.clear();
    } else {
        op.value->SetText("00000");
        op.numberText = Hex2(view.number);
    }
    op.value->Enable(view.constant);
    op.number->Enable(!view.constant);
    ShowText(op.number, op.numberText);
}

void CAsMdPage::Load(int index) {
    if (!m_table) return;
    m_loading = true;
    m_index = std::clamp(index, 0, m_table->Count() - 1);
    m_number->SetSelection(m_index);
    const auto record = Record();
    FindWindow("IDC_PHASE_LABEL")->Enable(false);
    for (int k = 0; k < 3; ++k) LoadOperand(k, record);
    const int kind = record[10];
    // A kind other than 0 and 1 (from a file) shows no selection.
    m_outputKind->SetSelection(kind <= 1 ? kind : wxNOT_FOUND);
    m_outputText = kind != 0 ? Hex2(record[11]) : wxString();
    ShowText(m_outputNumber, m_outputText);
    m_outputNumber->Enable(kind != 0);
    if (Running()) ShowLiveValues();
    m_loading = false;
}

void CAsMdPage::ShowLiveValues() {
    m_number->Disable();
    EnableAll({m_outputKind, m_outputNumber}, false);
    for (Operand& op : m_operands) EnableAll({op.value, op.type, op.number, op.on, op.off}, false);
    const BlockLiveValues::AsMdValues values =
        m_pageKind == ToolMd ? m_live->Md(m_index) : m_live->As(m_index);
    ShowText(m_current, Digits5(values.result));
    const int v[3] = {values.v1, values.v2, values.v3};
    for (size_t k = 0; k < 3; ++k) m_operands[k].value->SetText(Digits5(v[k]));
}

void CAsMdPage::OnSelectNumber(int index) {
    // Choosing a block drops every change made on the page.
    m_table->DropEdits();
    if (index >= 0) Load(index);
}

void CAsMdPage::OnSourceType(wxCommandEvent& event) {
    const int k = event.GetInt() - 1074;
    if (m_loading || k < 0 || k > 2 || Running()) return;
    const auto record = Record();
    const size_t at = 1 + 3 * static_cast<size_t>(k);
    const int chosen = m_operands[static_cast<size_t>(k)].type->GetSelection();
    if (chosen == DecodeSource(SourceList::AsMd, record[at], record[at + 1], record[at + 2]).index) return;
    const auto bytes = SourceOperandBytes(SourceList::AsMd, chosen);
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
    Load(m_index);
}

void CAsMdPage::OnValueChange(int k) {
    if (m_loading || Running()) return;
    const auto record = Record();
    const size_t at = 1 + 3 * static_cast<size_t>(k);
    if (record[at] > 0x0F) return;
    Operand& op = m_operands[static_cast<size_t>(k)];
    const std::optional<int> value =
        ReadFiveDigitValue(Std(op.value->GetText()), k == 2 ? m_lowestV3 : 0, 65535);
    if (!value) {
        m_loading = true;
        op.value->SetText(Digits5(FiveDigitValue(record[at], record[at + 1], record[at + 2])));
        m_loading = false;
        return;
    }
    const auto bytes = FiveDigitBytes(*value);
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

void CAsMdPage::OnNumberChange(int k) {
    if (m_loading || Running()) return;
    Operand& op = m_operands[static_cast<size_t>(k)];
    const int type = op.type->GetSelection();
    const NumberEntry entry = ValidateNumberEntry(Std(op.number->GetValue()),
                                                  static_cast<int>(op.number->GetInsertionPoint()), type);
    m_loading = true;
    if (!entry.accepted) {
        ShowText(op.number, op.numberText);
        op.number->SetInsertionPointEnd();
        m_loading = false;
        return;
    }
    op.numberText = Wx(entry.text);
    ShowText(op.number, op.numberText);
    op.number->SetInsertionPoint(std::min<long>(entry.caret, op.number->GetLastPosition()));
    m_loading = false;
    const auto record = Record();
    const size_t at = 1 + 3 * static_cast<size_t>(k);
    std::array<uint8_t, 3> operand{record[at], record[at + 1], record[at + 2]};
    StoreReferenceNumber(SourceList::AsMd, type, entry.value, operand);
    std::copy(operand.begin(), operand.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

void CAsMdPage::OnOutputKind(wxCommandEvent&) {
    if (m_loading || Running()) return;
    const int kind = m_outputKind->GetSelection();
    const auto record = Record();
    if (kind < 0 || kind == record[10]) return;
    record[10] = static_cast<uint8_t>(kind);
    record[11] = kind == 1 ? 1 : 0;
    Load(m_index);
}

void CAsMdPage::OnOutputNumberChange(wxCommandEvent&) {
    if (m_loading || Running()) return;
    const auto record = Record();
    const NumberEntry entry = ValidateOutputNumber(
        Std(m_outputNumber->GetValue()), static_cast<int>(m_outputNumber->GetInsertionPoint()), record[10]);
    m_loading = true;
    if (entry.accepted) m_outputText = Wx(entry.text);
    ShowText(m_outputNumber, m_outputText);
    if (entry.accepted) {
        m_outputNumber->SetInsertionPoint(std::min<long>(entry.caret, m_outputNumber->GetLastPosition()));
        record[11] = static_cast<uint8_t>(entry.value);
    }
    m_loading = false;
}

void CAsMdPage::OnTimerPhase(int k, int phase) {
    if (m_loading || Running()) return;
    Record()[1 + 3 * static_cast<size_t>(k) + 2] = static_cast<uint8_t>(phase);
    Load(m_index);
}

}  // namespace q730
