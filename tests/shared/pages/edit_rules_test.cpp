// The input rules of the validated edits, driven as a user types and pastes.
#include "shared/pages/edit_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kDelete = 127;

// Types the keys into the rule: Backspace as kBackspace, Delete as kDelete.
EditState Type(InputRule& rule, EditState state, const std::wstring& keys) {
    // `state` is a copy, so the caller's start stays as it was, while the rule is shared and keeps
    // whatever it holds from one call to the next.
    for (wchar_t key : keys) {
        if (key == kDelete) {
            rule.OnDelete(state);
        } else {
            rule.OnChar(state, key);
        }
    }
    return state;
}

// Start and end are equal, so nothing is selected and a key acts at the caret alone.
EditState At(const std::wstring& text, int caret) {
    return {text, caret, caret};
}

TEST(MaskRuleEdit, CodeMaskTypingOverwritingAndDeleting) {
    struct Case {
        const char* name;
        EditState start;
        std::wstring keys;
        std::wstring text;
        int caret;
    };
    // The mask supplies its own literal: after "01" the key 0 lands behind the dash, so four keys
    // give five characters and caret 5. Deleting works only at the end of the text.
    const Case cases[] = {
        {"digits find their places", At(L"", 0), L"0102", L"01-02", 5},
        {"the literal typed", At(L"", 0), L"01-", L"01-", 3},
        {"letters go nowhere", At(L"", 0), L"0a1", L"01", 2},
        {"a digit in the middle overwrites", At(L"01-02", 1), L"7", L"07-02", 2},
        {"delete in the middle does nothing", At(L"01-02", 1), std::wstring(1, kDelete), L"01-02", 1},
        {"backspace at the end", At(L"01-02", 5), std::wstring(1, kBackspace), L"01-0", 4},
        {"backspace in the middle does nothing", At(L"01-02", 2), std::wstring(1, kBackspace), L"01-02", 2},
        {"nothing past the mask", At(L"01-02", 5), L"3", L"01-02", 5},
    };
    for (const Case& c : cases) {
        MaskRule rule(L"##-##");
        const EditState state = Type(rule, c.start, c.keys);
        EXPECT_EQ(state.text, c.text) << c.name;
        EXPECT_EQ(state.end, c.caret) << c.name;
    }
}

TEST(MaskRuleEdit, PasteKeepsWhatTheMaskPlacesAndTheSelection) {
    MaskRule rule(L"##-##");
    EditState state = At(L"", 0);
    rule.OnPaste(state, L"12a34");
    // A paste ends at the first character the mask can't place, so "34" is lost; typing skips such
    // a character and goes on, as "0a1" giving "01" shows.
    EXPECT_EQ(state.text, L"12");
    EXPECT_EQ(state.start, 0);
    EXPECT_EQ(rule.GetValidText(L"1234"), L"12-34");
    EXPECT_EQ(rule.GetValidText(L"12-3x"), L"12-3");
}

TEST(DecimalMaskEdit, APointPadsTheWholePart) {
    DecimalMaskRule rule(L"###.#");
    EXPECT_EQ(Type(rule, At(L"", 0), L"5.").text, L"005.");
    EXPECT_EQ(Type(rule, At(L"", 0), L"5.7").text, L"005.7");
    EXPECT_EQ(Type(rule, At(L"123.4", 1), L"9").text, L"193.4");
}

TEST(NumberRuleEdit, WholeAndDecimalDigitsAndTheSign) {
    NumberRule rule(9, 4);
    rule.SetMask(L"###.##");
    // The mask's own places, three and two, now count instead of the constructor's 9 and 4.
    EXPECT_EQ(rule.MaxWhole(), 3);
    EXPECT_EQ(rule.MaxDecimals(), 2);
    EXPECT_EQ(Type(rule, At(L"", 0), L"1234").text, L"123");
    EXPECT_EQ(Type(rule, At(L"", 0), L"1.567").text, L"1.56");
    // The minus goes to the front wherever the caret stands, and a second one takes it off again.
    EXPECT_EQ(Type(rule, At(L"12.5", 3), L"-").text, L"-12.5");
    EXPECT_EQ(Type(rule, At(L"-12.5", 4), L"-").text, L"12.5");
    EXPECT_EQ(rule.GetValidText(L""), L"");
    NumberRule grouped(9, 4);
    grouped.SetMask(L"#,###.##");
    // The grouping comma is no digit place, so "#,###" allows four.
    EXPECT_EQ(grouped.MaxWhole(), 4);
    EXPECT_EQ(grouped.GetValidText(L"1234.5"), L"1,234.5");
    NumberRule prefixed(9, 4);
    prefixed.SetMask(L"$###");
    EXPECT_EQ(prefixed.GetValidText(L""), L"");
    EXPECT_EQ(prefixed.GetValidText(L"$12"), L"$12");
}

TEST(TextRuleEdit, LengthAndForbiddenCharacters) {
    TextRule rule(3, L"*?");
    // A refused character uses up none of the three places when typed.
    EXPECT_EQ(Type(rule, At(L"", 0), L"a*bcd").text, L"abc");
    EXPECT_EQ(Type(rule, At(L"abc", 1), L"x").text, L"axc");
    EXPECT_EQ(rule.GetValidText(L"a?bcd"), L"ab");  // cut first, then cleaned
}

TEST(PatternEditRules, TheMaskChoosesTheRule) {
    PatternRules rules;
    rules.SetMask(L"##-##");
    EXPECT_EQ(Type(rules.Active(), At(L"", 0), L"0102").text, L"01-02");
    rules.SetMask(L"###.#");
    // The digits 4 and 5 find the whole part full and are dropped, the point still moves on to the
    // decimals, and 7 has no place left.
    EXPECT_EQ(Type(rules.Active(), At(L"", 0), L"12345.67").text, L"123.6");
    rules.SetMask(L"abcd");
    EXPECT_EQ(Type(rules.Active(), At(L"", 0), L"hello").text, L"hell");
}

}  // namespace
