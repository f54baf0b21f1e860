#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A decoded picture: 8-bit RGBA rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4
};

// A region of a bitmap used as a picture; the pivot is relative to the region (0,0 lower left).
struct Sprite {
    std::shared_ptr<const Bitmap> texture;
    float x = 0, y = 0, width = 0, height = 0;
    float pivot_x = 0, pivot_y = 0;
    // The whole bitmap with the given pivot; null for a null bitmap.
    static std::shared_ptr<const Sprite> whole(std::shared_ptr<const Bitmap> b, float pivot_x = 0,
                                               float pivot_y = 0);
};

// Decodes PNG, JPEG, BMP, GIF (first frame) or TGA. Pictures above `max_pixels` are refused
// before decoding. Returns false with a readable reason in `error`.
bool decode_bitmap(const void* data, size_t size, size_t max_pixels, Bitmap& out,
                   std::string& error);

}  // namespace eng
