/*
 * Applies keystrokes, pastes and whole texts to an EditState under one of several rules. The
 * edit_default functions do the plain editing, and the rules call them once a character is
 * accepted, often after selecting what it should overwrite. Select clamps the range it sets, so
 * the rules may ask for positions past the end. GetValidText is the whole-text form of a rule,
 * which OnPaste and the number reformatting use to repair a result. PatternRules picks the active
 * rule from the mask.
 */
#include "shared/pages/edit_rules.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsWideDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsPrintable(wchar_t c) {
    return c >= 32 && c != 127;
}

int Length(const EditState& state) {
    return static_cast<int>(state.text.size());
}

// The start is clamped first and then bounds the end, so an end before the start gives an empty
// selection, never a reversed one.
void Select(EditState& state, int start, int end) {
    const int length = Length(state);
    state.start = std::clamp(start, 0, length);
    state.end = std::clamp(end, state.start, length);
}

}  // namespace

namespace edit_default {

void Replace(EditState& state, const std::wstring& text) {
    Select(state, state.start, state.end);
    state.text.replace(size_t(state.start), size_t(state.end - state.start), text);
    state.start = state.end = state.start + static_cast<int>(text.size());
}

void Insert(EditState& state, wchar_t c) {
    Replace(state, std::wstring(1, c));
}

void Backspace(EditState& state) {
    Select(state, state.start, state.end);
    // With nothing selected the range grows over the character before the caret, so both cases end
    // in the same Replace; at position 0 nothing goes.
    if (state.start == state.end && state.start > 0) --state.start;
    Replace(state, L"");
}

void Delete(EditState& state) {
    Select(state, state.start, state.end);
    if (state.start == state.end && state.end < Length(state)) ++state.end;
    Replace(state, L"");
}

void Char(EditState& state, wchar_t c) {
    if (c == kBackspace) {
        Backspace(state);
    } else if (IsPrintable(c)) {
        Insert(state, c);
    }
}

}  // namespace edit_default

void InputRule::OnPaste(EditState& state, const std::wstring& clipboard) {
    const EditState before = state;
    edit_default::Replace(state, clipboard);
    const std::wstring valid = GetValidText(state.text);
    if (valid == state.text) return;
    // What stays is the repaired paste, not the text from before: "1234" pasted into an empty
    // "##-##" edit gives "12-34" with the caret still at 0.
    state.text = valid;
    Select(state, before.start, before.end);
}

// ---- Mask ----

std::wstring MaskRule::GetValidText(const std::wstring& text) const {
    if (m_strMask.empty()) return text;
    std::wstring result;
    size_t j = 0;
    for (size_t i = 0; i < text.size() && j < m_strMask.size(); ++i, ++j) {
        // A digit first writes out the literals up to the next '#', so they need not be typed;
        // when no '#' is left the text ends there. Any other character must equal the mask at its
        // place, or the rest is cut.
        if (IsWideDigit(text[i])) {
            while (j < m_strMask.size() && m_strMask[j] != L'#') result += m_strMask[j++];
            if (j == m_strMask.size()) break;
            result += text[i];
        } else if (text[i] == m_strMask[j]) {
            result += text[i];
        } else {
            break;
        }
    }
    return result;
}

void MaskRule::OnDelete(EditState& state) {
    const int length = Length(state);
    // True for a selection that reaches the end, a caret at the end, or a caret before the last
    // character; other deletions would shift digits out of their places.
    const bool atEnd = state.end == length || (state.start == state.end && state.start == length - 1);
    if (atEnd) edit_default::Delete(state);
}

void MaskRule::PutDigit(EditState& state, wchar_t c, bool stepOverPoint) {
    const int s = state.start;
    const int e = state.end;
    const int length = Length(state);
    const int maskLength = static_cast<int>(m_strMask.size());
    // The old start, end and length are read beforehand because this may already remove the last
    // character. In a full "12-34" with the caret at 4, typing 5 drops the "4", the selection
    // below clamps to empty, and the text becomes "12-35".
    OnDelete(state);
    if (s < e) {
        Select(state, s, e);
    } else if (length < maskLength) {
        Select(state, s, s);
    } else {
        Select(state, s, s + 1);
    }
    edit_default::Insert(state, c);
    if (stepOverPoint) OnChar(state, L'.');
}

