// How the program's message dialogs fit themselves to their text: the window
// grows to hold the text measured in a fixed-pitch font, and the buttons move
// to stay on the bottom row.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Edges included.
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const LayoutRect&) const = default;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

struct MessageLayout {
    LayoutRect window;                // new window rectangle, screen coordinates
    std::vector<LayoutRect> buttons;  // new button rectangles, client coordinates
    LayoutRect text;                  // where the text is painted, client coordinates
};

// The one-button error dialog: at least text width + 40 wide, taller by what
// the text lacks above the button, the button centred on the bottom row.
// window and button in screen coordinates, client in client coordinates.
MessageLayout LayoutErrorDialog(const LayoutRect& window, const LayoutRect& client, const LayoutRect& button,
                                TextSize text);

// The Yes/No dialog: at least text width + 20 wide; each button keeps its offset
// from the window's left edge and moves right by half the widening.
MessageLayout LayoutQuestionDialog(const LayoutRect& window, const LayoutRect& client, const LayoutRect& yes,
                                   const LayoutRect& no, TextSize text);

// The width a message box may take at most on a work area this wide: about
// 600 pixels, less on a narrower screen, so that a long message stands on
// several lines instead of one line cut at both ends of the screen.
int MessageBoxWidthLimit(int workAreaWidth);

// The text with line breaks put in where a line would be wider than maxWidth
// (as `measure` gives the width of a line): after the last colon that ends a
// clause (": ") within the line where that clause fills half the line or
// more, so that a sentence of two clauses breaks between them; else at the
// last blank or after the last comma that keeps the line within, whichever
// keeps more on it (a list of codes "05-01,05-02" breaks only between
// codes), or, for a word wider than a line (a text without blanks, as
// Chinese is written), before the character that would pass it. The text's own line breaks stay; no
// character is lost but the blank a break replaces.
std::string WrapText(const std::string& text, int maxWidth,
                     const std::function<int(const std::string&)>& measure);
