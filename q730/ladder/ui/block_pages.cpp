/*
 * Shows one block record at a time as rows of controls and writes typed changes straight into its
 * bytes. A page's constructor gives the byte positions, OnCreated finds the controls and binds the
 * handlers, Fill builds the table, and Load, which needs all three, turns bytes into controls. A
 * handler changes bytes and, where that affects which controls are usable, calls Load again. The
 * input handlers share m_loading, which stops them from reacting to the page's own updates; while
 * Running() holds they write nothing and Load ends with the live values.
 */
#include "q730/ladder/ui/block_pages.h"

#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdio>

#include "q730/ladder/block_live_values.h"
#include "q730/ladder/element_strings.h"
#include "q730/ladder/function_blocks.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/operand_text.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

std::optional<int> ReadPreset(std::string_view text) {
    return ReadFiveDigitValue(text);
}
std::optional<int> ReadUpperLimit(std::string_view text) {
    return ReadComparatorLimit(text, true);
}
std::optional<int> ReadLowerLimit(std::string_view text) {
    return ReadComparatorLimit(text, false);
}

// Hundredths as the pages show a live frequency or limit: "012.34".
wxString Hundredths(int value) {
    return wxString::Format("%03d.%02d", value / 100, value % 100);
}

// Chooses the check by source list, since the value and frequency lists have number rules of their
// own. The frequency check does not take the type index.
NumberEntry EnterReference(SourceList list, std::string_view text, int caret, int typeIndex) {
    switch (list) {
        case SourceList::Value:
            return CheckValueNumber(text, caret, typeIndex);
        case SourceList::Frequency:
            return CheckFrequencyNumber(text, caret);
        default:
            return ValidateNumberEntry(text, caret, typeIndex);
    }
}

void EnableIf(wxWindow* window, bool enable) {
    if (window) window->Enable(enable);
}

// Comparing first leaves the caret alone when the text is already right. ChangeValue sends no
// wxEVT_TEXT, so a handler can call this on the field that raised its event without being entered
// again.
void ShowIn(wxTextCtrl* edit, const wxString& text) {
    if (edit && edit->GetValue() != text) edit->ChangeValue(text);
}

}  // namespace

// Copies the specs only; the control pointers stay null until OnCreated. The row vectors get their
// final size here: the handlers bound later hold references to the rows, and adding a row after
// that could move them and leave the references dangling.
CBlockPage::CBlockPage(int pageKind, std::vector<OperandRowSpec> operands,
                       std::vector<ContactRowSpec> contacts, std::vector<FixedConstantSpec> constants,
                       NumberListKeys keys)
    : CElementPage(keys), m_pageKind(pageKind) {
    for (const OperandRowSpec& spec : operands) {
        OperandRow row;
        row.spec = spec;
        m_operands.push_back(row);
    }
    for (const ContactRowSpec& spec : contacts) {
        ContactRow row;
        row.spec = spec;
        m_contacts.push_back(row);
    }
    for (const FixedConstantSpec& spec : constants) {
        ConstantRow row;
        row.spec = spec;
        m_constants.push_back(row);
    }
}

// The mask decides the split: 705 becomes "007.05" with "###.##" (scale 100) and "0070.5" with
// "####.#" (scale 10). Without a point the number is padded to the mask's length, and a null mask
// counts as five digits.
wxString CBlockPage::ConstantText(const char* mask, int value) {
    const std::string m = mask ? mask : "#####";
    const size_t point = m.find('.');
    if (point == std::string::npos) return Wx(ZeroPadded(value, static_cast<int>(m.size())));
    const int decimals = static_cast<int>(m.size() - point - 1);
    const int scale = decimals == 1 ? 10 : 100;
    return wxString::Format("%0*d.%0*d", static_cast<int>(point), value / scale, decimals, value % scale);
}

wxString CBlockPage::OperandConstantText(const OperandRow& row, int value) const {
    return ConstantText(row.spec.mask, value);
}

// Hides the figure for 0 and for a picture that does not load, so the picture of an earlier mode
// does not stay on view.
void CBlockPage::ShowFigure(int bitmap) {
    auto* figure = Named<wxStaticBitmap>(*this, "IDC_FIGURE");
    if (!figure) return;
    const wxBitmap picture = bitmap ? LoadBundleBitmap(std::to_string(bitmap) + ".png") : wxBitmap();
    if (picture.IsOk()) figure->SetBitmap(picture);
    figure->Show(picture.IsOk());
}

void CBlockPage::EnableRow(OperandRow& row, bool enable) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{row.value, row.type, row.number, row.on, row.off})
        EnableIfAny(w, enable);
}

