/*
 * Paints promotion cards in memory and lists the shipped ones. DrawPromoCard works on a float
 * canvas, back to front: background, frame, title, line and button, and only then converts the
 * result to 8-bit RGBA. Shapes and text both reach the canvas through Canvas::blend, which clips
 * at the borders. Sizes are fractions of the card's width, height or shorter side, so one layout
 * serves different sizes.
 */
#include "game/ads/PromoCard.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/app/application.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace game {

namespace promo_card_detail {

struct Canvas {
    int w, h;
    std::vector<float> rgb;  // linear 0..1, three per pixel
    void blend(int x, int y, const eng::Color& c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        // Coverage and the colour's own alpha multiply. A shadow of alpha 0.55 at full coverage
        // turns a channel of 0.8 into 0.36.
        a = std::min(a, 1.0f) * c.a;
        float* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        for (int i = 0; i < 3; ++i) p[i] += (c[i] - p[i]) * a;
    }
};

// Coverage of a rounded rectangle at a pixel centre, with a one-pixel soft edge.
float rounded_cover(float px, float py, float x0, float y0, float x1, float y1, float r) {
    // Clamping finds the nearest point of the rectangle shrunk by r, and the distance to it minus
    // r is negative inside and positive outside. On the edge d is 0 and coverage 0.5; half a pixel
    // further out it is 0. The radius must not exceed half of the shorter side, or std::clamp gets
    // its limits reversed.
    const float cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
    const float d = std::hypot(px - cx, py - cy) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

void fill_rounded(Canvas& cv, float x0, float y0, float x1, float y1, float r,
                  const eng::Color& c) {
    // The loops reach slightly past the rectangle so that the soft edge is painted too, and are
    // cut to the canvas.
    for (int y = std::max(0, int(y0) - 1); y < std::min(cv.h, int(y1) + 2); ++y)
        for (int x = std::max(0, int(x0) - 1); x < std::min(cv.w, int(x1) + 2); ++x)
            cv.blend(x, y, c, rounded_cover(float(x) + 0.5f, float(y) + 0.5f, x0, y0, x1, y1, r));
}

struct Font {
    // stb_truetype keeps a pointer to the font bytes, so `data` must outlive `info` and must not
    // be reallocated or replaced after stbtt_InitFont.
    stbtt_fontinfo info{};
    std::vector<unsigned char> data;
};

float run_width(const Font& f, const std::string& s, float scale) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int adv = 0, lsb = 0;
        // Each byte is taken as one code point, here and in text(), so a multi-byte UTF-8
        // character would come out as several wrong glyphs.
        stbtt_GetCodepointHMetrics(&f.info, (unsigned char)s[i], &adv, &lsb);
        w += float(adv) * scale;
        if (i + 1 < s.size())
            w += float(stbtt_GetCodepointKernAdvance(&f.info, (unsigned char)s[i],
                                                     (unsigned char)s[i + 1])) *
                 scale;
    }
    return w;
}

// One line of text centred on (cx, baseline), shrunk to fit `max_w`.
void text(Canvas& cv, const Font& f, const std::string& s, float cx, float mid_y, float px,
          float max_w, const eng::Color& c) {
    float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    float w = run_width(f, s, scale);
    // Advances and kerning grow in proportion to the scale, so the width need not be measured
    // again: a run of 500 with max_w 400 gets 0.8 of the scale and is 400 wide.
    if (w > max_w && w > 0) {
        scale *= max_w / w;
        w = max_w;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    // The descent is negative in font units. With ascent 800, descent -200 and scale 0.05 the
    // baseline lies 15 below mid_y, so the line reaches 25 above and 25 below it.
    const float baseline = mid_y + float(ascent + descent) * scale * 0.5f;
    float pen = cx - w * 0.5f;
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < s.size(); ++i) {
        const int cp = (unsigned char)s[i];
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The glyph is rasterised with the pen's fraction and placed at its whole part: a pen at
        // 10.3 draws with shift 0.3 at pixel 10. This keeps the spacing even without rounding each
        // letter.
        const float shift = pen - std::floor(pen);
        stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cp, scale, scale, shift, 0, &x0, &y0, &x1,
                                            &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box; it draws nothing but still moves the pen below.
        if (gw > 0 && gh > 0) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeCodepointBitmapSubpixel(&f.info, glyph.data(), gw, gh, gw, scale, scale,
                                              shift, 0, cp);
            const int ox = int(std::floor(pen)) + x0, oy = int(std::lround(baseline)) + y0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x)
                    cv.blend(ox + x, oy + y, c,
                             float(glyph[size_t(y) * size_t(gw) + size_t(x)]) / 255.0f);
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
        // Must advance exactly as run_width measures, or the line would no longer be centred.
        pen += float(adv) * scale;
        if (i + 1 < s.size())
            pen +=
                float(stbtt_GetCodepointKernAdvance(&f.info, cp, (unsigned char)s[i + 1])) * scale;
    }
}

