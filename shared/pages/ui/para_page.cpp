/*
 * Makes the windows for the rows of one ParaPageCore and carries values between them and the
 * core's PageValues. AddRow registers windows by control id, and the other methods find them
 * through those maps. Typing goes through OnText to the core's Filter and a list choice through
 * OnChoice to SelectionChanged, while PushValues and PushChangedTexts bring the core's values back
 * to the windows. The page is the core's view from its constructor to its destructor, and a timer
 * can renew texts and captions in between.
 */
#include "shared/pages/ui/para_page.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/ui/color_label.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

namespace {

// What a screen reader reads for a row button, with the row's code and name.
constexpr const char* kRowButtonName = "Write %s";

// The picture of the row buttons: bitmap 152 of the bundle, its mask colour transparent.
wxBitmap RowButtonPicture() {
    // Loaded at the first call and kept for all pages. If the strip cannot be loaded the bitmap is
    // not valid, and AddRow makes a button with ">" instead.
    static const std::vector<wxBitmap> pictures = LoadBitmapStrip("152.png", 20);
    return pictures.empty() ? wxNullBitmap : pictures.front();
}

}  // namespace

// The base class is initialised first, so it reads the table through the parameter before the
// pointer is moved into m_core. The body must use m_core, as the parameter is empty by then.
CParaPage::CParaPage(wxWindow* parent, std::shared_ptr<ParaPageCore> core)
    : wxPanel(parent, core->Table().dialogId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              core->Table().name),
      m_core(std::move(core)),
      m_timer(this) {
    m_core->SetView(this);
    Build();
    // One binding covers the buttons of all rows: their ids run from the first row's to the last
    // row's, and OnRowButton counts back from them.
    Bind(wxEVT_BUTTON, &CParaPage::OnRowButton, this, m_core->ButtonId(0),
         m_core->ButtonId(m_core->RowCount() - 1));
    Bind(wxEVT_CHAR_HOOK, &CParaPage::OnCharHook, this);
    Bind(wxEVT_LEFT_DOWN, &CParaPage::OnClick, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_core->Tick();
        // Renews edits only; a list keeps its selection until PushValues runs.
        PushChangedTexts();
        ShowCaptions();
    });
    // A table with a refresh time of 0 gets no timer, and its page is not renewed periodically.
    if (m_core->Table().refreshMs > 0) m_timer.Start(m_core->Table().refreshMs);
    // The windows exist but are still blank here, so this must follow Build.
    PushValues();
    ShowCaptions();
    ShowDescriptions();
}

CParaPage::~CParaPage() {
    // The core is shared and can outlive this window, so it must let go of the view; the timer
    // stops first so that no tick falls in between.
    m_timer.Stop();
    m_core->SetView(nullptr);
}

wxWindow* CParaPage::Control(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

CColorLabel* CParaPage::Label(int row) const {
    // Build adds the rows in order and each adds one label, so a row's number is also its place in
    // m_labels.
    return row >= 0 && row < static_cast<int>(m_labels.size()) ? m_labels[size_t(row)] : nullptr;
}

void CParaPage::Build() {
    const wxSize gap = ConvertDialogToPixels(wxSize(6, 5));
    // Five columns: button, label, value, caption and note. AddRow must add exactly five cells for
    // every row, even blank ones, or all later rows shift.
    auto* grid = new wxFlexGridSizer(5, gap.GetHeight(), gap.GetWidth());
    for (int row = 0; row < m_core->RowCount(); ++row) AddRow(grid, row);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxALL, ConvertDialogToPixels(wxSize(6, 0)).GetWidth());
    SetSizer(outer);
}