// Null comes back both for a row without a mask and for a resource without a place for the edit,
// so code that uses a row's value edit has to allow for null.
CValidatedEdit* CBlockPage::MakeEdit(const wxString& name, const char* mask) {
    if (!mask) return nullptr;
    auto* edit = new CPatternEdit(this, wxID_ANY);
    edit->SetMask(mask);
    // The bundle's placeholder takes the edit; a page without one drops it.
    if (!wxXmlResource::Get()->AttachUnknownControl(name, edit, this)) {
        edit->Destroy();
        return nullptr;
    }
    return edit;
}

// When the page kind has no table, m_table stays empty and Load returns before it touches a
// record. Record() dereferences m_table without a test, so it may be used only after a Fill that
// found a table.
void CBlockPage::Fill(const CoilEdit& edit) {
    m_table = BlockTable::ForPage(m_pageKind);
    if (m_table) m_table->Fill(edit);
}

void CBlockPage::OnCreated() {
    for (OperandRow& row : m_operands) {
        const wxString prefix = wxString("IDC_") + row.spec.prefix;
        row.value = MakeEdit(prefix + "_VALUE", row.spec.mask);
        row.type = Named<CNotifyComboBox>(*this, prefix + "_TYPE");
        row.number = Named<wxTextCtrl>(*this, prefix + "_NUMBER");
        row.on = Named<wxRadioButton>(*this, prefix + "_ON");
        row.off = Named<wxRadioButton>(*this, prefix + "_OFF");
        // The row's position counted from one tells the combo boxes apart, so the third row gets
        // mode 3. OnSourceType finds its row by a number in the event, not by a captured
        // reference.
        const int mode = static_cast<int>(&row - m_operands.data()) + 1;
        if (row.type) row.type->SetMode(mode);
        if (row.value) row.value->Bind(wxEVT_TEXT, [this, &row](wxCommandEvent&) { OnOperandValue(row); });
        if (row.number) row.number->Bind(wxEVT_TEXT, [this, &row](wxCommandEvent&) { OnOperandNumber(row); });
        if (row.on) row.on->Bind(wxEVT_RADIOBUTTON, [this, &row](wxCommandEvent&) { OnTimerPhase(row, 0); });
        if (row.off)
            row.off->Bind(wxEVT_RADIOBUTTON, [this, &row](wxCommandEvent&) { OnTimerPhase(row, 1); });
    }
    for (ContactRow& row : m_contacts) {
        const wxString prefix = wxString("IDC_") + row.spec.prefix;
        row.letter = Named<wxChoice>(*this, prefix + "_LETTER");
        row.number = Named<wxTextCtrl>(*this, prefix + "_NUMBER");
        // The low contact must be appended first: index 0 is the entry without a number, and the
        // letters follow from index 1. LoadContact and ContactForLetterIndex use the same indexes.
        row.letter->Append(BundleText(kStrLowContact));
        for (char letter : kContactLetters) row.letter->Append(wxString(letter));
        row.letter->Bind(wxEVT_CHOICE, [this, &row](wxCommandEvent&) { OnContactLetter(row); });
        row.number->Bind(wxEVT_TEXT, [this, &row](wxCommandEvent&) { OnContactNumber(row); });
    }
    for (ConstantRow& row : m_constants) {
        row.value = MakeEdit(wxString("IDC_") + row.spec.prefix + "_VALUE", row.spec.mask);
        if (row.value) row.value->Bind(wxEVT_TEXT, [this, &row](wxCommandEvent&) { OnConstant(row); });
    }
    m_mode = Named<wxChoice>(*this, "IDC_MODE");
    m_modeText = Named<wxStaticText>(*this, "IDC_MODE_TEXT");
    m_current = Named<wxTextCtrl>(*this, "IDC_CURRENT");
    if (m_current) m_current->Disable();
    // The loading and running tests are made here once, so the OnMode overrides can write to the
    // record without repeating them.
    if (m_mode)
        m_mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (!m_loading && !Running()) OnMode();
        });
    Bind(EVT_NOTIFY_SELECTION, &CBlockPage::OnSourceType, this);
    // A page without timer references has no phase column.
    const bool phases =
        std::ranges::any_of(m_operands, [](const OperandRow& row) { return row.on != nullptr; });
    if (wxWindow* label = FindWindow("IDC_PHASE_LABEL"); label && !phases) label->Hide();
    Layout();
}

