/*
 * Turns register words into display text and typed text back into register values, picking
 * decimals, sign and notation from the firmware version, variant and parameter values held in the
 * TransferContext. The functions in text_of and register_of are reached through the pointers in
 * the forms namespace and keep no state, so the context must be filled before a call. Where a
 * register's format depends on the drive, helpers such as DecimalsOf1034 make that choice for both
 * directions, and a change there moves reading and writing together. The text side parses, scales
 * and returns the number with the decimals it used, or nullopt when a step fails.
 */
#include "q730/link/value_forms.h"

#include "q730/link/drive_texts.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"

namespace q730 {

namespace {

// Reinterprets the same 16 bits as two's complement: 0xFFFF becomes -1 and 0x7FFF stays 32767.
int16_t AsSigned(uint16_t value) {
    return static_cast<int16_t>(value);
}

bool MotorWindow(const TransferContext& c) {
    // Both bounds are exclusive, so firmware equal to 1.13f or 1.16f falls outside the window.
    return c.variant == 0 && c.firmware > 1.13f && c.firmware < 1.16f;
}

// 03-17 and 03-18 carry one decimal from FW 1.49 to below 1.5, and from 1.5 on
// when `tenths` says so.
bool Frequency03InTenths(const TransferContext& c, bool tenths) {
    // The tests must run in this order: below 1.49 and from there to 1.5 the version alone
    // decides, and `tenths` counts only from 1.5 on. The read passes the high-frequency flag for
    // it, the write passes the 01-02 test.
    if (c.firmware < 1.49f) return false;
    if (c.firmware < 1.5f) return true;
    return tenths;
}

std::optional<RegisterValue> ScaledValue(const std::string& text, int decimals, int epsilonDigits) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    // An epsilonDigits of 0 adds nothing. With 2 decimals and 4 epsilon digits, "0.299999" becomes
    // 29.9999 + 0.0001 = 30, where plain truncation would give 29.
    const std::optional<int64_t> value = ScaleAndTruncate(*number, decimals, epsilonDigits);
    if (!value) return std::nullopt;
    return RegisterValue{*value, decimals};
}

// A frequency at the drive's resolution.
std::optional<RegisterValue> FrequencyValue(const std::string& text, int decimals, int epsilonDigits) {
    const std::optional<int64_t> value = ScaleAtResolution(text, decimals, epsilonDigits);
    if (!value) return std::nullopt;
    return RegisterValue{*value, decimals};
}

// D as the forms of 10-46, 24-11 and 24-14 take it.
int DecimalsOf1034(const TransferContext& c) {
    return c.decimals1034 >= 0 && c.decimals1034 <= 4 ? c.decimals1034 : 0;
}

// 11-37 has one decimal: from FW 1.5 while 01-02 is above 3000; below 1.5 from 1.49.
bool Frequency1137InTenths(const TransferContext& c) {
    if (c.firmware >= kFirmware<1500>) return FrequencyInTenths(c);
    return c.firmware >= kFirmware<1490>;
}

// Accepts ASCII digits only and refuses an empty text, so a sign, a blank or a second hyphen in a
// parameter code fails here before std::stoi sees it.
bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

namespace text_of {

std::string Decimal(uint16_t value, const TransferContext&) {
    return std::to_string(value);
}

template <int Decimals>
std::string Scaled(uint16_t value, const TransferContext&) {
    return FormatFixed(value, Decimals);
}
// The template bodies live in this file, so each number of decimals that a form names needs its
// instantiation here, or the program does not link.
template std::string Scaled<1>(uint16_t, const TransferContext&);
template std::string Scaled<2>(uint16_t, const TransferContext&);
template std::string Scaled<3>(uint16_t, const TransferContext&);
template std::string Scaled<4>(uint16_t, const TransferContext&);

std::string SignedDecimal(uint16_t value, const TransferContext&) {
    return std::to_string(AsSigned(value));
}

// The sign is applied before the scaling: 0xFF9C is -100 and reads as -1.00 with two decimals.
template <int Decimals>
std::string SignedScaled(uint16_t value, const TransferContext&) {
    return FormatFixed(AsSigned(value), Decimals);
}
template std::string SignedScaled<1>(uint16_t, const TransferContext&);
template std::string SignedScaled<2>(uint16_t, const TransferContext&);

std::string Hex(uint16_t value, const TransferContext&) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The loop body runs once even for 0, which therefore gives "0" and not an empty text. Digits
    // come out lowest first, hence the insertion at the front.
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value = static_cast<uint16_t>(value / 16);
    } while (value != 0);
    return text;
}

