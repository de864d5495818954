/*
 * Takes the text of a frequency field, checks it against the host's limits and writes it to one
 * drive register. Enter and a focus loss to a sibling share one path, Press, which refuses,
 * checks, writes and reports failure. A one-shot flag keeps the message box's own focus loss from
 * starting a second press.
 */
#include "shared/pages/range_edit_core.h"

#include "shared/base/decimal_text.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/row_values.h"

// The text is kept even when refused; Write later converts this stored copy. The limit strings are
// named locals because the range only points into them.
bool RangeEditCore::CheckRange(const std::string& text) {
    m_strValue = text;
    const std::string lower = FormatFixed(m_host.lower, 2);
    const std::string upper = FormatFixed(m_host.upper, 2);
    RangeSpec range{lower.c_str(), upper.c_str()};
    range.single = true;
    if (TestRange(text, range) == RangeResult::Inside) return true;
    Ui().ShowMessage(LoadString(m_texts.outOfRange), MessageKind::Warning);
    return false;
}

// Scales by two decimals, or one when p0102 exceeds 3000 and hundredthsOnly is off: 50.00 gives
// 5000 or 500. Results outside 16 bits yield nothing.
std::optional<int64_t> RangeEditCore::RegisterValue(const std::string& text) const {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    const std::optional<int64_t> value =
        ScaleAndTruncate(*number, !m_host.hundredthsOnly && m_host.p0102 > 3000 ? 1 : 2, 5);
    if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
    return value;
}

bool RangeEditCore::Write() {
    const std::optional<int64_t> value = RegisterValue(m_strValue);
    // Set before the outcome is known, so it marks an attempt, not a success.
    m_bSent = true;
    return value && m_host.write &&
           m_host.write(m_host.station, kFrequencyRegister, static_cast<uint16_t>(*value));
}

void RangeEditCore::Tell(int message, MessageKind kind, bool skipFocusLoss) {
    // Must precede the message, which can itself take the focus.
    m_bSkipKillFocus = skipFocusLoss;
    Ui().ShowMessage(LoadString(message), kind);
}

void RangeEditCore::Press(const std::string& text, bool skipFocusLoss) {
    if (m_host.toldRefused && m_host.toldRefused()) return;
    if (!m_host.frequencyEntry) return Tell(m_texts.notNow, MessageKind::Warning, skipFocusLoss);
    // Like a value out of range, an empty field keeps no focus loss from asking.
    if (IsEmptyField(text)) return Tell(kStrFieldEmpty, MessageKind::Warning, false);
    // Ends here when CheckRange has already shown its message or the write succeeded.
    if (!CheckRange(text) || Write()) return;
    Tell(m_texts.writeFailed, MessageKind::Error, skipFocusLoss);
    m_bSkipKillFocus = false;
}

void RangeEditCore::OnEnter(const std::string& text) {
    Press(text, true);
}

void RangeEditCore::OnKillFocus(const std::string& text, bool toSibling) {
    if (m_bSkipKillFocus) {
        m_bSkipKillFocus = false;
        return;
    }
    if (toSibling) Press(text, false);
}
