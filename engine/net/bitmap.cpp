/*
 * Decodes an in-memory picture to RGBA with stb_image and wraps finished bitmaps as sprites. The
 * header is read first, so the pixel limit applies before any pixel memory is allocated. Failures
 * are returned as text, and `out` is written only after a complete decode.
 */
#include "engine/net/bitmap.h"

#include <climits>

// Private copy of the decoder: static symbols, so another user in the program cannot clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#else
#pragma GCC diagnostic pop
#endif

namespace eng {

bool decode_bitmap(const void* data, size_t size, size_t max_pixels, Bitmap& out,
                   std::string& error) {
    // stb_image takes the length as an int, so larger sizes must be stopped before the casts
    // below.
    if (size == 0 || size > size_t(INT_MAX)) {
        error = size == 0 ? "the picture is empty" : "the picture is too large";
        return false;
    }
    auto* bytes = static_cast<const stbi_uc*>(data);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &comp)) {
        error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return false;
    }
    // Multiplying as size_t avoids int overflow; 4096x4096 is 16777216 and still passes a limit of
    // exactly that.
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > max_pixels) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) +
                " pixels, more than the limit of " + std::to_string(max_pixels);
        return false;
    }
    // The final 4 forces RGBA output. comp still reports the file's own channel count, so the copy
    // below must not use it.
    stbi_uc* px = stbi_load_from_memory(bytes, int(size), &w, &h, &comp, 4);
    if (!px) {
        error = std::string("broken picture (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(px, px + size_t(w) * size_t(h) * 4);
    // The pixels were copied above, so the decoder's buffer can go.
    stbi_image_free(px);
    return true;
}

std::shared_ptr<const Sprite> Sprite::whole(std::shared_ptr<const Bitmap> b, float px, float py) {
    if (!b) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->width = float(b->width);
    s->height = float(b->height);
    s->pivot_x = px;
    s->pivot_y = py;
    s->texture = std::move(b);
    return s;
}

}  // namespace eng
