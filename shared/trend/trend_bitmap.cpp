/*
 * Builds a BMP file in memory from RGB pixels and writes it in one go. An empty byte vector is the
 * sign of a refused picture.
 */
#include "shared/trend/trend_bitmap.h"

#include "shared/base/atomic_file.h"

namespace {

// Low byte first, as BMP wants it: 0x4D42 goes out as 42 4D, the letters BM.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> Bmp32Bytes(int width, int height, std::span<const uint8_t> rgb) {
    // The product is taken in size_t, since int could overflow.
    if (width < 0 || height < 0 || rgb.size() < size_t(width) * size_t(height) * 3) return {};
    // Four bytes a pixel need no row padding: 2 x 1 pixels give 8 bytes, a file of 62.
    const uint32_t imageSize = 4u * uint32_t(width) * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    Put16(out, 0x4D42);
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, imageSize);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* p = rgb.data() + size_t(row) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, p += 3) {
            out.insert(out.end(), {p[2], p[1], p[0], 0});
        }
    }
    return out;
}

bool WriteBmp32(const std::string& path, int width, int height, std::span<const uint8_t> rgb,
                std::string* reason) {
    const std::vector<uint8_t> bytes = Bmp32Bytes(width, height, rgb);
    // A picture of 0 x 0 still has its 54 header bytes and is written.
    if (bytes.empty()) {
        if (reason) *reason = "no picture";
        return false;
    }
    return WriteFileAtomically(path, bytes, reason);
}