// Decodes the three bytes once and sets the row by the result: a constant opens the value edit and
// closes the number field, a reference does the reverse. The phase buttons are usable only for a
// timer reference, where phase 1 selects Off and another phase On.
void CBlockPage::LoadOperand(OperandRow& row) {
    const auto r = Record();
    const OperandRowSpec& s = row.spec;
    const SourceView view = DecodeSource(s.list, r[s.x], r[s.y], r[s.z]);
    row.type->SetSelection(view.index);
    EnableIf(row.on, view.timer);
    EnableIf(row.off, view.timer);
    if (view.timer && row.on) (view.phase == 1 ? row.off : row.on)->SetValue(true);
    if (row.value) {
        // The bytes of a reference are not the digits of a constant, so the closed edit shows zero
        // for it.
        int value = 0;
        if (view.constant)
            value = s.fourDigit ? FourDigitValue(r[s.x], r[s.y]) : FiveDigitValue(r[s.x], r[s.y], r[s.z]);
        row.value->SetText(OperandConstantText(row, value));
        row.value->Enable(view.constant);
    }
    // This is also the text OnOperandNumber falls back to after a refused entry, so it has to
    // follow the record at each load.
    row.numberText = view.constant ? wxString() : Wx(HexNamed("", view.number));
    ShowIn(row.number, row.numberText);
    row.number->Enable(!view.constant);
}

// A contact with index 0 has no number, so its field is emptied and closed whatever the second
// byte holds.
void CBlockPage::LoadContact(ContactRow& row) {
    const auto r = Record();
    const int index = ContactLetterIndex(r[row.spec.at]);
    row.letter->SetSelection(index);
    row.numberText = index != 0 ? Wx(HexNamed("", r[row.spec.at + 1])) : wxString();
    ShowIn(row.number, row.numberText);
    row.number->Enable(index != 0);
}

void CBlockPage::Load(int index) {
    if (!m_table) return;
    // Held until the end because SetText and the selections below can raise the same events as
    // typing, and the handlers would then write half-loaded controls back into the record.
    m_loading = true;
    // An index outside the table goes to the nearest end, so -1 loads the first block.
    m_index = std::clamp(index, 0, m_table->Count() - 1);
    m_number->SetSelection(m_index);
    // Runs before the rows are filled: the timer page sets its edit masks here, and the constants
    // are then written into the edits in that form.
    PrepareLoad();
    if (wxWindow* label = FindWindow("IDC_PHASE_LABEL")) label->Disable();
    for (OperandRow& row : m_operands) LoadOperand(row);
    for (ContactRow& row : m_contacts) LoadContact(row);
    const auto r = Record();
    for (ConstantRow& row : m_constants) {
        const size_t at = row.spec.at;
        row.value->SetText(ConstantText(row.spec.mask, FiveDigitValue(r[at], r[at + 1], r[at + 2])));
    }
    // Runs after the rows, because LoadOperand and LoadContact enable fields by their own bytes
    // and the mode may then have to close some of them again.
    LoadMode();
    // Comes last: LoadMode may have enabled controls that must be closed while the program runs,
    // and the live figures replace constants just written into the same edits.
    if (Running()) {
        DisableInputs();
        ShowLiveValues();
    }
    m_loading = false;
}

// Covers the controls this class knows. The timer's base lists and the output fields of the AS and
// MD pages have to be closed by those pages themselves, in LoadMode or ShowLiveValues.
void CBlockPage::DisableInputs() {
    m_number->Disable();
    EnableIf(m_mode, false);
    for (OperandRow& row : m_operands)
        for (wxWindow* w : std::initializer_list<wxWindow*>{row.value, row.type, row.number, row.on, row.off})
            EnableIf(w, false);
    for (ContactRow& row : m_contacts) {
        row.letter->Disable();
        row.number->Disable();
    }
    for (ConstantRow& row : m_constants) EnableIf(row.value, false);
}

void CBlockPage::OnSelectNumber(int index) {
    // Choosing a block drops every change made on the page.
    m_table->DropEdits();
    // Follows the drop because Load reads the record again and would otherwise show the dropped
    // changes.
    if (index >= 0) Load(index);
}

