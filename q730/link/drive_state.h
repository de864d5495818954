// The drive state that the main frame holds and the link code reads and sets:
// which drive is linked, what it reported about itself, and what the last
// transfer left behind. A plain struct so that transfer routines and their
// tests need no frame; the wx main frame owns one.
#pragma once

#include <string>
#include <vector>

#include "q730/document/project_frame_state.h"

namespace q730 {

struct DriveState {
    // 1 while a link is open and its stations answered.
    bool connected = false;
    // 1 while the open link is "TCPIP".
    bool tcpLink = false;
    // Series code word (register 0x252F) of the last station Connect checked.
    int seriesCode = 0;
    // Station of the current command.
    int station = 0;

    // Firmware version as last read (single precision, as every threshold is compared).
    float firmware = 1.44f;
    // Value of 00-00 as last read from or written to the drive.
    int controlMode = 0;
    // The frame's fields that a project carries, among them the drive model code
    // (frame.modelCode); documents are built on this member.
    ProjectFrameState frame;

    // Register value of 01-02 in tenths of Hz (4000 stands for 400.0), 0 until stored.
    int p0102 = 0;
    // 1 when the 01-02 value is above 3000: frequency texts then carry one decimal.
    int highFrequency = 0;
    // Frequency limits from 00-12, 00-13 and 01-02, in hundredths of Hz.
    int lowerLimit = 0;
    int upperLimit = 0;
    // Codes of frequency parameters that a write left out because they lie
    // outside the limits ("05-03").
    std::vector<std::string> unwrittenFrequencies;
    // Codes of the project's parameters that a write left out though it
    // writes them to a drive of the variant at some version ("00-10"): what
    // this drive's version does not take, and steps a drive check skipped.
    // Frequencies listed above are not repeated here (NoteUnwritten's rule),
    // nor the parameters listed below.
    std::vector<std::string> unwrittenParameters;
    // Codes of parameters that a write left out because the drive's pump card,
    // asked before them, could not be read beyond doubt ("24-00"): the drive
    // may take them.
    std::vector<std::string> unwrittenPumpCardUnread;
    // Why the pump card's question failed (its text, a time-out told as
    // one), or empty when its replies were only in doubt.
    std::string pumpCardUnreadReason;

    // Values of 03-30, 10-34 (number of decimals of 10-46, 24-11 and 24-14) and 23-20.
    int value0330 = 0;
    int value1034 = 0;
    int value2320 = 0;

    // Set at start and whenever the link closed or the ladder monitor failed;
    // cleared by a successful ladder download. While it is set, an upload also
    // empties the program's notes and comments, which the drive does not hold.
    bool ladderReload = true;

    // Why the last drive exchange or check failed; callers show it.
    std::string lastError;
};

// The rule of the high-frequency flag: 01-02 above 300.0 Hz.
inline int HighFrequencyOf(int p0102) {
    return p0102 > 3000 ? 1 : 0;
}

}  // namespace q730
