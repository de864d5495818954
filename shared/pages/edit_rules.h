// The input rules of the validated edit controls: a mask of digit places and
// fixed characters, a number with bounded whole and decimal digits, and a
// plain text with a length limit and forbidden characters. Each rule works on
// an edit's text and selection, so the wx edits (shared/pages/ui) only pass
// their keystrokes, pastes and texts through. Numbers use '-', '.' and ','
// whatever the user's locale.
#pragma once

#include <string>

// An edit's text and selection [start, end); the caret stands at end.
struct EditState {
    std::wstring text;
    int start = 0;
    int end = 0;
};

inline constexpr wchar_t kBackspace = 8;

// What an edit does with a key that a rule lets through.
namespace edit_default {
// Replaces the selection with the character.
void Insert(EditState& state, wchar_t c);
// Backspace: the selection, or the character before the caret, goes.
void Backspace(EditState& state);
// Delete: the selection, or the character after the caret, goes.
void Delete(EditState& state);
// Replaces the selection with a text.
void Replace(EditState& state, const std::wstring& text);
// A printable character or Backspace, processed as an edit would.
void Char(EditState& state, wchar_t c);
}  // namespace edit_default

class InputRule {
public:
    virtual ~InputRule() = default;
    // The text as the rule would have it.
    virtual std::wstring GetValidText(const std::wstring& text) const = 0;
    // A typed character (Backspace included).
    virtual void OnChar(EditState& state, wchar_t c) = 0;
    // The Delete key.
    virtual void OnDelete(EditState& state) { edit_default::Delete(state); }
    // A paste: the clipboard text replaces the selection; when the result is
    // not valid the valid text is set and the selection put back.
    virtual void OnPaste(EditState& state, const std::wstring& clipboard);
};

// '#' = one digit, any other character a literal that must stand at its place.
class MaskRule : public InputRule {
public:
    explicit MaskRule(std::wstring mask = L"") : m_strMask(std::move(mask)) {}
    void SetMask(const std::wstring& mask) { m_strMask = mask; }
    const std::wstring& GetMask() const { return m_strMask; }

    std::wstring GetValidText(const std::wstring& text) const override;
    void OnChar(EditState& state, wchar_t c) override;
    // Deletes only at the end of the text: digits in the middle are overwritten, never removed.
    void OnDelete(EditState& state) override;

protected:
    // A digit typed at a '#' inside the text overwrites it; `stepOverPoint`
    // then types a '.' as well, which steps over a '.' literal that follows.
    void PutDigit(EditState& state, wchar_t c, bool stepOverPoint);

    std::wstring m_strMask;
};

// The mask rule of CDecimalMaskEdit: no '.' after an overwritten digit, and a
// point typed at a digit place pads the whole part with leading zeros up to
// the mask's point ("###.#": 5 then '.' gives "005.").
class DecimalMaskRule : public MaskRule {
public:
    using MaskRule::MaskRule;
    void OnChar(EditState& state, wchar_t c) override;
};

// A number with at most m_nMaxWhole whole and m_nMaxDecimals decimal digits.
class NumberRule : public InputRule {
public:
    // A negative `whole` forbids the sign.
    NumberRule(int whole, int decimals);
    // "###.##": 3 whole digits and 2 decimals; ',' groups, other characters
    // before the digits form a prefix.
    void SetMask(const std::wstring& mask);

    std::wstring GetValidText(const std::wstring& text) const override;
    void OnChar(EditState& state, wchar_t c) override;
    void OnDelete(EditState& state) override;

    int MaxWhole() const { return m_nMaxWhole; }
    int MaxDecimals() const { return m_nMaxDecimals; }

private:
    void Reformat(EditState& state) const;
    bool CharInPrefix(EditState& state, wchar_t c) const;
    void ToggleSign(EditState& state) const;
    void WholeDigit(EditState& state, wchar_t c) const;
    void DecimalDigit(EditState& state, wchar_t c) const;

    int m_nMaxWhole;
    int m_nMaxDecimals;
    bool m_bNegative;
    wchar_t m_cNegative = L'-';
    wchar_t m_cDecimal = L'.';
    wchar_t m_cGroup = L',';
    int m_nGroupSize = 0;
    std::wstring m_strPrefix;
};

// At most m_nMaxChars characters (0: any), none of m_strForbidden.
class TextRule : public InputRule {
public:
    TextRule(int maxChars, std::wstring forbidden)
        : m_nMaxChars(maxChars), m_strForbidden(std::move(forbidden)) {}
    void SetMaxChars(int maxChars) { m_nMaxChars = maxChars; }

    std::wstring GetValidText(const std::wstring& text) const override;
    void OnChar(EditState& state, wchar_t c) override;

private:
    int m_nMaxChars;
    std::wstring m_strForbidden;
};

// The rules of CPatternEdit and the mask that chooses between them: a mask
// without '#' is a text of its length, "###.##" a number, "##-##" a mask.
class PatternRules {
public:
    PatternRules();
    void SetMask(const std::wstring& mask);
    InputRule& Active() { return *m_active; }
    const InputRule& Active() const { return *m_active; }

private:
    TextRule m_text;
    NumberRule m_number;
    MaskRule m_mask;
    InputRule* m_active;
};