void CBlockPage::OnSourceType(wxCommandEvent& event) {
    // An event number of 1075 gives 1, the second row. A number below 1074 wraps to a huge
    // unsigned value, so the single size test below refuses numbers on both sides.
    const size_t k = static_cast<size_t>(event.GetInt() - 1074);
    if (m_loading || Running() || k >= m_operands.size()) return;
    OperandRow& row = m_operands[k];
    const int chosen = row.type->GetSelection();
    if (chosen < 0) return;
    const auto r = Record();
    // The block pages rewrite the bytes even when the same type is chosen
    // again; the AS and MD pages keep them.
    const OperandRowSpec& s = row.spec;
    if (s.list == SourceList::AsMd && chosen == DecodeSource(s.list, r[s.x], r[s.y], r[s.z]).index) return;
    // A new type brings its own starting bytes, so the former constant or number is lost. The
    // reload below shows them and opens the fields that fit the type.
    const auto bytes = SourceOperandBytes(row.spec.list, chosen);
    r[row.spec.x] = bytes[0];
    r[row.spec.y] = bytes[1];
    if (!row.spec.fourDigit || TimerPresetWritesZ(chosen)) r[row.spec.z] = bytes[2];
    Load(m_index);
    row.type->SetFocus();
}

void CBlockPage::OnOperandValue(OperandRow& row) {
    if (m_loading || Running()) return;
    const auto r = Record();
    const OperandRowSpec& s = row.spec;
    // An x byte of 0xA0 or more marks a reference, whose bytes must not be overwritten by digits.
    // A byte of two packed decimal digits reaches 0x99 at most, so a constant is not caught here.
    if (r[s.x] >= 0xA0) return;
    const std::optional<int> value = s.read(Std(row.value->GetText()));
    if (!value) {
        // The stored constant goes back into the edit, and the flag keeps the text event of that
        // change from entering this handler again.
        m_loading = true;
        const int stored =
            s.fourDigit ? FourDigitValue(r[s.x], r[s.y]) : FiveDigitValue(r[s.x], r[s.y], r[s.z]);
        row.value->SetText(OperandConstantText(row, stored));
        m_loading = false;
        return;
    }
    if (s.fourDigit) {
        // Two decimal digits go into each byte: 1234 is stored as 0x12 in x and 0x34 in y. z is
        // left as it was.
        r[s.x] = IntToBcd(*value / 100);
        r[s.y] = IntToBcd(*value % 100);
        return;
    }
    const auto bytes = FiveDigitBytes(*value);
    r[s.x] = bytes[0];
    r[s.y] = bytes[1];
    r[s.z] = bytes[2];
}

// Checks the whole text at each keystroke. An accepted entry may come back in another form with
// its own caret position, so both are taken from the result; a refused one is replaced by the last
// accepted text and leaves the record alone.
void CBlockPage::OnOperandNumber(OperandRow& row) {
    if (m_loading || Running()) return;
    const int type = row.type->GetSelection();
    const NumberEntry entry = EnterReference(row.spec.list, Std(row.number->GetValue()),
                                             static_cast<int>(row.number->GetInsertionPoint()), type);
    m_loading = true;
    if (entry.accepted) row.numberText = Wx(entry.text);
    ShowIn(row.number, row.numberText);
    if (entry.accepted)
        row.number->SetInsertionPoint(std::min<long>(entry.caret, row.number->GetLastPosition()));
    else
        row.number->SetInsertionPointEnd();
    m_loading = false;
    if (!entry.accepted) return;
    const auto r = Record();
    const OperandRowSpec& s = row.spec;
    // The three bytes are gathered and put back one by one because they need not be neighbours in
    // the record: the first timer preset uses 2, 3 and 6.
    std::array<uint8_t, 3> operand{r[s.x], r[s.y], r[s.z]};
    StoreReferenceNumber(s.list, type, entry.value, operand);
    r[s.x] = operand[0];
    r[s.y] = operand[1];
    r[s.z] = operand[2];
}

// The On button passes 0 and the Off button 1, the same meaning LoadOperand gives the decoded
// phase.
void CBlockPage::OnTimerPhase(OperandRow& row, int phase) {
    if (m_loading || Running()) return;
    // An AS or MD operand keeps its timer phase in z, a block operand in y.
    Record()[row.spec.list == SourceList::AsMd ? row.spec.z : row.spec.y] = static_cast<uint8_t>(phase);
    Load(m_index);
}

void CBlockPage::OnContactLetter(ContactRow& row) {
    if (m_loading || Running()) return;
    // Both bytes are replaced, so the number typed for the former letter does not carry over. The
    // reload then shows the new number and opens or closes its field.
    const auto bytes = ContactForLetterIndex(row.letter->GetSelection());
    const auto r = Record();
    r[row.spec.at] = bytes[0];
    r[row.spec.at + 1] = bytes[1];
    Load(m_index);
    row.letter->SetFocus();
}

