#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/net/bitmap.h"

namespace game {

// What a promotion card says and its colours: a title, one line under it and a button.
struct PromoCardText {
    std::string title;
    std::string line;
    std::string button;
    eng::Color top{0.1f, 0.2f, 0.3f, 1};      // background at the top
    eng::Color bottom{0.0f, 0.05f, 0.1f, 1};  // and at the bottom
    eng::Color accent{1.0f, 0.7f, 0.1f, 1};   // the button and the frame
};

// Paints a promotion card the player can read at a glance into `out` (RGBA, rows from the
// top). False, with the reason in `error`, when the font cannot be read.
bool DrawPromoCard(const PromoCardText& card, int width, int height, eng::Bitmap& out,
                   std::string* error);

// The stand-in promotions that ship with the game: the pictures the shipped promotion
// documents point to, by file name under content/config/images, and what each one says.
struct ShippedPromoCard {
    const char* file;
    int width;
    int height;
    PromoCardText card;
};
const std::vector<ShippedPromoCard>& ShippedPromoCards();

}  // namespace game
