// The validated edit controls: single-line edits that pass every keystroke,
// paste and cut through an input rule (shared/pages/edit_rules.h), so that
// they only ever hold text of their shape.
#pragma once

#include <wx/textctrl.h>

#include "shared/pages/edit_rules.h"

class CValidatedEdit : public wxTextCtrl {
public:
    CValidatedEdit(wxWindow* parent, wxWindowID id, long style = 0);

    wxString GetText() const { return GetValue(); }
    // Sets the text, then shows it as the rule would have it.
    void SetText(const wxString& text);
    // Shows the text as the rule would have it.
    void Redraw();

protected:
    void SetRule(InputRule* rule) { m_rule = rule; }

private:
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);
    void OnCut(wxClipboardTextEvent& event);
    EditState State() const;
    void Apply(const EditState& state);

    InputRule* m_rule = nullptr;
};

// An edit of one mask rule.
template <class Rule>
class MaskedEdit : public CValidatedEdit {
public:
    MaskedEdit(wxWindow* parent, wxWindowID id, long style = 0) : CValidatedEdit(parent, id, style) {
        SetRule(&m_mask);
    }
    // Takes a mask that differs from the present one and shows the text through it.
    void SetMask(const wxString& mask) {
        if (mask.ToStdWstring() == m_mask.GetMask()) return;
        m_mask.SetMask(mask.ToStdWstring());
        Redraw();
    }
    wxString GetMask() const { return wxString(m_mask.GetMask()); }

private:
    Rule m_mask;
};

// An edit of a mask: '#' one digit, other characters fixed ("#####", "###").
class CMaskEdit : public MaskedEdit<MaskRule> {
public:
    using MaskedEdit::MaskedEdit;
};

// A mask edit of a decimal number ("###.##"): a point pads the whole digits.
class CDecimalMaskEdit : public MaskedEdit<DecimalMaskRule> {
public:
    using MaskedEdit::MaskedEdit;
};

// An edit whose mask chooses its rule: "##-##" a mask, "###.##" a number,
// a mask without '#' a text of that length.
class CPatternEdit : public CValidatedEdit {
public:
    CPatternEdit(wxWindow* parent, wxWindowID id, long style = 0);
    void SetMask(const wxString& mask);

private:
    PatternRules m_rules;
};