void CBlockPage::OnContactNumber(ContactRow& row) {
    if (m_loading || Running()) return;
    const NumberEntry entry =
        CheckContactNumber(Std(row.number->GetValue()), static_cast<int>(row.number->GetInsertionPoint()),
                           row.letter->GetSelection());
    m_loading = true;
    if (entry.accepted) row.numberText = Wx(entry.text);
    ShowIn(row.number, row.numberText);
    if (entry.accepted)
        row.number->SetInsertionPoint(std::min<long>(entry.caret, row.number->GetLastPosition()));
    m_loading = false;
    const auto r = Record();
    // A refused entry keeps the former number, and a record whose letter byte is 'L' keeps its
    // second byte even when the text was accepted.
    if (entry.accepted && r[row.spec.at] != 'L') r[row.spec.at + 1] = static_cast<uint8_t>(entry.value);
}

void CBlockPage::OnConstant(ConstantRow& row) {
    if (m_loading || Running()) return;
    const auto r = Record();
    const size_t at = row.spec.at;
    const std::optional<int> value = row.spec.read(Std(row.value->GetText()));
    if (!value) {
        m_loading = true;
        row.value->SetText(ConstantText(row.spec.mask, FiveDigitValue(r[at], r[at + 1], r[at + 2])));
        m_loading = false;
        return;
    }
    const auto bytes = FiveDigitBytes(*value);
    // A fixed constant takes three bytes in a row from its start: the deceleration time at 10
    // fills 10 to 12 and ends just before the direction contact at 13.
    std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
}

// ---- Counter page ----

CCounterBlockDlg::CCounterBlockDlg()
    : CBlockPage(ToolC, {{"PRESET", 2, 3, 4, SourceList::Preset, "#####", ReadPreset}},
                 {{"DIRECTION", 5}, {"RESET", 7}}, {}) {}

// The mode is the high half of byte 1, and the list starts at mode 1. A byte of 0x30 is mode 3:
// entry 2, the third mode text and figure 956.
void CCounterBlockDlg::LoadMode() {
    const int mode = Record()[1] >> 4;
    // A mode outside 1-4 (from a file) shows no selection.
    m_mode->SetSelection(mode >= 1 && mode <= 4 ? mode - 1 : wxNOT_FOUND);
    m_modeText->SetLabel(mode >= 1 && mode <= 4 ? BundleText(kStrCounterMode1 + mode - 1) : wxString());
    ShowFigure(mode >= 1 && mode <= 4 ? 953 + mode : 0);
}

// Replaces the high half of byte 1 and keeps the low half: 0x25 with the third entry chosen
// becomes 0x35. The reload brings the mode text and figure into line.
void CCounterBlockDlg::OnMode() {
    const auto r = Record();
    r[1] = static_cast<uint8_t>((r[1] & 0x0F) | ((m_mode->GetSelection() + 1) << 4));
    Load(m_index);
}

void CCounterBlockDlg::ShowLiveValues() {
    ShowIn(m_current, Wx(ZeroPadded(m_live->Counter(m_index), 5)));
}

// ---- Comparator page ----

CComparatorBlockDlg::CComparatorBlockDlg()
    : CBlockPage(ToolG,
                 {{"VALUE", 2, 3, 4, SourceList::Value, nullptr, nullptr},
                  {"UPPER", 5, 6, 7, SourceList::Preset, "###.##", ReadUpperLimit},
                  {"LOWER", 8, 9, 10, SourceList::Preset, "###.##", ReadLowerLimit}},
                 {}, {}) {}

void CComparatorBlockDlg::LoadMode() {
    const int mode = Record()[1] >> 4;
    const bool known = mode >= 1 && mode <= 3;
    m_mode->SetSelection(known ? mode - 1 : wxNOT_FOUND);
    m_modeText->SetLabel(known ? BundleText(kStrComparatorMode1 + mode - 1) : wxString());
    ShowFigure(967);
    // Mode 1 compares with the lower limit, mode 2 with the upper, mode 3 with both.
    const bool limitUsed[2] = {mode != 1, mode != 2};
    // The two flags belong to operand rows 1 and 2, since row 0 is the compared value. With mode 1
    // the upper row is closed; a mode outside 1 to 3 leaves both as LoadOperand set them.
    for (size_t k = 0; k < 2; ++k) {
        if (limitUsed[k]) continue;
        OperandRow& row = m_operands[k + 1];
        for (wxWindow* w : std::initializer_list<wxWindow*>{row.value, row.type, row.number, row.on, row.off})
            EnableIf(w, false);
    }
}

// Besides the text and figure, the reload is what opens a limit again that the former mode had
// closed.
void CComparatorBlockDlg::OnMode() {
    const auto r = Record();
    r[1] = static_cast<uint8_t>((r[1] & 0x0F) | ((m_mode->GetSelection() + 1) << 4));
    Load(m_index);
}