// Pads to two digits but never cuts: 0x5 gives "05", 0x123 stays "123".
std::string Hex2(uint16_t value, const TransferContext& c) {
    std::string text = Hex(value, c);
    return text.size() < 2 ? "0" + text : text;
}

std::string Frequency(uint16_t value, const TransferContext& c) {
    return FormatFixed(value, FrequencyInTenths(c) ? 1 : 2);
}

std::string DigitForm(uint16_t value, const TransferContext&) {
    // The leading part is not limited to one digit: 80 gives 10 followed by 000, that is "10000".
    std::string text = std::to_string(value / 8);
    for (int bit = 2; bit >= 0; --bit) text += ((value >> bit) & 1) != 0 ? '1' : '0';
    return text;
}

std::string ParamReference(uint16_t value, const TransferContext&) {
    const int low = value & 0xFF;
    // The high byte is the group and the low byte the number. Without the padding zero, 0x0C05
    // would be passed on as "125" instead of "1205" and the group could no longer be told from the
    // number.
    return NormaliseParamCode(std::to_string(value >> 8) + (low < 10 ? "0" : "") + std::to_string(low));
}

std::string Frequency03(uint16_t value, const TransferContext& c) {
    return FormatFixed(value, Frequency03InTenths(c, c.highFrequency != 0) ? 1 : 2);
}

std::string MotorExcitation(uint16_t value, const TransferContext& c) {
    // The same register value 305 reads as 3.05 inside the firmware window and as 30.5 outside it.
    return FormatFixed(value, MotorWindow(c) ? 2 : 1);
}

std::string StatusBits(uint16_t value, const TransferContext&) {
    return StatusBitsText(value);
}

std::string Bits8(uint16_t value, const TransferContext&) {
    return BitString(8, value);
}

std::string FaultCode(uint16_t value, const TransferContext&) {
    return FaultCodeText(value);
}

std::string Date(uint16_t value, const TransferContext&) {
    return DateText(value);
}

std::string Time(uint16_t value, const TransferContext&) {
    return TimeText(value);
}

std::string DriveCode(uint16_t value, const TransferContext& c) {
    return DriveCodeText(Hex2(value, c));
}

std::string FirmwareVersion(uint16_t value, const TransferContext&) {
    // The word's size tells its scale. Up to 99 it counts tenths, and the factor ten brings it to
    // hundredths: 14 becomes 140 and reads as 1.40. After that 143 reads as 1.43 and 1430 as
    // 1.430.
    if (value <= 99) return FormatFixed(int64_t{value} * 10, 2);
    if (value <= 999) return FormatFixed(value, 2);
    return FormatFixed(value, 3);
}

std::string ByDecimals1034(uint16_t value, const TransferContext& c) {
    return FormatFixed(value, DecimalsOf1034(c));
}

std::string ByReadDecimals1034(uint16_t value, const TransferContext& c) {
    // Anything outside 1 to 3, 0 included, means four decimals here, whereas DecimalsOf1034 falls
    // back to none.
    const int decimals = c.readDecimals1034 >= 1 && c.readDecimals1034 <= 3 ? c.readDecimals1034 : 4;
    return FormatFixed(value, decimals);
}

std::string Monitor1241(uint16_t value, const TransferContext& c) {
    return c.firmware >= kFirmware<1430> ? SignedDecimal(value, c) : Decimal(value, c);
}

