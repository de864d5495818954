/*
 * Polls the two lamp panels and turns their registers into pictures. A poll reads one block of
 * registers, has the port judge the reply and decodes the words its panel shows. A frame function
 * then builds background, lamps and texts from those values without touching the link. The status
 * poll also refreshes p0102 in the session state, the scale that the status frame takes as an
 * argument.
 */
#include "q730/monitor/status_panels.h"

#include "q730/link/monitor_item_name.h"
#include "q730/monitor/monitor_strings.h"
#include "q730/pages/group_tables.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;
constexpr int kValueX = 579;
constexpr int kFaultX = 74;
constexpr int kFaultY = 373;

// An id of 0 draws nothing, so the panel's background shows at that place.
struct Lamp {
    int x;
    int y;
    int set;    // bitmap when the bit is set, 0 for none
    int clear;  // bitmap when it is clear, 0 for none
};

// Status word bits 0 to 15.
constexpr std::array<Lamp, 16> kStatusLamps{{
    {154, 78, kBmpLampRed, 0},
    {154, 102, kBmpLampRed, kBmpLampGreen},
    {154, 128, kBmpLampOrange, 0},
    {154, 152, kBmpLampOrange, 0},
    {154, 176, kBmpLampOrange, 0},
    {154, 199, kBmpLampOrange, 0},
    {154, 223, kBmpLampOrange, 0},
    {154, 247, kBmpLampOrange, 0},
    {361, 80, kBmpLampOrange, 0},
    {361, 104, kBmpLampOrange, 0},
    {361, 128, kBmpLampOrange, 0},
    {361, 152, kBmpLampOrange, 0},
    {361, 176, kBmpLampOrange, 0},
    {361, 200, kBmpLampOrange, 0},
    {361, 224, kBmpLampOrange, 0},
    {361, 248, kBmpLampOrange, 0},
}};

// Indexed like StatusPanelValues::values, so both must keep the same order and length.
constexpr std::array<int, 8> kValueRows{80, 105, 131, 154, 179, 203, 226, 249};
constexpr std::array<int, 6> kInputLampX{303, 335, 365, 395, 424, 453};
constexpr std::array<int, 3> kOutputLampX{196, 223, 252};
constexpr int kTerminalLampY = 320;

// The row is an index into StatusPanelValues::values, not a register offset: row 5 formats r[9] of
// the poll. Reordering the values means reordering these cases.
std::string ValueText(size_t row, uint16_t value, int p0102) {
    switch (row) {
        case 0:
        case 1:
            return FrequencyText(value, p0102);
        case 2:
        case 3:
            return FormatFixed(value, 1);
        case 4:
            return std::to_string(value);
        case 5:
            return BitsToText3(value);
        default:
            return FormatFixed(value, 2);
    }
}

PictureFrame PanelBase(int background) {
    PictureFrame frame;
    frame.background = background;
    frame.width = kPanelWidth;
    frame.height = kPanelHeight;
    frame.texts.push_back({LoadString(kStrStationLabel), 176, 17, kBlack});
    return frame;
}

}  // namespace

// The limit itself belongs to the finer scale: 5000 reads 50.00 with p0102 at 3000 and 500.0 with
// it at 3001.
std::string FrequencyText(uint16_t value, int p0102) {
    return p0102 > 3000 ? FormatFixed(value, 1) : FormatFixed(value, 2);
}

StatusPanelValues DecodeStatusRegisters(const std::array<uint16_t, 14>& r) {
    StatusPanelValues v;
    v.statusWord = r[0];
    v.faultCode = r[1];
    // An index is the register less 0x2520, so r[12] is 0x252C. r[2], r[5], r[10] and r[11] arrive
    // with the block but are not kept.
    v.values = {r[3], r[4], r[6], r[7], r[8], r[9], r[12], r[13]};
    return v;
}

TerminalPanelValues DecodeTerminalRegisters(const std::array<uint16_t, 8>& r) {
    // This block starts at 0x2522, so r[7] is 0x2529, which the status decoder finds at r[9].
    return {r[0], r[7]};
}

PictureFrame StatusPanelFrame(const StatusPanelValues& values, bool running, int p0102) {
    PictureFrame frame = PanelBase(kBmpStatusPanel);
    // With polling stopped the loop is skipped, so even the lamp for a clear bit stays off.
    for (size_t bit = 0; running && bit < kStatusLamps.size(); ++bit) {
        const Lamp& lamp = kStatusLamps[bit];
        // Word 0x0002 puts red at (154, 102); word 0 puts green there, the one lamp with a picture
        // for a clear bit.
        const int id = (values.statusWord >> bit) & 1 ? lamp.set : lamp.clear;
        if (id != 0) frame.bitmaps.push_back({id, lamp.x, lamp.y});
    }
    for (size_t row = 0; row < kValueRows.size(); ++row) {
        frame.texts.push_back({ValueText(row, values.values[row], p0102), kValueX, kValueRows[row], kBlue});
    }
    // The colour follows the name, not the code: a code with the same text as code 0 is green too.
    const std::string fault = MonitorItemName(values.faultCode);
    if (!fault.empty()) {
        frame.texts.push_back({fault, kFaultX, kFaultY, fault == MonitorItemName(0) ? kGreen : kRed});
    }
    return frame;
}

PictureFrame TerminalPanelFrame(const TerminalPanelValues& values) {
    PictureFrame frame = PanelBase(kBmpTerminalPanel);
    // Inputs 0x0005 light the lamps at x 303 and 365; bits above 5 are ignored, as are output bits
    // above 2.
    for (size_t bit = 0; bit < kInputLampX.size(); ++bit) {
        if ((values.inputs >> bit) & 1)
            frame.bitmaps.push_back({kBmpLampGreen, kInputLampX[bit], kTerminalLampY});
    }
    for (size_t bit = 0; bit < kOutputLampX.size(); ++bit) {
        if ((values.outputs >> bit) & 1) {
            frame.bitmaps.push_back({kBmpLampGreen, kOutputLampX[bit], kTerminalLampY});
        }
    }
    return frame;
}

bool PollStatusPanel(SessionRegisterPort& port, int station, StatusPanelValues& values) {
    DriveSession& session = port.Session();
    if (!session.GetParam0102(station, session.State().p0102)) return false;
    std::array<uint16_t, 14> registers{};
    // The array's length sets the register count, 0x2520 to 0x252D. A bad reply returns before
    // decoding, so values keeps what it held.
    if (!port.Judge(port.Read(station, 0x2520, registers), 0x03)) return false;
    values = DecodeStatusRegisters(registers);
    return true;
}

bool PollTerminalPanel(SessionRegisterPort& port, int station, TerminalPanelValues& values) {
    std::array<uint16_t, 8> registers{};
    if (!port.Judge(port.Read(station, 0x2522, registers), 0x03)) return false;
    values = DecodeTerminalRegisters(registers);
    return true;
}

}  // namespace q730