void CComparatorBlockDlg::ShowLiveValues() {
    const BlockLiveValues::ComparatorValues values = m_live->Comparator(m_index);
    // The compared value has no constant edit, so its live figure goes to the current-value field,
    // while the limits take over their own edits.
    ShowIn(m_current, Hundredths(values.value));
    m_operands[1].value->SetText(Hundredths(values.upper));
    m_operands[2].value->SetText(Hundredths(values.lower));
}

// ---- Timer page ----

namespace {

// The second column: the Off time of a mode-7 timer.
constexpr const char* kSecondColumn[] = {"IDC_BASE2_LABEL",   "IDC_BASE2",        "IDC_PRESET2_LABEL",
                                         "IDC_PRESET2_VALUE", "IDC_PRESET2_TYPE", "IDC_PRESET2_NUMBER",
                                         "IDC_PRESET2_ON",    "IDC_PRESET2_OFF",  "IDC_CURRENT2_LABEL",
                                         "IDC_CURRENT2",      "IDC_PRESET2_UNIT", "IDC_CURRENT2_UNIT"};

// The unit of a time base entry: "SEC" of "0.1SEC" and "1SEC", "MIN" of "1MIN".
wxString BaseUnit(const wxChoice& base) {
    const int entry = base.GetSelection();
    if (entry == wxNOT_FOUND) return {};
    const wxString text = base.GetString(static_cast<unsigned>(entry));
    // The first entry has a three-character number in front of its unit, the others one character;
    // a new list entry with a longer number would need its own case.
    const size_t lead = entry == 0 ? 3 : 1;
    return text.length() > lead ? text.Mid(lead) : wxString();
}

}  // namespace

// The read functions look up the time base at each call, so a text is judged by the base the
// record holds at that moment. They capture this page, which has to outlive them. The first preset
// keeps z at 6 because the reset contact takes bytes 4 and 5.
CFunctionBlockPage::CFunctionBlockPage()
    : CBlockPage(ToolT,
                 {{"PRESET1", 2, 3, 6, SourceList::Preset, "###.#",
                   [this](std::string_view t) { return ReadTimerPreset(t, Base(0) == 1); }, true},
                  {"PRESET2", 8, 9, 10, SourceList::Preset, "###.#",
                   [this](std::string_view t) { return ReadTimerPreset(t, Base(1) == 1); }, true}},
                 {{"RESET", 4}}, {}) {}

// The first base is the low half of byte 1, which it shares with the mode; the second is the low
// half of byte 7. The value 1 means tenths of a second.
int CFunctionBlockPage::Base(int preset) const {
    const auto r = Table()->Record(Index());
    return (preset == 0 ? r[1] : r[7]) & 0x0F;
}

// Tells the two presets apart by the row's address, so the argument must be an element of
// m_operands itself; a copy of the first row would be taken for the second preset.
wxString CFunctionBlockPage::OperandConstantText(const OperandRow& row, int value) const {
    const int preset = &row == &m_operands[0] ? 0 : 1;
    return Wx(TimerPresetText(value, Base(preset) == 1));
}

void CFunctionBlockPage::OnCreated() {
    CBlockPage::OnCreated();
    m_base1 = Named<wxChoice>(*this, "IDC_BASE1");
    m_base2 = Named<wxChoice>(*this, "IDC_BASE2");
    m_base1->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnBase(0); });
    m_base2->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnBase(1); });
}

void CFunctionBlockPage::ShowSecondColumn(bool shown) {
    for (const char* name : kSecondColumn)
        if (wxWindow* window = FindWindow(name)) window->Show(shown);
    Layout();
}

// The mask has to be in place before LoadOperand writes the text. The cast is needed because the
// row holds the edit by its base type, and it also passes over a missing edit.
void CFunctionBlockPage::PrepareLoad() {
    // A preset counts tenths with the base 0.1 s, else whole seconds or minutes.
    for (size_t k = 0; k < 2; ++k)
        if (auto* edit = dynamic_cast<CPatternEdit*>(m_operands[k].value))
            edit->SetMask(Base(static_cast<int>(k)) == 1 ? "###.#" : "####");
}

