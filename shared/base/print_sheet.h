// A printout as data: pages of texts and lines placed in units of a fixed size
// (0.1 mm, or the dots of a 300 dpi page), so that a layout is decided, and
// tested, without a printer. The wx printout draws a sheet scaled to the page.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct PrintFont {
    // Character height in the sheet's units.
    int height = 0;
    // 400 normal, 700 bold and up.
    int weight = 400;
    bool fixedPitch = true;
};

enum class PrintAlign { Left, Centre };

// A text whose top is at y (left edge or centre at x), a solid line from
// (x, y) to (x2, y2), or the outline of the ellipse inside the box from (x, y)
// to (x2, y2). y grows downwards.
struct PrintItem {
    enum class Kind { Text, Line, Ellipse } kind = Kind::Text;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    std::string text;
    int font = 0;  // index into the sheet's fonts
    PrintAlign align = PrintAlign::Left;
    int penWidth = 1;
    // Colour of the text or the pen as 0xRRGGBB.
    unsigned colour = 0;
    // Extra space after each character of a text, in the sheet's units.
    int charSpacing = 0;
};

struct PrintPage {
    std::vector<PrintItem> items;
};

struct PrintSheet {
    // 254 for 0.1 mm, 300 for the dots of a 300 dpi page.
    int unitsPerInch = 254;
    std::vector<PrintFont> fonts;
    std::vector<PrintPage> pages;
};

// How wide a text prints in a font, in a sheet's units.
using PrintTextWidth = std::function<int(const std::string& text, const PrintFont& font)>;

// The printable area of a page in a sheet's units, and how wide texts print
// on that page (empty where nothing measures them: a layout then keeps its
// fixed places).
struct PrintArea {
    int width = 0;
    int height = 0;
    PrintTextWidth textWidth = {};
};

inline PrintItem PrintText(int x, int y, std::string text, int font, PrintAlign align = PrintAlign::Left) {
    PrintItem item;
    item.x = x;
    item.y = y;
    item.text = std::move(text);
    item.font = font;
    item.align = align;
    return item;
}

inline PrintItem PrintLine(int x, int y, int x2, int y2, int penWidth) {
    PrintItem item;
    item.kind = PrintItem::Kind::Line;
    item.x = x;
    item.y = y;
    item.x2 = x2;
    item.y2 = y2;
    item.penWidth = penWidth;
    return item;
}

inline PrintItem PrintEllipse(int x, int y, int x2, int y2, int penWidth) {
    PrintItem item = PrintLine(x, y, x2, y2, penWidth);
    item.kind = PrintItem::Kind::Ellipse;
    return item;
}
