// A picture as data: a background bitmap, bitmaps at points and coloured texts,
// painted in that order by one widget (shared/monitor/ui/picture_widget.h).
// Lamp panels and the keypad decode their drive values into one, so what they
// show is tested without a window. Bitmaps are named by their resource number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The picture of a monitor status window's panel, in both programs.
inline constexpr int kPanelWidth = 711;
inline constexpr int kPanelHeight = 435;

struct PictureBitmap {
    int id = 0;
    int x = 0;  // top-left corner
    int y = 0;
    bool operator==(const PictureBitmap&) const = default;
};

struct PictureText {
    std::string text;  // UTF-8
    int x = 0;         // top-left corner of the line
    int y = 0;
    uint32_t rgb = 0;  // 0xRRGGBB
    bool operator==(const PictureText&) const = default;
};

struct PictureFrame {
    int background = 0;  // resource number of the picture drawn at (0, 0)
    int width = 0;
    int height = 0;
    std::vector<PictureBitmap> bitmaps;
    std::vector<PictureText> texts;

    // The bitmap whose top-left corner is at (x, y), if any (the last drawn).
    std::optional<int> BitmapAt(int x, int y) const;
    // The text drawn at (x, y), if any.
    const PictureText* TextAt(int x, int y) const;
};

// A rectangle of a picture that acts as a key; both bounds included. The
// name is what a screen reader reads for the key: the text on it.
struct KeyArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int key = 0;
    const char* name = "";
};

class KeyAreaMap {
public:
    KeyAreaMap() = default;
    explicit KeyAreaMap(std::vector<KeyArea> areas) : m_areas(std::move(areas)) {}
    // The key of the first area that holds the point.
    std::optional<int> KeyAt(int x, int y) const;
    const std::vector<KeyArea>& Areas() const { return m_areas; }

private:
    std::vector<KeyArea> m_areas;
};
