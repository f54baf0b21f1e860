/*
 * Draws what a fight tells the player on the HUD, working from short lists of recent events.
 * Static report calls store an event with its time on the registered instance; awake builds the
 * images and labels once, all transparent; and each drawn frame works out colour, opacity and
 * place afresh from the age of the events. Nothing is created or destroyed after the build: an
 * event that has faded out merely leaves its element at zero opacity. Event times and the time
 * handed to the draw call must come from the same clock, or the fades go wrong.
 */
#include "game/hud/CombatFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "game/enemies/EnemyStatus.h"
#include "game/hud/Captions.h"
#include "game/level/PlayerManager.h"
#include "game/services/Services.h"
#include "game/ui/ColourVision.h"

namespace game {

namespace {

constexpr int kFeedbackArrows = 4;
constexpr int kFeedbackBars = 8;

eng::GameObject* feedback_element(eng::Scene& s, eng::Transform& parent, const char* name,
                                  eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::GameObject* o = s.create(name, &parent);
    o->layer = 5;
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
}

// These images only show something: with raycast_target off, even the full-screen ones let a touch
// or click through to the controls beneath.
eng::Image* feedback_image(eng::GameObject* o, eng::Color c, const char* sprite = "") {
    auto* img = o->add_component<eng::Image>();
    img->color = c;
    img->sprite = sprite;
    img->raycast_target = false;
    return img;
}

// Smoothstep from 1 down to 0: with a life of 4, age 0 gives 1, age 2 gives 0.5 and age 3 gives
// 0.15625. An age below zero gives 0, and so does a life of zero, which never reaches the
// division.
float feedback_fade(float age, float life) {
    if (age < 0 || age >= life) return 0;
    float k = 1 - age / life;
    return k * k * (3 - 2 * k);
}

}  // namespace

void CombatFeedback::ReportHit(bool head_shot, bool killed) {
    CombatFeedback* f = myScript.get();
    if (!f) return;
    float now = eng::Time::time();
    f->hits_.push_back({now, head_shot, killed});
    if (f->hits_.size() > 8) f->hits_.erase(f->hits_.begin());
    if (killed) {
        // Counts all reported kills, not the lines kept: with room for four, the fifth reads #5
        // and pushes #1 out.
        ++f->kill_count_;
        f->kills_.push_back({now, std::string(head_shot ? "Head shot" : "Enemy down") + "  #" +
                                      std::to_string(f->kill_count_)});
        while (int(f->kills_.size()) > f->KillFeedLines) f->kills_.pop_front();
    }
}

void CombatFeedback::ReportDamage(const eng::Vec3& from, float amount) {
    CombatFeedback* f = myScript.get();
    // The negated test refuses a NaN amount along with zero and negative ones.
    if (!f || !(amount > 0)) return;
    float now = eng::Time::time();
    f->damage_.push_back({now, from, amount});
    // At most one entry per arrow, since entry i is drawn by arrow i. A fifth hit shifts the
    // others down one arrow, which does not show because a visible arrow is placed again every
    // frame.
    if (int(f->damage_.size()) > kFeedbackArrows) f->damage_.erase(f->damage_.begin());
    f->last_damage_time_ = now;
}

void CombatFeedback::awake() {
    myScript = this;
    build();
}

void CombatFeedback::build() {
    eng::Scene& s = game_object().scene();
    if (!get_component<eng::RectTransform>())
        game_object().add_component<eng::RectTransform>()->fill_parent();
    eng::Transform& root = transform();

    // Full-screen overlays first, so the markers draw over them.
    auto* overlay = feedback_element(s, root, "BloodOverlay", {0.5f, 0.5f}, {0, 0}, {0, 0});
    overlay->get_component<eng::RectTransform>()->fill_parent();
    blood_ = feedback_image(overlay, {0.55f, 0.0f, 0.0f, 0}, "vignette");
    auto* low = feedback_element(s, root, "LowHealthVignette", {0.5f, 0.5f}, {0, 0}, {0, 0});
    low->get_component<eng::RectTransform>()->fill_parent();
    vignette_ = feedback_image(low, {0.3f, 0.0f, 0.0f, 0}, "vignette");

    // Hit marker: four short bars at 45 degrees around the crosshair.
    for (int i = 0; i < 4; ++i) {
        // Angles 45, 135, 225 and 315; each bar turns by the same angle as its offset, so its long
        // side lies along the line from the centre.
        float a = (45.0f + 90.0f * float(i)) * eng::kDeg2Rad;
        eng::Vec2 dir{std::cos(a), std::sin(a)};
        auto* part = feedback_element(s, root, "HitMarker", {0.5f, 0.5f}, dir * 22.0f, {18, 4});
        part->transform().set_local_euler_angles({0, 0, 45.0f + 90.0f * float(i)});
        marker_[i] = feedback_image(part, {1, 1, 1, 0});
    }
    for (int i = 0; i < kFeedbackArrows; ++i) {
        auto* arrow = feedback_element(s, root, "DamageArrow", {0.5f, 0.5f}, {0, 0}, {90, 60});
        arrows_.emplace_back(feedback_image(arrow, {0.9f, 0.1f, 0.05f, 0}, "chevron"));
    }
    for (int i = 0; i < kFeedbackBars; ++i) {
        auto* back = feedback_element(s, root, "EnemyBar", {0.5f, 0.5f}, {0, 0}, {70, 9});
        auto* fill = feedback_element(s, back->transform(), "Fill", {0, 0.5f}, {35, 0}, {66, 5});
        Bar b;
        b.back = feedback_image(back, {0, 0, 0, 0});
        b.fill = feedback_image(fill, {0.9f, 0.15f, 0.1f, 0});
        b.fill->type = eng::Image::Type::Filled;
        b.fill->fill_method = eng::Image::FillMethod::Horizontal;
        bars_.push_back(b);
    }
    // The number of labels is fixed here; raising KillFeedLines later would keep more kills but
    // add no label. Rows are 36 apart and 34 high, so a gap of 2 stays between them.
    for (int i = 0; i < KillFeedLines; ++i) {
        // Under the pause button and clear of the status band, low enough for the largest HUD
        // size to keep it apart from both and from the controls below.
        auto* line = feedback_element(s, root, "KillFeed", {1, 1},
                                      {-210, -135.0f - 36.0f * float(i)}, {380, 34});
        auto* t = line->add_component<eng::Text>();
        t->font_size = 24;
        t->alignment = eng::Text::Alignment::MiddleRight;
        t->shadow = {0, 0, 0, 0.8f};
        t->color = {1, 1, 1, 0};
        feed_lines_.emplace_back(t);
    }
}

void CombatFeedback::before_draw(float now) {
    // Hit marker: the latest hit, red and wider for a head shot, held a little longer for a kill.
    const Hit* hit = hits_.empty() ? nullptr : &hits_.back();
    float life = hit && hit->kill ? HitMarkerTime * 1.6f : HitMarkerTime;
    float k = hit ? feedback_fade(now - hit->time, life) : 0.0f;
    for (int i = 0; i < 4; ++i) {
        eng::Image* m = marker_[i].get();
        if (!m) continue;
        bool head = hit && hit->head;
        m->color = swatch(head ? Swatch::HeadShotMarker : Swatch::HitMarker, k);
        if (auto* rt = m->get_component<eng::RectTransform>())
            rt->size_delta = head ? eng::Vec2{26, 6} : eng::Vec2{18, 4};
    }

    // Damage arrows point from the crosshair towards each recent source, seen from above.
    eng::Camera* cam = eng::Camera::main();
    for (size_t i = 0; i < arrows_.size(); ++i) {
        eng::Image* a = arrows_[i].get();
        if (!a) continue;
        const Damage* d = i < damage_.size() ? &damage_[i] : nullptr;
        float alpha = d && cam ? feedback_fade(now - d->time, DamageArrowTime) : 0.0f;
        a->color = swatch(Swatch::DamageArrow, alpha * 0.9f);
        if (alpha <= 0) continue;
        // Taken into the camera's space every frame, so a fading arrow swings round as the player
        // turns. The height, to.y, plays no part.
        eng::Vec3 to =
            cam->transform().inverse_transform_direction(d->from - cam->transform().position());
        // A source straight to the right gives atan2(1, 0), 90 degrees: the arrow sits at (190, 0)
        // and is turned by -90.
        float angle = std::atan2(to.x, to.z);  // 0 ahead, positive to the right
        eng::Vec2 dir{std::sin(angle), std::cos(angle)};
        if (auto* rt = a->get_component<eng::RectTransform>()) {
            rt->set_anchored_position(dir * 190.0f);
            a->transform().set_local_euler_angles({0, 0, -angle * eng::kRad2Deg});
        }
    }

    // Blood overlay on each hit; below a third of health a dark vignette pulses with the heart.
    float health = PlayerManager::myScript ? PlayerManager::myScript->PlayerHealth : 100.0f;
    if (eng::Image* b = blood_.get()) {
        // Stronger for a heavier hit, never hiding the view.
        float peak =
            damage_.empty() ? 0.0f : std::clamp(0.25f + 0.03f * damage_.back().amount, 0.25f, 0.6f);
        // A hit of 5 peaks at 0.25 + 0.15 = 0.4, and from about 11.7 upwards the cap of 0.6 holds.
        // The exponential leaves 37% of the peak after half a second.
        b->color.a = peak * std::exp(-std::max(0.0f, now - last_damage_time_) / 0.5f);
    }
    if (eng::Image* v = vignette_.get()) {
        if (health > 0 && health < LowHealth) {
            // From 1 beat per second just under LowHealth up to nearly 1.8 close to death; 15 of
            // 30 gives 1.4.
            float rate = 1.0f + 0.8f * (1 - health / LowHealth);  // beats per second
            if (now >= next_beat_) {
                next_beat_ = now + 1.0f / rate;
                ++beats_;
                if (cam) services::PlayEffect("heartbeat", cam->transform().position(), 0.7f);
            }
            // 0 at a beat and 1 when the next is due. Health lost between beats raises the rate
            // and can push the product past 1, hence the clamp. At 15 of 30 the opacity jumps to
            // 0.725 on the beat and sinks towards 0.475.
            float phase = 1 - std::clamp((next_beat_ - now) * rate, 0.0f, 1.0f);
            float pulse = std::exp(-phase * 6.0f);
            v->color.a = 0.35f + 0.25f * (1 - health / LowHealth) + 0.25f * pulse;
        } else {
            v->color.a = 0;
            // Kept at the present, so the first frame of low health beats at once.
            next_beat_ = now;
        }
    }

    // Health bars over hurt soldiers still standing, nearest first.
    bars_shown_ = 0;
    if (cam) {
        struct Shown {
            float dist;
            eng::Vec2 at;
            float share;
        };
        std::vector<Shown> shown;
        eng::Vec3 eye = cam->transform().position();
        for (EnemyStatus* e : eng::find_objects_of_type<EnemyStatus>()) {
            const float share = e->HealthFraction();
            if (!e->Alive() || share >= 1) continue;
            eng::Vec3 head = e->transform().position() + eng::Vec3{0, 2.05f, 0};
            float dist = glm::distance(head, eye);
            if (dist > 80) continue;
            // A point behind the camera can still project onto the screen, so the flag decides.
            bool front = false;
            eng::Vec2 sp = cam->world_to_screen_point(head, &front);
            if (!front) continue;
            shown.push_back({dist, sp, share});
        }
        // Bars are handed out in this order, so with more than eight candidates the farthest go
        // without.
        std::sort(shown.begin(), shown.end(),
                  [](const Shown& a, const Shown& b) { return a.dist < b.dist; });
        eng::Canvas* canvas = get_component_in_parent<eng::Canvas>();
        for (size_t i = 0; i < bars_.size(); ++i) {
            Bar& b = bars_[i];
            if (!b.back || !b.fill) continue;
            bool on = i < shown.size() && canvas;
            b.back->color = swatch(Swatch::HealthBack, on ? 0.6f : 0.0f);
            b.fill->color = swatch(Swatch::EnemyHealth, on ? 1.0f : 0.0f);
            if (!on) continue;
            // Screen pixels to the canvas's units around its centre.
            float scale = canvas->scale_factor();
            // On a 1920 by 1080 screen at scale 2, the pixel (1200, 800) becomes (120, 130) from
            // the centre.
            eng::Vec2 centre{float(eng::Screen::width()) * 0.5f,
                             float(eng::Screen::height()) * 0.5f};
            b.back->get_component<eng::RectTransform>()->set_anchored_position(
                (shown[i].at - centre) / std::max(scale, 1e-3f));
            b.fill->set_fill_amount(shown[i].share);
            ++bars_shown_;
        }
    }

    // The feed, newest at the top: kills, and the captions of sounds when they are on.
    struct FeedLine {
        float time;
        const std::string* text;
        eng::Color color;
    };
    std::vector<FeedLine> feed;
    // Each list newest first, so lines of the same moment keep that order.
    for (auto it = kills_.rbegin(); it != kills_.rend(); ++it)
        if (const Kill& kill = *it; now - kill.time < KillFeedTime)
            feed.push_back({kill.time,
                            &kill.text,
                            {1, 0.92f, 0.75f,
                             std::min(1.0f, feedback_fade(now - kill.time, KillFeedTime) * 2)}});
    if (const Captions* c = Captions::myScript.get())
        for (auto it = c->lines().rbegin(); it != c->lines().rend(); ++it)
            feed.push_back({it->time, &it->text, {0.85f, 0.93f, 1, c->Opacity(*it, now)}});
    std::stable_sort(feed.begin(), feed.end(),
                     [](const FeedLine& a, const FeedLine& b) { return a.time > b.time; });
    for (size_t i = 0; i < feed_lines_.size(); ++i) {
        eng::Text* t = feed_lines_[i].get();
        if (!t) continue;
        if (i >= feed.size()) {
            t->color.a = 0;
            continue;
        }
        t->text = *feed[i].text;
        t->color = feed[i].color;
    }
}

}  // namespace game
