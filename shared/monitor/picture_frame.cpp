/*
 * Finds what a picture holds at a point: bitmaps and texts by exact corner, keys by rectangle.
 */
#include "shared/monitor/picture_frame.h"

std::optional<int> PictureFrame::BitmapAt(int x, int y) const {
    // Searched backwards, since a later bitmap paints over an earlier one at the same corner.
    for (auto it = bitmaps.rbegin(); it != bitmaps.rend(); ++it) {
        if (it->x == x && it->y == y) return it->id;
    }
    return std::nullopt;
}

const PictureText* PictureFrame::TextAt(int x, int y) const {
    for (const PictureText& text : texts) {
        if (text.x == x && text.y == y) return &text;
    }
    return nullptr;
}

std::optional<int> KeyAreaMap::KeyAt(int x, int y) const {
    for (const KeyArea& area : m_areas) {
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) return area.key;
    }
    return std::nullopt;
}