std::string Bias1027(uint16_t value, const TransferContext& c) {
    // Both branches are signed and only the scale changes: 0xFF9C reads as -100 from 1.43 on and
    // as -1.00 below.
    return c.firmware >= kFirmware<1430> ? SignedDecimal(value, c) : SignedScaled<2>(value, c);
}

std::string FrequencyFrom143(uint16_t value, const TransferContext& c) {
    return c.firmware >= kFirmware<1430> ? Frequency(value, c) : FormatFixed(value, 2);
}

std::string Frequency1137(uint16_t value, const TransferContext& c) {
    return FormatFixed(value, Frequency1137InTenths(c) ? 1 : 2);
}

std::string Value2210(uint16_t value, const TransferContext& c) {
    return static_cast<double>(c.firmware) >= kFirmwareD<1421> ? FormatFixed(value, 1) : Decimal(value, c);
}

std::string Value2214(uint16_t value, const TransferContext& c) {
    return FormatFixed(value, c.variant == 0 && c.firmware >= kFirmware<1404> ? 2 : 3);
}

std::string Value2217(uint16_t value, const TransferContext& c) {
    return FormatFixed(value, c.firmware < kFirmware<1150> ? 3 : 1);
}

std::string Selector(uint16_t value, const TransferContext& c) {
    return c.selector2320 != 0 ? Decimal(value, c) : FormatFixed(value, 2);
}

std::string Long5(uint32_t value, const TransferContext&) {
    // Going through int32_t gives the sign, and the 64-bit result lets the lowest value,
    // -2147483648, be negated without overflow.
    const int64_t number = static_cast<int32_t>(value);
    std::string digits = std::to_string(number < 0 ? -number : number);
    // The sign is not counted in the five digits, so -42 gives "-00042".
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

}  // namespace text_of

namespace register_of {

std::optional<RegisterValue> Integer(const std::string& text, const TransferContext&) {
    const std::optional<int64_t> value = ParseWholeNumber(text);
    if (!value) return std::nullopt;
    return RegisterValue{*value, 0};
}

std::optional<RegisterValue> Hex(const std::string& text, const TransferContext&) {
    const std::optional<int64_t> value = ParseHexNumber(text);
    if (!value) return std::nullopt;
    return RegisterValue{*value, 0};
}

template <int Decimals, int EpsilonDigits>
std::optional<RegisterValue> Scaled(const std::string& text, const TransferContext&) {
    return ScaledValue(text, Decimals, EpsilonDigits);
}
// Each pair of decimals and epsilon digits that a form points to must be instantiated here, as
// with the read templates.
template std::optional<RegisterValue> Scaled<1, 0>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<2, 0>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<3, 0>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<1, 4>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<2, 4>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<1, 3>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<2, 3>(const std::string&, const TransferContext&);
template std::optional<RegisterValue> Scaled<3, 5>(const std::string&, const TransferContext&);

std::optional<RegisterValue> FrequencyPlus(const std::string& text, const TransferContext& c) {
    return FrequencyValue(text, FrequencyInTenths(c) ? 1 : 2, 4);
}

std::optional<RegisterValue> Frequency03(const std::string& text, const TransferContext& c) {
    return FrequencyValue(text, Frequency03InTenths(c, FrequencyInTenths(c)) ? 1 : 2, 0);
}

std::optional<RegisterValue> MotorExcitation(const std::string& text, const TransferContext& c) {
    return ScaledValue(text, MotorWindow(c) ? 2 : 1, 0);
}

std::optional<RegisterValue> ParamReference(const std::string& text, const TransferContext&) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    // A text that is empty or all blanks has no first character to keep. Leaving here matters
    // because substr would throw on a start of npos.
    if (first == std::string::npos) return std::nullopt;
    const std::string code = text.substr(first, last - first + 1);
    const size_t hyphen = code.find('-');
    // Without a hyphen the whole code lands in groupText and is split by value further down.
    const std::string groupText = hyphen == std::string::npos ? code : code.substr(0, hyphen);
    const std::string numberText = hyphen == std::string::npos ? "" : code.substr(hyphen + 1);
    // Four digits at most keep std::stoi within range. The digit test on numberText applies only
    // when there is a hyphen, and it refuses "12-" because the part after it is empty.
    if (!AllDigits(groupText) || groupText.size() > 4 ||
        (hyphen != std::string::npos && !AllDigits(numberText))) {
        return std::nullopt;
    }
    int group = std::stoi(groupText);
    int number = 0;
    if (hyphen == std::string::npos) {
        // The number has to be taken before group is divided: 1205 gives 5, then 12. Shorter codes
        // count from the right, so "205" means 02-05.
        number = group % 100;
        group /= 100;
    } else if (numberText.size() > 2 || groupText.size() > 2) {
        // With a hyphen each side may have two digits at most, which keeps both parts within 99
        // and makes "123-4" a refusal.
        return std::nullopt;
    } else {
        number = std::stoi(numberText);
    }
    // 12-05 gives 12 * 256 + 5 = 3077, or 0x0C05. The largest code, 99-99, gives 0x6363 and still
    // fits 16 bits.
    return RegisterValue{group * 0x100 + number, 0};
}

