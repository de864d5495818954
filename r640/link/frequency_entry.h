// The R640 frequency entry: the frequency command the keypad's FREQ.SET field
// and the monitor control window write, and the texts of its refusals. The
// field itself is the page engine's range edit in hundredths of a hertz
// (shared/pages/range_edit_core.h); this is its write and its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class CTransportHolder;

namespace r640 {

inline constexpr uint16_t kRegFrequencyCommand = 0x2502;

// "Frequency command source selection error!"
inline constexpr int kStrFrequencySourceError = 61514;
// "Frequency value beyond the range!"
inline constexpr int kStrFrequencyOutOfRange = 61515;
// "Set frequency value error!"
inline constexpr int kStrSetFrequencyError = 61519;

// A frequency typed in hertz as the drive's command in hundredths: the
// integer part of (value + 0.00001) x 100, computed exactly. Nothing for a
// text that is no number or a value that does not fit the register.
std::optional<uint16_t> FrequencyCommandValue(std::string_view text);
// The same value before it is put into the register (for the limit tests);
// nothing for a text that is no number.
std::optional<int64_t> FrequencyHundredths(std::string_view text);

// One function 0x06 write of the frequency command through the paced send:
// ErrTypeReply when the drive echoed function 0x06, else the transport's
// result kind (ErrTypeComm for a reply of another function).
int SendFrequencyCommand(CTransportHolder& transport, int station, uint16_t value);

}  // namespace r640
