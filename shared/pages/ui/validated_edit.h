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

// An edit of a mask: '#' one digit, other characters fixed ("#####", "###").
class CMaskEdit : public CValidatedEdit {
public:
    CMaskEdit(wxWindow* parent, wxWindowID id, long style = 0);
    void SetMask(const wxString& mask);
    wxString GetMask() const { return wxString(m_mask.GetMask()); }

private:
    MaskRule m_mask;
};

// A mask edit of a decimal number ("###.##"): a point pads the whole digits.
class CDecimalMaskEdit : public CValidatedEdit {
public:
    CDecimalMaskEdit(wxWindow* parent, wxWindowID id, long style = 0);
    void SetMask(const wxString& mask);

private:
    DecimalMaskRule m_mask;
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