void MaskRule::OnChar(EditState& state, wchar_t c) {
    const int s = state.start;
    const int length = Length(state);
    const int maskLength = static_cast<int>(m_strMask.size());
    if (m_strMask.empty()) return edit_default::Char(state, c);
    if (s >= maskLength && c != kBackspace) return;
    if (!IsPrintable(c)) {
        // Backspace inside the text goes through OnDelete, which refuses unless the end is
        // reached, so later characters keep their mask places.
        if (c == kBackspace && s != length) return OnDelete(state);
        return edit_default::Char(state, c);
    }
    const wchar_t place = m_strMask[size_t(s)];
    if (place == L'#') {
        if (!IsWideDigit(c)) return;
        if (s >= length) return edit_default::Insert(state, c);
        return PutDigit(state, c, true);
    }
    if (c == place) {
        if (s >= length) return edit_default::Insert(state, c);
        Select(state, s, length < maskLength ? s : s + 1);
        return edit_default::Insert(state, c);
    }
    if (!IsWideDigit(c)) return;
    // A digit typed at a literal fills in the literals up to the next '#' and is then typed again
    // there: with "##-##", 3 after "12" gives "12-3". The second call finds a '#', so this step
    // does not repeat.
    const size_t next = m_strMask.find(L'#', size_t(s));
    if (next == std::wstring::npos) return;
    Select(state, s, static_cast<int>(next));
    edit_default::Replace(state, m_strMask.substr(size_t(s), next - size_t(s)));
    OnChar(state, c);
}

void DecimalMaskRule::OnChar(EditState& state, wchar_t c) {
    const int s = state.start;
    const int maskLength = static_cast<int>(m_strMask.size());
    if (m_strMask.empty() || s >= maskLength || m_strMask[size_t(s)] != L'#')
        return MaskRule::OnChar(state, c);
    if (IsWideDigit(c)) {
        if (s >= Length(state)) return edit_default::Insert(state, c);
        return PutDigit(state, c, false);
    }
    const size_t point = m_strMask.find(L'.');
    if (c != L'.' || point == std::wstring::npos || static_cast<int>(point) <= s) return;
    // With "###.#", text "5" and the caret at 1 there are 2 zeros to add: "05", then "005", the
    // caret moving along each time, and the point lands at place 3.
    const int zeros = static_cast<int>(point) - s;
    for (int i = 0; i < zeros; ++i) {
        state.text = GetValidText(L"0" + state.text);
        Select(state, s + i + 1, s + i + 1);
    }
    Select(state, s + zeros, s + zeros + zeros - 1);
    MaskRule::OnChar(state, L'.');
}

// ---- Number ----

NumberRule::NumberRule(int whole, int decimals)
    : m_nMaxWhole(std::abs(whole)), m_nMaxDecimals(decimals), m_bNegative(whole >= 0) {}

// Reads the mask from the right, so the digits counted before the point turns up are the decimals
// and the later ones the whole part. "$#,###.##" gives 2 decimals, 4 whole digits, groups of 3 and
// the prefix "$".
void NumberRule::SetMask(const std::wstring& mask) {
    m_nMaxWhole = m_nMaxDecimals = m_nGroupSize = 0;
    m_bNegative = true;
    m_strPrefix.clear();
    int digits = 0;
    int pointAt = -1;
    for (int i = static_cast<int>(mask.size()) - 1; i >= 0; --i) {
        const wchar_t c = mask[size_t(i)];
        if (c == L'#') {
            ++digits;
        } else if ((c == L'.' || c == m_cDecimal) && pointAt < 0) {
            m_cDecimal = c;
            pointAt = i;
            m_nMaxDecimals = digits;
            digits = 0;
        } else if (c == L',' || c == m_cGroup) {
            if (m_nGroupSize == 0) {
                m_cGroup = c;
                const int end = pointAt >= 0 ? pointAt : static_cast<int>(mask.size());
                m_nGroupSize = end - i - 1;
            }
        } else {
            m_strPrefix = mask.substr(0, size_t(i) + 1);
            break;
        }
    }
    m_nMaxWhole = digits;
}