void CFunctionBlockPage::LoadMode() {
    const auto r = Record();
    const int mode = r[1] >> 4;
    // Mode 0 has an entry of its own in this list, so the index is the mode itself, without the
    // shift by one that the counter and comparator lists need.
    m_mode->SetSelection(mode <= 7 ? mode : wxNOT_FOUND);
    int text = 0;
    if (mode == 1) text = kStrTimerMode1;
    if (mode >= 2 && mode <= 7) text = kStrTimerMode2 + mode - 2;
    m_modeText->SetLabel(text ? BundleText(text) : wxString());
    ShowFigure(mode >= 1 && mode <= 7 ? 946 + mode : 0);
    // Time bases outside 1-3 (from a file) show no selection.
    const int base1 = r[1] & 0x0F;
    const int base2 = r[7] & 0x0F;
    // Both lists must be set before the unit labels below, which take their text from the selected
    // entries.
    m_base1->SetSelection(base1 >= 1 && base1 <= 3 ? base1 - 1 : wxNOT_FOUND);
    m_base2->SetSelection(base2 >= 1 && base2 <= 3 ? base2 - 1 : wxNOT_FOUND);
    // The presets and current values carry the unit of their time base.
    for (const auto& [unit, base] :
         {std::pair{"IDC_PRESET1_UNIT", m_base1}, std::pair{"IDC_CURRENT_UNIT", m_base1},
          std::pair{"IDC_PRESET2_UNIT", m_base2}, std::pair{"IDC_CURRENT2_UNIT", m_base2}}) {
        if (auto* label = Named<wxStaticText>(*this, unit)) label->SetLabel(BaseUnit(*base));
    }
    ShowSecondColumn(mode == 7);
    // Mode 0 closes the base list and the whole first preset row; the second column needs no such
    // step because it is visible in mode 7 only.
    const bool active = mode != 0;
    m_base1->Enable(active);
    if (!active) EnableRow(m_operands[0], false);
    // Modes 2, 3, 4 and 6 have a reset input.
    const bool reset = mode == 2 || mode == 3 || mode == 4 || mode == 6;
    ContactRow& contact = m_contacts[0];
    contact.letter->Enable(reset);
    // Only the display is cleared. The contact's bytes stay in the record, so the contact appears
    // again when a mode with a reset input is chosen.
    if (!reset) {
        contact.number->Disable();
        contact.letter->SetSelection(wxNOT_FOUND);
    }
}

// The index is written as the mode without adding one, matching the list in LoadMode; the low half
// with the first time base is kept.
void CFunctionBlockPage::OnMode() {
    const auto r = Record();
    r[1] = static_cast<uint8_t>((r[1] & 0x0F) | (m_mode->GetSelection() << 4));
    Load(m_index);
    m_mode->SetFocus();
}

void CFunctionBlockPage::OnBase(int preset) {
    if (m_loading || Running()) return;
    wxChoice* list = preset == 0 ? m_base1 : m_base2;
    const int base = list->GetSelection() + 1;
    if (base < 1) return;
    const auto r = Record();
    // The first base must leave the mode beside it alone: 0x31 with the second entry becomes 0x32.
    // The second base's byte is written whole, so the same entry gives 0x72.
    if (preset == 0)
        r[1] = static_cast<uint8_t>((r[1] & 0xF0) | base);
    else
        r[7] = static_cast<uint8_t>(0x70 + base);
    // The preset's digits are not converted. A stored 1234 that counted tenths now counts whole
    // seconds or minutes, and the reload changes the mask, the text and the unit labels to match.
    Load(m_index);
    list->SetFocus();
}

// The base lists are closed here because LoadMode has just enabled the first one and the shared
// DisableInputs does not know them. Each current value follows its own base: tenths with a decimal
// for base 1, otherwise four digits.
void CFunctionBlockPage::ShowLiveValues() {
    const BlockLiveValues::TimerValues values = m_live->Timer(m_index);
    EnableIfAny(m_base1, false);
    EnableIfAny(m_base2, false);
    const auto show = [this](const char* name, int value, int base) {
        if (auto* edit = Named<wxTextCtrl>(*this, name))
            edit->ChangeValue(Wx(base == 1 ? TimerPresetText(value, true) : ZeroPadded(value, 4)));
    };
    show("IDC_CURRENT", values.current1, Base(0));
    show("IDC_CURRENT2", values.current2, Base(1));
}

// ---- AS and MD pages ----

namespace {

std::optional<int> ReadAsMdValue(std::string_view text) {
    return ReadFiveDigitValue(text);
}
std::optional<int> ReadDivisor(std::string_view text) {
    return ReadFiveDigitValue(text, 1);
}

}  // namespace

