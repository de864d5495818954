// The conversions that the group tables name, in the notation of the transfer
// tables: register to text ("%d", x0.1 "%.1f", freq, ...) and text to register
// (int, hex, x10, x100+, freq+, ...). Every text-to-register conversion works
// on the exact decimal value of the text and refuses a text that is no number
// of its form; the engine checks that the result fits the register.
#pragma once

#include "q730/link/transfer_types.h"

namespace q730 {

// Whether 01-02 (tenths) puts the frequency registers at one decimal.
inline bool FrequencyInTenths(const TransferContext& c) {
    return c.p0102 > 3000;
}

namespace text_of {
std::string Decimal(uint16_t value, const TransferContext&);
template <int Decimals>
std::string Scaled(uint16_t value, const TransferContext&);
std::string SignedDecimal(uint16_t value, const TransferContext&);
template <int Decimals>
std::string SignedScaled(uint16_t value, const TransferContext&);
std::string Hex(uint16_t value, const TransferContext&);
std::string Hex2(uint16_t value, const TransferContext&);
// x0.1 "%.1f" while 01-02 is above 3000, else x0.01 "%.2f".
std::string Frequency(uint16_t value, const TransferContext&);
// "%d" of v / 8 followed by bits 2, 1 and 0: 5 gives 0101, 21 gives 2101.
std::string DigitForm(uint16_t value, const TransferContext&);
// A register that holds another parameter's register: 0x0C05 gives 12-05.
std::string ParamReference(uint16_t value, const TransferContext&);
// 03-17 and 03-18: two decimals below FW 1.49, one up to 1.5, from 1.5 by the
// high-frequency flag.
std::string Frequency03(uint16_t value, const TransferContext&);
// 02-09: two decimals on variant 0 with 1.13 < FW < 1.16, else one.
std::string MotorExcitation(uint16_t value, const TransferContext&);

// ---- Groups 07 to 24 ----
std::string StatusBits(uint16_t value, const TransferContext&);
// BitString of 8 digits.
std::string Bits8(uint16_t value, const TransferContext&);
std::string FaultCode(uint16_t value, const TransferContext&);
std::string Date(uint16_t value, const TransferContext&);
std::string Time(uint16_t value, const TransferContext&);
// 13-00: the rating text of the drive code ("%.2X" of the register).
std::string DriveCode(uint16_t value, const TransferContext&);
// 13-01: below 100 x0.1 with two decimals, below 1000 x0.01, else x0.001 "%.3f".
std::string FirmwareVersion(uint16_t value, const TransferContext&);
// 10-46, 24-11, 24-14: D decimals (D outside 0 to 4 counts as 0).
std::string ByDecimals1034(uint16_t value, const TransferContext&);
// 12-38, 12-39: 1, 2 or 3 decimals as the read value of 10-34 says, else 4.
std::string ByReadDecimals1034(uint16_t value, const TransferContext&);
// 12-41: signed from FW 1.43, unsigned below.
std::string Monitor1241(uint16_t value, const TransferContext&);
// 10-27: signed "%d" from FW 1.43, below it signed x0.01.
std::string Bias1027(uint16_t value, const TransferContext&);
// 10-39, 23-10: freq from FW 1.43, two decimals below.
std::string FrequencyFrom143(uint16_t value, const TransferContext&);
// 11-37: from FW 1.5 freq; below it one decimal from 1.49, else two.
std::string Frequency1137(uint16_t value, const TransferContext&);
// 22-10: one decimal from FW 1.421 (double), else "%d".
std::string Value2210(uint16_t value, const TransferContext&);
// 22-14, 22-15: two decimals on variant 0 from FW 1.404, else three.
std::string Value2214(uint16_t value, const TransferContext&);
// 22-17: three decimals below FW 1.15, else one.
std::string Value2217(uint16_t value, const TransferContext&);
// sel: "%d" while the selector 23-20 is set, else two decimals.
std::string Selector(uint16_t value, const TransferContext&);
// 12-00: the register pair as a signed 32-bit number, at least five digits.
std::string Long5(uint32_t value, const TransferContext&);
}  // namespace text_of

namespace register_of {
std::optional<RegisterValue> Integer(const std::string& text, const TransferContext&);
std::optional<RegisterValue> Hex(const std::string& text, const TransferContext&);
// The value x 10^Decimals, plus 10^-EpsilonDigits when given, truncated toward zero.
template <int Decimals, int EpsilonDigits>
std::optional<RegisterValue> Scaled(const std::string& text, const TransferContext&);
// freq+: x10 when 01-02 is above 3000, else x100; then 0.0001; truncated.
std::optional<RegisterValue> FrequencyPlus(const std::string& text, const TransferContext&);
// 03-17 and 03-18: x100 below FW 1.49, x10 up to 1.5, from 1.5 x10 when 01-02
// is above 3000, else x100; no epsilon.
std::optional<RegisterValue> Frequency03(const std::string& text, const TransferContext&);
// 02-09: x100 on variant 0 with 1.13 < FW < 1.16, else x10; no epsilon.
std::optional<RegisterValue> MotorExcitation(const std::string& text, const TransferContext&);
// A parameter code ("12-05" or "1205") as its register, 0x0C05; codes up to 99-99.
std::optional<RegisterValue> ParamReference(const std::string& text, const TransferContext&);

// ---- Groups 07 to 24 ----
// x10^D without epsilon (D outside 0 to 4 counts as 0).
std::optional<RegisterValue> ByDecimals1034(const std::string& text, const TransferContext&);
// 10-27: int from FW 1.43, below it x100.
std::optional<RegisterValue> Bias1027(const std::string& text, const TransferContext&);
// 10-39, 23-10: freq+ from FW 1.43, below it x100+.
std::optional<RegisterValue> FrequencyFrom143(const std::string& text, const TransferContext&);
// 11-37: x10+0.0001 or x100+, chosen as its read chooses one or two decimals.
std::optional<RegisterValue> Frequency1137(const std::string& text, const TransferContext&);
// 22-10: x10 from FW 1.421, else int.
std::optional<RegisterValue> Value2210(const std::string& text, const TransferContext&);
// 22-14, 22-15: x100 on variant 0 from FW 1.404, else x1000; no epsilon.
std::optional<RegisterValue> Value2214(const std::string& text, const TransferContext&);
// 22-17: x1000 below FW 1.15, else x10.
std::optional<RegisterValue> Value2217(const std::string& text, const TransferContext&);
// sel: int while the selector 23-20 is set, else x100+ or x100.
std::optional<RegisterValue> SelectorPlus(const std::string& text, const TransferContext&);
std::optional<RegisterValue> Selector(const std::string& text, const TransferContext&);
// 18-01: x100 with the 0.0001 added to the magnitude, so that a negative
// value keeps its last digit ("-0.10" gives -10, not -9).
std::optional<RegisterValue> SignedHundredthsPlus(const std::string& text, const TransferContext&);
// A digit-form text ("0101", "2101") as its number.
std::optional<RegisterValue> DigitForm(const std::string& text, const TransferContext&);
}  // namespace register_of

// The forms by the names the tables use.
namespace forms {
inline constexpr ReadForm Dec{&text_of::Decimal};
inline constexpr ReadForm X01{&text_of::Scaled<1>};
inline constexpr ReadForm X001{&text_of::Scaled<2>};
inline constexpr ReadForm X0001{&text_of::Scaled<3>};
inline constexpr ReadForm X00001{&text_of::Scaled<4>};
inline constexpr ReadForm SignedDec{&text_of::SignedDecimal, true};
inline constexpr ReadForm SignedX01{&text_of::SignedScaled<1>, true};
inline constexpr ReadForm SignedX001{&text_of::SignedScaled<2>, true};
inline constexpr ReadForm HexText{&text_of::Hex};
inline constexpr ReadForm Hex02Text{&text_of::Hex2};
inline constexpr ReadForm Freq{&text_of::Frequency};
inline constexpr ReadForm Digits{&text_of::DigitForm};
inline constexpr ReadForm ParamRef{&text_of::ParamReference};
inline constexpr ReadForm Freq03{&text_of::Frequency03};
inline constexpr ReadForm Motor0209{&text_of::MotorExcitation};
inline constexpr ReadForm Status{&text_of::StatusBits};
inline constexpr ReadForm Bits8{&text_of::Bits8};
inline constexpr ReadForm Fault{&text_of::FaultCode};
inline constexpr ReadForm DateForm{&text_of::Date};
inline constexpr ReadForm TimeForm{&text_of::Time};
inline constexpr ReadForm DriveCodeForm{&text_of::DriveCode};
inline constexpr ReadForm Firmware1301{&text_of::FirmwareVersion};
inline constexpr ReadForm ByD{&text_of::ByDecimals1034};
inline constexpr ReadForm ByReadD{&text_of::ByReadDecimals1034};
inline constexpr ReadForm Monitor1241{&text_of::Monitor1241, true};
inline constexpr ReadForm Bias1027{&text_of::Bias1027, true};
inline constexpr ReadForm FreqFrom143{&text_of::FrequencyFrom143};
inline constexpr ReadForm Freq1137{&text_of::Frequency1137};
inline constexpr ReadForm Read2210{&text_of::Value2210};
inline constexpr ReadForm Read2214{&text_of::Value2214};
inline constexpr ReadForm Read2217{&text_of::Value2217};
inline constexpr ReadForm Sel{&text_of::Selector};
inline constexpr TextOfPair Long5 = &text_of::Long5;

inline constexpr RegisterOfText Int = &register_of::Integer;
inline constexpr RegisterOfText Hex = &register_of::Hex;
inline constexpr RegisterOfText X10 = &register_of::Scaled<1, 0>;
inline constexpr RegisterOfText X100 = &register_of::Scaled<2, 0>;
inline constexpr RegisterOfText X1000 = &register_of::Scaled<3, 0>;
inline constexpr RegisterOfText X10Plus = &register_of::Scaled<1, 4>;   // x10+0.0001
inline constexpr RegisterOfText X100Plus = &register_of::Scaled<2, 4>;  // x100+ (0.0001)
inline constexpr RegisterOfText FreqPlus = &register_of::FrequencyPlus;
inline constexpr RegisterOfText Freq03W = &register_of::Frequency03;
inline constexpr RegisterOfText Motor0209W = &register_of::MotorExcitation;
inline constexpr RegisterOfText ParamRefW = &register_of::ParamReference;
inline constexpr RegisterOfText X10Plus0001 = &register_of::Scaled<1, 3>;   // x10+0.001
inline constexpr RegisterOfText X100Plus0001 = &register_of::Scaled<2, 3>;  // x100+0.001
inline constexpr RegisterOfText X1000Plus = &register_of::Scaled<3, 5>;     // x1000+0.00001
inline constexpr RegisterOfText ByDW = &register_of::ByDecimals1034;
inline constexpr RegisterOfText Bias1027W = &register_of::Bias1027;
inline constexpr RegisterOfText FreqFrom143W = &register_of::FrequencyFrom143;
inline constexpr RegisterOfText Freq1137W = &register_of::Frequency1137;
inline constexpr RegisterOfText Write2210 = &register_of::Value2210;
inline constexpr RegisterOfText Write2214 = &register_of::Value2214;
inline constexpr RegisterOfText Write2217 = &register_of::Value2217;
inline constexpr RegisterOfText SelPlus = &register_of::SelectorPlus;  // sel (x100+)
inline constexpr RegisterOfText SelW = &register_of::Selector;         // sel (x100)
inline constexpr RegisterOfText DigitsW = &register_of::DigitForm;
inline constexpr RegisterOfText SignedX100Plus = &register_of::SignedHundredthsPlus;
}  // namespace forms

}  // namespace q730