std::wstring NumberRule::GetValidText(const std::wstring& text) const {
    const size_t prefix = m_strPrefix.size();
    std::wstring whole;
    std::wstring fraction;
    bool point = false;
    bool sign = false;
    int counted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (i == prefix && c == m_cNegative && m_bNegative) {
            sign = true;
            ++counted;
        } else if (IsWideDigit(c) && !point) {
            // counted includes the sign, so the limit grows by one with it. Surplus whole digits
            // are dropped and the scan goes on, while a surplus decimal ends it: with 3 and 2
            // places "12345.678" becomes "123.67".
            if (counted < m_nMaxWhole + (sign ? 1 : 0)) {
                whole += c;
                ++counted;
            }
        } else if (IsWideDigit(c)) {
            if (static_cast<int>(fraction.size()) >= m_nMaxDecimals) break;
            fraction += c;
        } else if (c == m_cDecimal && !point) {
            if (m_nMaxDecimals == 0) break;
            point = true;
        }
    }
    if (m_nGroupSize > 0) {
        // Separators go in from the right, which leaves the positions still to come unchanged:
        // "1234567" is split at 4, then at 1.
        for (int at = static_cast<int>(whole.size()) - m_nGroupSize; at > 0; at -= m_nGroupSize)
            whole.insert(size_t(at), 1, m_cGroup);
    }
    // A lone sign is kept so that digits can follow it; with nothing to keep, the prefix goes too.
    if (whole.empty() && !point) return sign ? m_strPrefix + m_cNegative : std::wstring();
    return m_strPrefix + (sign ? std::wstring(1, m_cNegative) : L"") + whole +
           (point ? std::wstring(1, m_cDecimal) + fraction : L"");
}

void NumberRule::Reformat(EditState& state) const {
    const auto groups = [this](const std::wstring& text) {
        return std::count(text.begin(), text.end(), m_cGroup);
    };
    const int prefix = static_cast<int>(m_strPrefix.size());
    const long before = groups(state.text);
    std::wstring valid = GetValidText(state.text);
    if (valid.empty() && state.start < prefix) valid = m_strPrefix.substr(0, size_t(state.start));
    // The caret moves with the separators added or lost: when "1234" becomes "1,234" it shifts
    // from 4 to 5.
    const int shift = state.start > prefix ? static_cast<int>(groups(valid) - before) : 0;
    state.text = valid;
    Select(state, state.start + shift, state.end + shift);
}

// Returns true when the key has been dealt with, even if only by ignoring it. A digit, sign or
// point typed early completes the prefix and goes in behind it.
bool NumberRule::CharInPrefix(EditState& state, wchar_t c) const {
    const int prefix = static_cast<int>(m_strPrefix.size());
    const int s = state.start;
    if (s >= prefix || c == kBackspace) return false;
    if (c == m_strPrefix[size_t(s)]) {
        if (s < Length(state)) Select(state, s, s + 1);
        edit_default::Insert(state, c);
    } else if (IsWideDigit(c) || c == m_cNegative || c == m_cDecimal) {
        Select(state, s, prefix);
        edit_default::Replace(state, m_strPrefix.substr(size_t(s)));
        edit_default::Insert(state, c);
        Reformat(state);
    }
    return true;
}

void NumberRule::ToggleSign(EditState& state) const {
    const size_t prefix = m_strPrefix.size();
    const bool hasSign = state.text.size() > prefix && state.text[prefix] == m_cNegative;
    // Away from the number's start the key switches the sign and the caret moves along; at the
    // start it steps over an existing sign or types a new one.
    if (state.start != static_cast<int>(prefix)) {
        if (hasSign) {
            state.text.erase(prefix, 1);
            Select(state, state.start - 1, state.end - 1);
        } else {
            state.text.insert(prefix, 1, m_cNegative);
            Select(state, state.start + 1, state.end + 1);
        }
    } else if (hasSign) {
        Select(state, state.start + 1, state.start + 1);
    } else {
        edit_default::Insert(state, m_cNegative);
    }
}

void NumberRule::WholeDigit(EditState& state, wchar_t c) const {
    const int prefix = static_cast<int>(m_strPrefix.size());
    const std::wstring& text = state.text;
    const size_t point = text.find(m_cDecimal);
    const std::wstring wholePart = text.substr(0, point);
    const int digits = static_cast<int>(std::count_if(wholePart.begin(), wholePart.end(), IsWideDigit));
    const int groups = static_cast<int>(std::count(text.begin(), text.end(), m_cGroup));
    const int sign = static_cast<int>(text.size()) > prefix && text[size_t(prefix)] == m_cNegative ? 1 : 0;
    // Behind the last place the whole part may have, the digit is ignored: with 4 places that is
    // position 5 in "1,234".
    if (state.start == m_nMaxWhole + sign + groups + prefix) return;
    // A full whole part is overwritten: 9 typed at 1 in "123" removes the "2" and gives "193".
    if (digits >= m_nMaxWhole) {
        const int s = state.start;
        Select(state, s, s);
        edit_default::Delete(state);
        Select(state, s, s);
    }
    edit_default::Insert(state, c);
    Reformat(state);
}

