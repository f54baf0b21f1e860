#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/draw_hook.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace game {

// What a fight shows on the HUD: hit markers on the crosshair (a head shot larger and red), an
// arrow on a ring around the crosshair towards whoever hurt the player, the blood overlay, health
// bars over hurt soldiers, a feed line per kill (shared with the sound captions), and below a third
// of health a heartbeat with a pulsing dark-red vignette. The game reports events; everything is
// placed and faded only when a frame is drawn, so headless runs pay nothing for it.
class CombatFeedback : public eng::DrawHook {
public:
    static inline eng::Registered<CombatFeedback> myScript;

    // The player's shot struck a soldier (killed: it was its last hit).
    static void ReportHit(bool head_shot, bool killed);
    // The player lost health to a shot or blast from `from`.
    static void ReportDamage(const eng::Vec3& from, float amount);

    float LowHealth = 30;  // below this the heartbeat and vignette start
    float HitMarkerTime = 0.25f;
    float DamageArrowTime = 1.6f;
    float KillFeedTime = 4.0f;
    int KillFeedLines = 4;

    void awake() override;
    void before_draw(float scene_time) override;

    // Read by tests and the HUD.
    struct Hit {
        float time;
        bool head, kill;
    };
    struct Damage {
        float time;
        eng::Vec3 from;
        float amount;
    };
    struct Kill {
        float time;
        std::string text;
    };
    const std::deque<Kill>& kill_feed() const { return kills_; }
    // The recent hits on the player, newest last: what the damage arrows point at.
    const std::vector<Damage>& recent_damage() const { return damage_; }
    eng::Image* hit_marker_part(int i) const { return marker_[i].get(); }
    eng::Image* blood() const { return blood_.get(); }
    eng::Image* vignette() const { return vignette_.get(); }
    eng::Image* damage_arrow(int i) const { return arrows_[size_t(i)].get(); }
    eng::Text* feed_line(int i) const { return feed_lines_[size_t(i)].get(); }
    int heartbeats() const { return beats_; }
    int health_bars_shown() const { return bars_shown_; }

private:
    void build();
    std::vector<Hit> hits_;
    std::vector<Damage> damage_;
    std::deque<Kill> kills_;
    int kill_count_ = 0;
    eng::Ref<eng::Image> marker_[4];
    eng::Ref<eng::Image> blood_, vignette_;
    std::vector<eng::Ref<eng::Image>> arrows_;
    std::vector<eng::Ref<eng::Text>> feed_lines_;
    struct Bar {
        eng::Ref<eng::Image> back, fill;
    };
    std::vector<Bar> bars_;
    int bars_shown_ = 0;
    float next_beat_ = 0;
    int beats_ = 0;
    float last_damage_time_ = -1e6f;
};

}  // namespace game