void CParaPage::AddRow(wxFlexGridSizer* grid, int row) {
    const RowSpec& spec = m_core->Row(row);
    const wxBitmap picture = RowButtonPicture();
    wxWindow* button =
        picture.IsOk()
            ? static_cast<wxWindow*>(new wxBitmapButton(this, m_core->ButtonId(row), picture))
            : new wxButton(this, m_core->ButtonId(row), ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    const wxString entry = Wx(m_core->Document().Code(m_core->Table().groupIndex, m_core->EntryOf(row)));
    button->SetToolTip(entry);
    // The button shows a picture only: a screen reader reads what it does to which parameter.
    SetAccessibleName(*button, wxString::Format(kRowButtonName, entry));
    // The row is captured by value, as the label calls the function at each paint, long after
    // AddRow has returned.
    auto* label = new CColorLabel(this, m_core->LabelId(row), Wx(m_core->LabelOf(row)),
                                  [this, row] { return m_core->IsRed(row) ? 1 : 0; });
    // The label shows the code; the reader tells the parameter's name on request.
    SetAccessibleName(*label, label->GetLabel(), entry, AccessibleRole::Label);
    m_labels.push_back(label);
    grid->Add(button, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    if (spec.kind == ControlKind::Digits) {
        auto* digits = new wxBoxSizer(wxHORIZONTAL);
        for (int d = 0; d < spec.DigitCount(); ++d) {
            // A fixed digit gets a disabled list with "0" as its only item, so the user sees the
            // digit but cannot change it.
            const bool fixed = d < spec.fixedDigits;
            static const char* const kZero[] = {"0"};
            if (d < static_cast<int>(spec.digitCaptions.size()) && *spec.digitCaptions[size_t(d)] != '\0')
                digits->Add(new wxStaticText(this, wxID_ANY, Wx(spec.digitCaptions[size_t(d)])), 0,
                            wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
            wxChoice* list =
                MakeChoice(this, spec.controls[size_t(d)], fixed ? std::span(kZero) : spec.items);
            list->Enable(!fixed);
            digits->Add(list, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        }
        // A digit row's description stands right of its lists, in the width of the value column.
        if (spec.description.staticId != 0) {
            auto* described = new wxStaticText(this, spec.description.staticId, wxEmptyString);
            // As wide as its longest text, so that the page is laid out for every text it may show.
            int widest = 0;
            for (int text : spec.description.texts)
                widest = std::max(widest, described->GetTextExtent(Wx(LoadString(text))).x);
            described->SetMinSize(wxSize(widest, -1));
            // Registered by id so that ShowDescriptions can find it when a choice changes the
            // text.
            m_descriptions[spec.description.staticId] = described;
            digits->Add(described, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        }
        grid->Add(digits, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    } else if (spec.IsClock()) {
        grid->Add(MakeClockFields(spec), 0, wxALIGN_CENTER_VERTICAL);
    } else {
        grid->Add(MakeValue(row), 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    }
    // A screen reader reads each value control by its parameter, a digit's list with its caption.
    for (size_t c = 0; c < spec.controls.size(); ++c) {
        // An id of 0 marks a place in the row without a control.
        wxWindow* value = spec.controls[c] != 0 ? Control(spec.controls[c]) : nullptr;
        if (!value) continue;
        wxString name = entry;
        if (spec.kind == ControlKind::Digits && c < spec.digitCaptions.size() && *spec.digitCaptions[c] != '\0')
            name << " " << Wx(spec.digitCaptions[c]);
        SetAccessibleName(*value, name);
    }
    auto* caption = new wxStaticText(this, spec.captionId >= 0 ? spec.captionId : wxID_ANY,
                                     Wx(m_core->StaticCaption(row)));
    // Only a caption with an id of its own can be renewed by ShowCaptions; the others keep the
    // text set here.
    if (spec.captionId >= 0) m_captions[spec.captionId] = caption;
    grid->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
    // The last column: the row's note, or the static that describes its list's value.
    const bool describedHere = spec.description.staticId != 0 && spec.kind != ControlKind::Digits;
    const int noteId = describedHere ? spec.description.staticId : wxID_ANY;
    auto* note = new wxStaticText(this, noteId, Wx(spec.note ? spec.note : ""));
    if (describedHere) m_descriptions[spec.description.staticId] = note;
    grid->Add(note, 0, wxALIGN_CENTER_VERTICAL);
}

wxWindow* CParaPage::MakeValue(int row) {
    const RowSpec& spec = m_core->Row(row);
    // AddRow has dealt with digit and clock rows by now, so what is not a combo here gets a single
    // edit.
    if (spec.kind == ControlKind::Combo) {
        wxChoice* list = MakeChoice(this, spec.Control(), spec.items);
        list->Enable(!spec.disabled);
        return list;
    }
    return MakeEdit(spec, spec.Control(), 60);
}

// The fields of a time (hh : mm) or a date (yy . mm . dd) side by side.
wxSizer* CParaPage::MakeClockFields(const RowSpec& spec) {
    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    // The row's controls stand in reading order: hours and minutes, or year, month and day.
    const int count = spec.kind == ControlKind::Time ? 2 : 3;
    const wxString separator = spec.kind == ControlKind::Time ? ":" : ".";
    for (int f = 0; f < count; ++f) {
        if (f > 0)
            fields->Add(new wxStaticText(this, wxID_ANY, separator), 0,
                        wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
        fields->Add(MakeEdit(spec, spec.controls[size_t(f)], 18), 0, wxALIGN_CENTER_VERTICAL);
    }
    return fields;
}

wxWindow* CParaPage::MakeEdit(const RowSpec& spec, int id, int dialogWidth) {
    const wxSize size(ConvertDialogToPixels(wxSize(dialogWidth, 0)).GetWidth(), -1);
    wxTextCtrl* edit = nullptr;
    if (spec.kind == ControlKind::CodeEdit) {
        // A code edit takes its shape from the mask, two digits either side of a dash. The
        // password style below applies to the plain edits only.
        auto* code = new CPatternEdit(this, id, wxTE_PROCESS_ENTER);
        code->SetMask("##-##");
        edit = code;
    } else {
        const long style =
            wxTE_PROCESS_ENTER | (spec.use == RowUse::Masked || spec.maskedText ? wxTE_PASSWORD : 0);
        edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    }
    edit->SetInitialSize(size);
    // A limit of 0 leaves the length open.
    if (spec.textLimit > 0) edit->SetMaxLength(static_cast<unsigned long>(spec.textLimit));
    edit->Enable(!spec.disabled);
    m_refusedKeys.Watch(edit);
    edit->Bind(wxEVT_TEXT, &CParaPage::OnText, this);
    // Mouse events do not travel up to the parent as command events do, so the page's own binding
    // misses a click in an edit. Only the controls a keypad can type into pass theirs on.
    if (m_core->IsKeypadControl(id)) edit->Bind(wxEVT_LEFT_DOWN, &CParaPage::OnClick, this);
    // PullValues, PushValues and FocusControl reach only the windows registered in this map.
    m_controls[id] = edit;
    return edit;
}

wxChoice* CParaPage::MakeChoice(wxWindow* parent, int id, std::span<const char* const> items) {
    auto* list = new wxChoice(parent, id);
    for (const char* item : items) list->Append(Wx(item));
    list->Bind(wxEVT_CHOICE, &CParaPage::OnChoice, this);
    m_controls[id] = list;
    return list;
}

// Copies what the windows hold into the core as it stands, without running the texts through
// Filter.
void CParaPage::PullValues() {
    PageValues& values = m_core->Values();
    for (const auto& [id, window] : m_controls) {
        if (auto* list = dynamic_cast<wxChoice*>(window)) {
            values.SetSelection(id, list->GetSelection());
        } else if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
            values.SetText(id, Std(edit->GetValue()));
        }
    }
}

void CParaPage::PushValues() {
    const PageValues& values = m_core->Values();
    for (const auto& [id, window] : m_controls) {
        // A control for which the core gives no state stays enabled or disabled as it was made.
        if (const std::optional<bool> enabled = values.Enabled(id)) window->Enable(*enabled);
        if (auto* list = dynamic_cast<wxChoice*>(window)) {
            list->SetSelection(values.Selection(id) < 0 ? wxNOT_FOUND : values.Selection(id));
        } else if (auto* pattern = dynamic_cast<CValidatedEdit*>(window)) {
            pattern->SetText(Wx(values.Text(id)));
        } else if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
            // ChangeValue, unlike SetValue, sends no text event, so a value from the core does not
            // come back through OnText as if it had been typed.
            edit->ChangeValue(Wx(values.Text(id)));
        }
    }
}

// Only an edit whose text differs from its value is rewritten, so that the
// periodic renewal leaves the caret and the selection of what is typed alone.
void CParaPage::PushChangedTexts() {
    const PageValues& values = m_core->Values();
    for (const auto& [id, window] : m_controls) {
        auto* edit = dynamic_cast<wxTextCtrl*>(window);
        // Validated edits are left out and get their text from PushValues alone.
        if (!edit || dynamic_cast<CValidatedEdit*>(window)) continue;
        const wxString text = Wx(values.Text(id));
        if (edit->GetValue() != text) edit->ChangeValue(text);
    }
}

void CParaPage::FocusControl(int control) {
    wxWindow* window = Control(control);
    if (!window) return;
    // A page on a tab that is not shown is shown first, so that the user sees what is refused.
    auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent());
    // A hidden page has the tab control as its parent without being one of its tabs. FindPage does
    // not find it then, and no tab is changed.
    const int tab = book ? book->FindPage(this) : wxNOT_FOUND;
    if (tab != wxNOT_FOUND && book->GetSelection() != tab) book->ChangeSelection(static_cast<size_t>(tab));
    window->SetFocus();
    // Selecting the whole text also scrolls its end into view; moving the caret would drop the selection.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) edit->SelectAll();
}

void CParaPage::ShowCaptions() {
    for (const auto& [id, text] : m_core->Captions()) {
        const auto found = m_captions.find(id);
        // Only a changed caption is set, which spares the page a repaint at each tick. Ids without
        // a caption window here are passed over.
        if (found != m_captions.end() && Std(found->second->GetLabel()) != text)
            found->second->SetLabel(Wx(text));
    }
}

void CParaPage::OnRowButton(wxCommandEvent& event) {
    m_core->OnRowButton(event.GetId() - m_core->ButtonId(0));
}

void CParaPage::OnText(wxCommandEvent& event) {
    auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (!edit) return;
    const std::string typed = Std(edit->GetValue());
    // Must be read before Filter runs, as that call can change the page's values.
    const std::string before = m_core->Values().Text(edit->GetId());
    std::string message;
    const std::string kept = m_core->Filter(edit->GetId(), typed, &message);
    m_refusedKeys.Show(edit, before, typed, kept);
    // A field of a date can move another (the day that a month no longer holds).
    const int row = m_core->RowOfControl(edit->GetId());
    if (row >= 0 && m_core->Row(row).IsClock()) {
        for (int control : m_core->Row(row).controls) {
            auto* field = dynamic_cast<wxTextCtrl*>(Control(control));
            // Skips unused places and the field being typed in. Setting the others by ChangeValue
            // raises no text event, so this handler does not call itself through them.
            if (control == 0 || field == nullptr || field == edit) continue;
            const wxString text = Wx(m_core->Values().Text(control));
            if (field->GetValue() != text) field->ChangeValue(text);
        }
    }
    // Comes last, so the fields of the row are already renewed while the user reads the message.
    if (!message.empty()) Ui().ShowMessage(message, MessageKind::Warning);
}

void CParaPage::OnChoice(wxCommandEvent& event) {
    auto* list = dynamic_cast<wxChoice*>(event.GetEventObject());
    if (!list) return;
    // SelectionChanged gets only the list's id, so the new selection must be stored before the
    // call.
    m_core->Values().SetSelection(list->GetId(), list->GetSelection());
    m_core->SelectionChanged(list->GetId());
    ShowDescriptions();
}

void CParaPage::ShowDescriptions() {
    for (const auto& [id, text] : m_core->Descriptions()) {
        const auto found = m_descriptions.find(id);
        if (found != m_descriptions.end()) found->second->SetLabel(Wx(text));
    }
    // A new text can need another width than the old one, so the row is laid out again.
    Layout();
}

void CParaPage::OnCharHook(wxKeyEvent& event) {
    // Enter and Escape never reach the dialog's default and cancel buttons.
    const int key = event.GetKeyCode();
    // Returning without Skip ends the key's way here; every other key is skipped and goes on to
    // the focused control.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) return;
    event.Skip();
}

void CParaPage::OnClick(wxMouseEvent& event) {
    // Skipped first, so that the click still sets the focus and the caret whether or not a sink is
    // set.
    event.Skip();
    if (!m_clickSink) return;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // A click on the page's own surface is passed on as control 0, a click in an edit as that
    // edit's id.
    m_clickSink(m_core, window && window != this ? window->GetId() : 0);
}
