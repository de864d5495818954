#include "shared/monitor/led_layout.h"

std::vector<PictureBitmap> LayOutLedText(std::string_view text, const LedSlotTable& table) {
    std::vector<PictureBitmap> out;
    size_t used = 0;  // slots taken so far, from the right
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const char c = *it;
        if (c >= '0' && c <= '9') {
            if (used < table.digitX.size()) {
                out.push_back({table.digitBitmaps[c - '0'], table.digitX[used], table.digitY});
            }
            ++used;
        } else if (c == '.') {
            // The digit before the point in the text takes the next slot.
            if (used < table.pointX.size() && table.pointX[used] >= 0) {
                out.push_back({table.pointBitmap, table.pointX[used], table.pointY});
            }
        } else if (c == '-') {
            out.push_back({table.minusBitmap, table.minusX, table.digitY});
        }
    }
    return out;
}
