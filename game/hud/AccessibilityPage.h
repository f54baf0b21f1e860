#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

// The page of the three readability settings: the colour-vision palette, the HUD and text size
// and sound captions. Each button steps its setting and stores it at once. The button that
// opens it goes at `pos` from `anchor` in `button_parent`; the page is built hidden over
// `page_parent` (the settings page or the pause page), after the button so it covers it, and
// closes with it.
eng::GameObject* build_accessibility(eng::Scene& s, eng::Transform* button_parent, eng::Vec2 anchor,
                                     eng::Vec2 pos, eng::Vec2 size, int font_size,
                                     eng::Transform* page_parent);

}  // namespace game
