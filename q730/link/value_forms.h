// The conversions that the group tables name, in the notation of the transfer
// tables: register to text ("%d", x0.1 "%.1f", freq, ...) and text to register
// (int, hex, x10, x100+, freq+, ...). Every text-to-register conversion works
// on the exact decimal value of the text and refuses a text that is no number
// of its form; the engine checks that the result fits the register.
#pragma once

#include "q730/link/transfer_types.h"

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
}  // namespace forms