// OnChar comes here only with a point before the caret, so the find succeeds. Once the decimals
// are full the next one is overwritten, and at the end of the text the digit is ignored.
void NumberRule::DecimalDigit(EditState& state, wchar_t c) const {
    const size_t point = state.text.find(m_cDecimal);
    const int decimals = static_cast<int>(state.text.size() - point - 1);
    if (decimals < m_nMaxDecimals) return edit_default::Insert(state, c);
    if (state.start < Length(state)) {
        Select(state, state.start, state.start + 1);
        edit_default::Insert(state, c);
    }
}

void NumberRule::OnChar(EditState& state, wchar_t c) {
    // The prefix goes first, so the steps below can count on a caret at or behind it, except for
    // Backspace.
    if (CharInPrefix(state, c)) return;
    const size_t point = state.text.find(m_cDecimal);
    if (c == m_cNegative && m_bNegative) return ToggleSign(state);
    if (c == m_cDecimal && m_nMaxDecimals > 0) {
        if (point != std::wstring::npos) return Select(state, int(point) + 1, int(point) + 1);
        edit_default::Insert(state, c);
        return Reformat(state);
    }
    if (IsWideDigit(c)) {
        if (point == std::wstring::npos || state.start <= static_cast<int>(point))
            return WholeDigit(state, c);
        return DecimalDigit(state, c);
    }
    if (!IsPrintable(c)) {
        edit_default::Char(state, c);
        Reformat(state);
    }
}

void NumberRule::OnDelete(EditState& state) {
    const int prefix = static_cast<int>(m_strPrefix.size());
    const bool reachesEnd = state.end == Length(state);
    if (state.start < prefix && !reachesEnd && prefix != Length(state)) return;
    const int start = state.start;
    edit_default::Delete(state);
    Reformat(state);
    if (reachesEnd) Select(state, start, start);
}

// ---- Text ----

std::wstring TextRule::GetValidText(const std::wstring& text) const {
    // Cutting comes before stripping, so forbidden characters use up the limit: with 3 allowed and
    // '%' forbidden, "a%bcd" leaves "ab".
    std::wstring result = m_nMaxChars > 0 ? text.substr(0, size_t(m_nMaxChars)) : text;
    std::erase_if(result, [this](wchar_t c) { return m_strForbidden.find(c) != std::wstring::npos; });
    return result;
}

void TextRule::OnChar(EditState& state, wchar_t c) {
    if (!m_strForbidden.empty() && m_strForbidden.find(c) != std::wstring::npos) return;
    if (m_nMaxChars != 0 && Length(state) >= m_nMaxChars && IsPrintable(c)) {
        if (state.start >= m_nMaxChars) return;
        Select(state, state.start, state.start + 1);
    }
    edit_default::Char(state, c);
}

// ---- Pattern ----

PatternRules::PatternRules() : m_text(0, L"%'*\"+?><:\\"), m_number(9, 4), m_mask(L""), m_active(&m_text) {}

void PatternRules::SetMask(const std::wstring& mask) {
    m_mask.SetMask(mask);
    const size_t first = mask.find(L'#');
    if (first == std::wstring::npos) {
        // An empty mask sets a limit of 0, which TextRule takes as none.
        m_text.SetMaxChars(static_cast<int>(mask.size()));
        m_active = &m_text;
        return;
    }
    const std::wstring rest = mask.substr(first + 1);
    // Only what follows the first '#' counts, so "A##.#" is still a number with prefix "A", while
    // "##." fails the last test and becomes a mask.
    const bool number = std::all_of(rest.begin(), rest.end(),
                                    [](wchar_t c) { return c == L'#' || c == L'.' || c == L','; }) &&
                        (rest.empty() || rest.back() == L'#');
    if (number) {
        m_number.SetMask(mask);
        m_active = &m_number;
    } else {
        m_mask.SetMask(L"");
        m_mask.SetMask(mask);
        m_active = &m_mask;
    }
}