bool load_font(Font& f, std::string* error) {
    const std::string path = eng::Application::content_dir() + "/fonts/DejaVuSans.ttf";
    std::ifstream in(path, std::ios::binary);
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves `data` empty, which is caught before the library reads a
    // header from it.
    if (f.data.empty() || !stbtt_InitFont(&f.info, f.data.data(), 0)) {
        if (error) *error = path + ": not a readable font";
        return false;
    }
    return true;
}

}  // namespace promo_card_detail

namespace pcd = promo_card_detail;

bool DrawPromoCard(const PromoCardText& card, int width, int height, eng::Bitmap& out,
                   std::string* error) {
    pcd::Font font;
    // `out` is written only after all drawing is done, so both failure returns leave the caller's
    // bitmap as it was.
    if (width <= 0 || height <= 0) {
        if (error) *error = "a promotion card needs a size";
        return false;
    }
    if (!pcd::load_font(font, error)) return false;
    pcd::Canvas cv{width, height, std::vector<float>(size_t(width) * size_t(height) * 3)};
    const float W = float(width), H = float(height), u = std::min(W, H);
    // Background: the two colours top to bottom, with a lighter diagonal band for depth.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float t = (float(y) + 0.5f) / H;
            float* p = &cv.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            for (int i = 0; i < 3; ++i) p[i] = card.top[i] + (card.bottom[i] - card.top[i]) * t;
            // The band is centred at 62% of the width at mid-height and leans left going down. At
            // width 1000 the lift there is 0.07 at x = 620 and fades to nothing at 440 and 800.
            const float band = std::fabs((float(x) - W * 0.62f) + (float(y) - H * 0.5f) * 0.8f);
            const float lift = std::clamp(1.0f - band / (W * 0.18f), 0.0f, 1.0f) * 0.07f;
            for (int i = 0; i < 3; ++i) p[i] = std::min(1.0f, p[i] + lift);
        }
    // A frame in the accent colour.
    const float edge = std::max(2.0f, u * 0.02f);
    // The copy must be taken before the accent fill, which covers the whole interior and not just
    // a ring.
    pcd::Canvas frame = cv;
    pcd::fill_rounded(cv, edge, edge, W - edge, H - edge, u * 0.05f, card.accent);
    // The inside keeps the background: copy it back over the frame's fill.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ring left over is one `edge` thick: on a 1000 by 560 card it lies between 11.2
            // and 22.4 pixels from the border.
            const float in = pcd::rounded_cover(float(x) + 0.5f, float(y) + 0.5f, edge * 2,
                                                edge * 2, W - edge * 2, H - edge * 2, u * 0.04f);
            const size_t k = (size_t(y) * size_t(width) + size_t(x)) * 3;
            for (int i = 0; i < 3; ++i)
                cv.rgb[k + size_t(i)] += (frame.rgb[k + size_t(i)] - cv.rgb[k + size_t(i)]) * in;
        }
    // Of the shipped sizes, 256 by 256 counts as tall (256 > 204.8), while 1000 by 560 does not
    // (560 < 800).
    const bool tall = H > W * 0.8f;  // square tiles stack tighter
    const float max_w = W - edge * 8;
    const eng::Color shadow{0, 0, 0, 0.55f}, white{1, 1, 1, 1}, soft{0.9f, 0.92f, 0.95f, 1};
    const float title_px = tall ? H * 0.16f : H * 0.2f;
    const float title_y = tall ? H * 0.25f : H * 0.28f;
    // The shadow goes first so that the title covers it; both use the same size and max_w, so they
    // shrink alike.
    pcd::text(cv, font, card.title, W * 0.5f + u * 0.008f, title_y + u * 0.008f, title_px, max_w,
              shadow);
    pcd::text(cv, font, card.title, W * 0.5f, title_y, title_px, max_w, white);
    pcd::text(cv, font, card.line, W * 0.5f, tall ? H * 0.48f : H * 0.5f,
              tall ? H * 0.085f : H * 0.085f, max_w, soft);
    // The button: a rounded bar in the accent colour with dark text.
    const float bw = tall ? W * 0.7f : W * 0.34f, bh = tall ? H * 0.18f : H * 0.17f;
    const float by = tall ? H * 0.72f : H * 0.74f;
    pcd::fill_rounded(cv, W * 0.5f - bw * 0.5f + u * 0.01f, by - bh * 0.5f + u * 0.012f,
                      W * 0.5f + bw * 0.5f + u * 0.01f, by + bh * 0.5f + u * 0.012f, bh * 0.3f,
                      shadow);
    pcd::fill_rounded(cv, W * 0.5f - bw * 0.5f, by - bh * 0.5f, W * 0.5f + bw * 0.5f,
                      by + bh * 0.5f, bh * 0.3f, card.accent);
    // The label is half the bar's height and shrinks if needed to 85% of its width, so it stays
    // inside the rounded ends.
    pcd::text(cv, font, card.button, W * 0.5f, by, bh * 0.5f, bw * 0.85f, {0.08f, 0.08f, 0.1f, 1});

    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        for (size_t k = 0; k < 3; ++k)
            out.pixels[i * 4 + k] =
                uint8_t(std::lround(std::clamp(cv.rgb[i * 3 + k], 0.0f, 1.0f) * 255.0f));
        // The card is fully opaque; the alpha of the colours was already used up in blending.
        out.pixels[i * 4 + 3] = 255;
    }
    return true;
}

