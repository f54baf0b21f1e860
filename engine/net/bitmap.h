#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A decoded picture: 8-bit RGBA rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4
};

// Decodes PNG, JPEG, BMP, GIF (first frame) or TGA. Pictures above `max_pixels` are refused
// before decoding. Returns false with a readable reason in `error`.
bool decode_bitmap(const void* data, size_t size, size_t max_pixels, Bitmap& out,
                   std::string& error);

}  // namespace eng