// The lowest V3 works as a switch: a value above zero selects the divisor check, whose limit is
// fixed at 1, so passing 5 would not raise it. The operands fill bytes 1 to 9, and the output
// follows at 10 and 11.
CAsMdPage::CAsMdPage(int pageKind, int lowestV3)
    : CBlockPage(pageKind,
                 {{"V1", 1, 2, 3, SourceList::AsMd, "#####", ReadAsMdValue},
                  {"V2", 4, 5, 6, SourceList::AsMd, "#####", ReadAsMdValue},
                  {"V3", 7, 8, 9, SourceList::AsMd, "#####", lowestV3 > 0 ? ReadDivisor : ReadAsMdValue}},
                 {}, {}, AsMdPageKeys()),
      m_pageKind(pageKind) {}

void CAsMdPage::OnCreated() {
    CBlockPage::OnCreated();
    m_outputKind = Named<wxChoice>(*this, "IDC_OUTPUT_KIND");
    m_outputNumber = Named<wxTextCtrl>(*this, "IDC_OUTPUT_NUMBER");
    m_outputKind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnOutputKind(); });
    m_outputNumber->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnOutputNumber(); });
}

void CAsMdPage::LoadMode() {
    const auto r = Record();
    // Byte 10 holds the output kind and byte 11 its number. Kind 0 has no number, so the number
    // field is emptied and closed.
    const int kind = r[10];
    // A kind other than 0 and 1 (from a file) shows no selection.
    m_outputKind->SetSelection(kind <= 1 ? kind : wxNOT_FOUND);
    m_outputText = kind != 0 ? Wx(HexNamed("", r[11])) : wxString();
    ShowIn(m_outputNumber, m_outputText);
    m_outputNumber->Enable(kind != 0);
    m_outputKind->Enable(!Running());
}

void CAsMdPage::ShowLiveValues() {
    m_outputNumber->Disable();
    // The page keeps its own copy of the page kind for this choice because the one in CBlockPage
    // is private.
    const BlockLiveValues::AsMdValues values =
        m_pageKind == ToolMd ? m_live->Md(m_index) : m_live->As(m_index);
    ShowIn(m_current, Wx(ZeroPadded(values.result, 5)));
    const int v[3] = {values.v1, values.v2, values.v3};
    // The edits show the live operand values for references as well, although such an edit holds
    // only zero while the program is stopped.
    for (size_t k = 0; k < 3; ++k) m_operands[k].value->SetText(Wx(ZeroPadded(v[k], 5)));
}

void CAsMdPage::OnOutputKind() {
    if (m_loading || Running()) return;
    const int kind = m_outputKind->GetSelection();
    const auto r = Record();
    // Choosing the same kind again returns early, so the number already typed is not reset to its
    // starting value of 1.
    if (kind < 0 || kind == r[10]) return;
    r[10] = static_cast<uint8_t>(kind);
    r[11] = kind == 1 ? 1 : 0;
    Load(m_index);
}

void CAsMdPage::OnOutputNumber() {
    if (m_loading || Running()) return;
    const auto r = Record();
    // The kind byte from the record goes into the check along with the text. A refused number
    // leaves byte 11 as it was and the last accepted text returns to the field.
    const NumberEntry entry = ValidateOutputNumber(
        Std(m_outputNumber->GetValue()), static_cast<int>(m_outputNumber->GetInsertionPoint()), r[10]);
    m_loading = true;
    if (entry.accepted) m_outputText = Wx(entry.text);
    ShowIn(m_outputNumber, m_outputText);
    if (entry.accepted) {
        m_outputNumber->SetInsertionPoint(std::min<long>(entry.caret, m_outputNumber->GetLastPosition()));
        r[11] = static_cast<uint8_t>(entry.value);
    }
    m_loading = false;
}

// ---- Drive-control page ----

CInverterBlockDlg::CInverterBlockDlg()
    : CBlockPage(ToolF,
                 {{"FREQ1", 1, 2, 3, SourceList::Frequency, "###.##", ReadFrequencyText},
                  {"FREQ2", 4, 5, 6, SourceList::Frequency, "###.##", ReadFrequencyText}},
                 {{"DIRECTION", 13}, {"SPEED", 15}},
                 {{"ACCEL", 7, "####.#", ReadTimeText}, {"DECEL", 10, "####.#", ReadTimeText}}) {}

// Only the two frequencies are live; the acceleration and deceleration times keep the stored
// values that Load has shown.
void CInverterBlockDlg::ShowLiveValues() {
    const BlockLiveValues::InverterValues values = m_live->Inverter(m_index);
    m_operands[0].value->SetText(Hundredths(values.frequency1));
    m_operands[1].value->SetText(Hundredths(values.frequency2));
}

}  // namespace q730