const std::vector<ShippedPromoCard>& ShippedPromoCards() {
    // Built once, on the first call, so the returned reference stays valid afterwards. The more_1
    // tile repeats the title and colours of the menu card, and more_2 those of the exit card;
    // change them in pairs to keep them matching.
    static const std::vector<ShippedPromoCard> cards = {
        {"menu_promo.png",
         1000,
         560,
         {"CONVOY STRIKE",
          "Lead the convoy through enemy lines",
          "PLAY FREE",
          {0.55f, 0.2f, 0.1f, 1},
          {0.12f, 0.05f, 0.04f, 1},
          {1.0f, 0.72f, 0.15f, 1}}},
        {"exit_promo.png",
         1040,
         448,
         {"HARBOUR SIEGE",
          "Take the docks back, one pier at a time",
          "INSTALL",
          {0.1f, 0.32f, 0.5f, 1},
          {0.03f, 0.08f, 0.16f, 1},
          {0.35f, 0.85f, 1.0f, 1}}},
        {"more_1.png",
         256,
         256,
         {"CONVOY STRIKE",
          "Free action game",
          "PLAY",
          {0.55f, 0.2f, 0.1f, 1},
          {0.12f, 0.05f, 0.04f, 1},
          {1.0f, 0.72f, 0.15f, 1}}},
        {"more_2.png",
         256,
         256,
         {"HARBOUR SIEGE",
          "Free action game",
          "PLAY",
          {0.1f, 0.32f, 0.5f, 1},
          {0.03f, 0.08f, 0.16f, 1},
          {0.35f, 0.85f, 1.0f, 1}}},
    };
    return cards;
}

}  // namespace game
