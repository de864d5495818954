// A drive display of seven-segment digits: where each character of a value
// text goes. Digits fill slots from the right; a decimal point takes no slot
// and sits right of the digit before it in the text; a minus sign has a place
// of its own. The slot table is the display's, so each keypad brings its own.
#pragma once

#include <string_view>
#include <vector>

#include "shared/monitor/picture_frame.h"

struct LedSlotTable {
    std::vector<int> digitX;  // slot 1 (rightmost) first
    int digitY = 0;
    // x of the point right of the digit in slot n + 1 (index n); -1: no point there.
    std::vector<int> pointX;
    int pointY = 0;
    int minusX = 0;
    // Bitmap numbers: digits 0 to 9, the minus sign and the point.
    int digitBitmaps[10] = {};
    int minusBitmap = 0;
    int pointBitmap = 0;
};

// The bitmaps that show the text: digits beyond the last slot and points in
// no place are left out.
std::vector<PictureBitmap> LayOutLedText(std::string_view text, const LedSlotTable& table);
