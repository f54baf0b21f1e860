#pragma once
// The game's colours, in one place: what the screens are drawn in and what the models are
// painted with. A colour that two screens share is one entry here.
#include "engine/core/math.h"

namespace game::palette {

// ---- screens ----
inline const eng::Color kButtonColor{0.15f, 0.15f, 0.18f, 0.75f};
inline const eng::Color kActionColor{0.85f, 0.55f, 0.15f, 1};
// Under every label, so light type reads over bright scenery.
inline const eng::Color kTextShadow{0, 0, 0, 0.6f};
inline const eng::Color kGold{1.0f, 0.82f, 0.2f, 1};        // titles, prices, rewards
inline const eng::Color kStarGold{1, 0.8f, 0.15f, 1};       // the result screens' stars
inline const eng::Color kTitleGold{0.95f, 0.75f, 0.2f, 1};  // card titles
inline const eng::Color kGreen{0.2f, 0.6f, 0.32f, 1};       // a claimable reward
inline const eng::Color kOpen{0.2f, 0.5f, 0.3f, 1};         // an open level
inline const eng::Color kLocked{0.28f, 0.29f, 0.32f, 1};    // a locked level or item
inline const eng::Color kMenuBackdrop{0.06f, 0.08f, 0.1f, 0.7f};
inline const eng::Color kMenuPanel{0.1f, 0.12f, 0.15f, 0.9f};
inline const eng::Color kResultFrame{0.1f, 0.12f, 0.16f, 0.97f};
inline const eng::Color kResultPanel{0.14f, 0.17f, 0.22f, 0.95f};
// Opaque: the menu must not show through a reward page.
inline const eng::Color kRewardPanel{0.1f, 0.12f, 0.16f, 1};
inline const eng::Color kDim{0.02f, 0.03f, 0.05f, 0.82f};  // behind a service card
// Opaque: what is behind a card (a loading bar, a menu label) must not show through it.
inline const eng::Color kCard{0.12f, 0.14f, 0.17f, 1};

// ---- models ----
inline const eng::Color kTruckPaint = eng::rgba(112, 104, 62);
inline const eng::Color kTruckDark = eng::rgba(60, 58, 40);
inline const eng::Color kTyre = eng::rgba(28, 28, 30);
inline const eng::Color kHub = eng::rgba(150, 150, 140);
inline const eng::Color kGunMetal = eng::rgba(45, 47, 50);
inline const eng::Color kGlass = eng::rgba(40, 60, 75);
inline const eng::Color kTankPaint = eng::rgba(78, 92, 64);
inline const eng::Color kTankDark = eng::rgba(52, 62, 44);
inline const eng::Color kTrack = eng::rgba(38, 38, 36);

}  // namespace game::palette
