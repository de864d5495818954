// Pictures of a window as uncompressed 32-bit BMP files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The file's bytes: the 14-byte file header, the 40-byte information header
// (positive height: rows bottom-up; 32 bits, no compression), then the rows
// from the bottom of the picture up. `rgb` holds width x height pixels, top
// row first, three bytes (red, green, blue) each.
std::vector<uint8_t> Bmp32Bytes(int width, int height, std::span<const uint8_t> rgb);
// Writes them atomically; false with the system's reason.
bool WriteBmp32(const std::string& path, int width, int height, std::span<const uint8_t> rgb,
                std::string* reason);
