// The stand-in promotion pictures are readable cards drawn by code: a title, a line and a
// button. The shipped pictures are what the card painter draws; with SP_REDRAW_PROMO_CARDS set
// in the environment this test redraws them into content/config/images first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/app/application.h"
#include "engine/net/bitmap.h"
#include "engine/render/renderer.h"
#include "game/ads/PromoCard.h"
#include "support/harness.h"

namespace {

std::string shipped_path(const char* file) {
    return eng::Application::content_dir() + "/config/images/" + file;
}

bool read_picture(const std::string& path, eng::Bitmap& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return eng::decode_bitmap(bytes.data(), bytes.size(), size_t(4096) * 4096, out, error);
}

// Share of the pixels of a horizontal band (fractions of the height) close to `c`.
double share_near(const eng::Bitmap& b, float from, float to, eng::Color c) {
    size_t hits = 0, n = 0;
    for (int y = int(float(b.height) * from); y < int(float(b.height) * to); ++y)
        for (int x = 0; x < b.width; ++x, ++n) {
            const uint8_t* p = &b.pixels[(size_t(y) * size_t(b.width) + size_t(x)) * 4];
            float d = 0;
            for (int i = 0; i < 3; ++i) d += std::fabs(float(p[i]) / 255.0f - c[i]);
            if (d < 0.15f) ++hits;
        }
    return n ? double(hits) / double(n) : 0;
}

}  // namespace

TEST(PromoCards, TheShippedPicturesAreReadableCardsWithATitleALineAndAButton) {
    eng::test::Harness h;
    const bool redraw = std::getenv("SP_REDRAW_PROMO_CARDS") != nullptr;
    for (const game::ShippedPromoCard& shipped : game::ShippedPromoCards()) {
        SCOPED_TRACE(shipped.file);
        eng::Bitmap drawn;
        std::string error;
        ASSERT_TRUE(game::DrawPromoCard(shipped.card, shipped.width, shipped.height, drawn, &error))
            << error;
        if (redraw) {
            // Every launch reads them: stored so they decode quickly.
            ASSERT_TRUE(eng::write_png(shipped_path(shipped.file), drawn.width, drawn.height,
                                       drawn.pixels, &error, true))
                << error;
        }
        // Readable: white title lettering near the top, the accent button lower down, and
        // light lettering of the line between them.
        EXPECT_GT(share_near(drawn, 0.1f, 0.4f, {1, 1, 1, 1}), 0.02);
        EXPECT_GT(share_near(drawn, 0.6f, 0.85f, shipped.card.accent), 0.05);
        EXPECT_GT(share_near(drawn, 0.4f, 0.58f, {0.9f, 0.92f, 0.95f, 1}), 0.005);

        eng::Bitmap on_disk;
        ASSERT_TRUE(read_picture(shipped_path(shipped.file), on_disk, error)) << error;
        ASSERT_EQ(on_disk.width, drawn.width);
        ASSERT_EQ(on_disk.height, drawn.height);
        double diff = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i)
            diff += std::abs(int(drawn.pixels[i]) - int(on_disk.pixels[i]));
        EXPECT_LT(diff / double(drawn.pixels.size()), 1.0)
            << "the shipped picture is not the drawn card; redraw it";
    }
}

TEST(PromoCards, ACardWithoutASizeOrFontSaysWhy) {
    eng::test::Harness h;
    eng::Bitmap out;
    std::string error;
    EXPECT_FALSE(game::DrawPromoCard({}, 0, 10, out, &error));
    EXPECT_FALSE(error.empty());
}