std::optional<RegisterValue> ByDecimals1034(const std::string& text, const TransferContext& c) {
    return ScaledValue(text, DecimalsOf1034(c), 0);
}

std::optional<RegisterValue> Bias1027(const std::string& text, const TransferContext& c) {
    // The fallback scales by 100, so "-1.25" becomes -125, matching the signed hundredths of the
    // read.
    return c.firmware >= kFirmware<1430> ? Integer(text, c) : ScaledValue(text, 2, 0);
}

std::optional<RegisterValue> FrequencyFrom143(const std::string& text, const TransferContext& c) {
    return c.firmware >= kFirmware<1430> ? FrequencyPlus(text, c) : FrequencyValue(text, 2, 4);
}

std::optional<RegisterValue> Frequency1137(const std::string& text, const TransferContext& c) {
    return FrequencyValue(text, Frequency1137InTenths(c) ? 1 : 2, 4);
}

std::optional<RegisterValue> Value2210(const std::string& text, const TransferContext& c) {
    return c.firmware >= kFirmware<1421> ? ScaledValue(text, 1, 0) : Integer(text, c);
}

std::optional<RegisterValue> Value2214(const std::string& text, const TransferContext& c) {
    return ScaledValue(text, c.variant == 0 && c.firmware >= kFirmware<1404> ? 2 : 3, 0);
}

std::optional<RegisterValue> Value2217(const std::string& text, const TransferContext& c) {
    // The same text "0.5" becomes 500 below 1.15 and 5 from there on.
    return ScaledValue(text, c.firmware < kFirmware<1150> ? 3 : 1, 0);
}

std::optional<RegisterValue> SelectorPlus(const std::string& text, const TransferContext& c) {
    // Differs from Selector only in the added 0.0001, and only while selector2320 is 0; the
    // whole-number branch is the same.
    return c.selector2320 != 0 ? Integer(text, c) : ScaledValue(text, 2, 4);
}

std::optional<RegisterValue> Selector(const std::string& text, const TransferContext& c) {
    return c.selector2320 != 0 ? Integer(text, c) : ScaledValue(text, 2, 0);
}

std::optional<RegisterValue> SignedHundredthsPlus(const std::string& text, const TransferContext&) {
    std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    const bool negative = number->negative;
    // The sign is taken off before scaling and put back at the end, so the epsilon always moves
    // the value away from zero: "-0.10" is scaled as 10.0001, cut to 10 and returned as -10.
    number->negative = false;
    const std::optional<int64_t> magnitude = ScaleAndTruncate(*number, 2, 4);
    if (!magnitude) return std::nullopt;
    return RegisterValue{negative ? -*magnitude : *magnitude, 2};
}

// Inverse of the digit-form read: "2101" stands for 2 * 8 + 5 = 21.
std::optional<RegisterValue> DigitForm(const std::string& text, const TransferContext&) {
    const std::optional<int> value = DigitFormValue(text);
    if (!value) return std::nullopt;
    return RegisterValue{*value, 0};
}

}  // namespace register_of

}  // namespace q730
