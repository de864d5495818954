// The R640 group transfer tables' vocabulary: the context their gates and
// forms look at, the step types over it, the gates and the text forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "shared/link/transfer_steps.h"

namespace r640 {

class DriveSession;

// Taken when a routine starts.
struct TransferContext {
    int family = 1;         // 1: model code up to 10000; 2: above
    int modelCode = 0;      // the main frame's model code
    float firmware = 0.0f;  // the document's firmware version, compared in single precision
};

using Gate = bool (*)(const TransferContext&);
using ReadForm = BasicReadForm<TransferContext>;
using ReadStep = BasicReadStep<TransferContext>;
using WriteStep = BasicWriteStep<TransferContext, DriveSession>;
using WritePlan = BasicWritePlan<TransferContext, DriveSession>;
using RegisterOfText = WriteStep::Form;

// ---- Gates ----
inline constexpr Gate Always = nullptr;
inline bool NoRequest(const TransferContext&) {
    return false;
}
inline bool Family1(const TransferContext& c) {
    return c.family == 1;
}
inline bool Family2(const TransferContext& c) {
    return c.family == 2;
}
// Thresholds in thousandths, compared with the single-precision constant.
template <int Milli>
bool FwAtLeast(const TransferContext& c) {
    return c.firmware >= static_cast<float>(Milli) / 1000.0f;
}
template <Gate A, Gate B>
bool Both(const TransferContext& c) {
    return A(c) && B(c);
}
template <Gate A, Gate B>
bool Either(const TransferContext& c) {
    return A(c) || B(c);
}
template <Gate A>
bool Not(const TransferContext& c) {
    return !A(c);
}
// Early first-family drives (models 1102, 1105, 1202 up to firmware 1.31)
// take fewer registers in groups 01, 02 and 08.
bool IsReduced(const TransferContext& c);

// ---- Register to text ----
namespace forms {
std::string IntText(uint16_t w, const TransferContext&);        // "%d"
std::string X1Text(uint16_t w, const TransferContext&);         // one decimal
std::string X2Text(uint16_t w, const TransferContext&);         // two decimals
std::string X3Text(uint16_t w, const TransferContext&);         // three decimals
std::string FiveText(uint16_t w, const TransferContext&);       // "%05d"
std::string FourText(uint16_t w, const TransferContext&);       // "%04d"
std::string BitsText(uint16_t w, const TransferContext&);       // w / 16, then bits 3 to 0
std::string ThreeBitsText(uint16_t w, const TransferContext&);  // "00", w / 4, then bits 1 and 0
std::string OctalText(uint16_t w, const TransferContext&);      // five octal digits
std::string DashesText(uint16_t w, const TransferContext&);     // "-----" whatever the word
std::string CapacityText(uint16_t w, const TransferContext&);   // the model table's capacity text of the code

inline constexpr ReadForm Int{&IntText};
inline constexpr ReadForm X1{&X1Text};
inline constexpr ReadForm X2{&X2Text};
inline constexpr ReadForm X3{&X3Text};
inline constexpr ReadForm Five{&FiveText};
inline constexpr ReadForm Four{&FourText};
inline constexpr ReadForm Bits{&BitsText};
inline constexpr ReadForm ThreeBits{&ThreeBitsText};
inline constexpr ReadForm Octal{&OctalText};
inline constexpr ReadForm Dashes{&DashesText};
inline constexpr ReadForm Capacity{&CapacityText};

// ---- Text to register: exact decimals, truncated toward zero; nothing for
// a text that is no number. ----
std::optional<RegisterValue> WInt(const std::string& text, const TransferContext&);
std::optional<RegisterValue> WX10(const std::string& text, const TransferContext&);
std::optional<RegisterValue> WX100(const std::string& text, const TransferContext&);
// 01-01: the whole part times 10.
std::optional<RegisterValue> W0101(const std::string& text, const TransferContext&);
}  // namespace forms

// Every step of a table with the R640 exception texts; `plain` (an index, or
// -1) keeps "Communication error!" for an exception reply.
template <class Step, size_t N>
constexpr std::array<Step, N> WithExceptionTexts(std::array<Step, N> steps, int plain = -1) {
    for (size_t i = 0; i < N; ++i) {
        steps[i].reply = static_cast<int>(i) == plain ? ReplyCheck::Plain : ReplyCheck::WithException;
    }
    return steps;
}

}  // namespace r640
