#include "game/hud/Captions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/ui/ColourVision.h"

namespace game {

namespace {

// The sounds worth a caption, by clip name. A clip not named here (footsteps, the player's
// reload, menu clicks) tells nothing a player needs to see.
struct CaptionKind {
    const char* clip;
    const char* text;
    bool directional;
};
constexpr CaptionKind kCaptionKinds[] = {
    {"gunshot", "Gunfire", true},
    {"explosion", "Explosion", true},
    {"grenade_land", "Grenade landing", true},
    {"aircraft", "Aircraft approaching", true},
    {"vehicle_fire", "Vehicle firing", true},
    {"heartbeat", "Low health", false},
};

}  // namespace

const char* Captions::DirectionOf(const eng::Vec3& at, const eng::Vec3& eye,
                                  const eng::Vec3& forward) {
    eng::Vec2 f{forward.x, forward.z};
    eng::Vec2 to{at.x - eye.x, at.z - eye.z};
    if (glm::length(f) < 1e-4f || glm::length(to) < 1e-4f) return "here";
    f = glm::normalize(f);
    to = glm::normalize(to);
    const float ahead = glm::dot(f, to);
    const float right = f.y * to.x - f.x * to.y;  // +x is right of +z, seen from above
    if (ahead > 0.82f) return "ahead";            // within about 35 degrees
    if (ahead < -0.82f) return "behind";
    return right > 0 ? "right" : "left";
}

std::string Captions::CaptionFor(const std::string& clip, const eng::Vec3& at, const eng::Vec3& eye,
                                 const eng::Vec3& forward, const eng::Vec3* player) const {
    const CaptionKind* kind = nullptr;
    for (const CaptionKind& k : kCaptionKinds)
        if (clip == k.clip) kind = &k;
    if (!kind) return "";
    std::string text = kind->text;
    if (clip == "gunshot" && player && glm::distance(at, *player) < OwnGunRadius) return "";
    if (clip == "explosion" && glm::distance(at, eye) < NearRadius) text += " nearby";
    if (kind->directional) text += std::string(", ") + DirectionOf(at, eye, forward);
    return "[" + text + "]";
}

void Captions::awake() {
    myScript = this;
}

void Captions::Add(const std::string& text, float now) {
    // A line already up is not repeated; once it has stood `RepeatTime` it comes back to the
    // top, newest again.
    for (auto it = lines_.begin(); it != lines_.end(); ++it)
        if (it->text == text) {
            if (now - it->time < RepeatTime) return;
            lines_.erase(it);
            break;
        }
    lines_.push_back({now, text});
    while (int(lines_.size()) > Lines) lines_.pop_front();
}

void Captions::late_update() {
    // Off (the default) costs nothing; what sounded before they were on is not news.
    if (!Accessibility::Captions()) {
        primed_ = false;
        lines_.clear();
        return;
    }
    const float now = eng::Time::time();
    const auto started = eng::Audio::voices_after(last_voice_);
    if (!started.empty()) last_voice_ = started.back().id;
    if (!primed_) {
        primed_ = true;
        return;
    }
    eng::Camera* cam = eng::Camera::main();
    if (cam) {
        const eng::Vec3 eye = cam->transform().position();
        const eng::Vec3 forward = cam->transform().forward();
        eng::GameObject* player = eng::find_with_tag("Player");
        eng::Vec3 player_at = player ? player->transform().position() : eye;
        for (const auto& v : started) {
            const std::string text = CaptionFor(v.clip, v.spatial ? v.position : eye, eye, forward,
                                                player ? &player_at : nullptr);
            if (!text.empty()) Add(text, now);
        }
    }
    std::erase_if(lines_, [&](const Line& l) { return now - l.time >= ShowTime; });
}

float Captions::Opacity(const Line& l, float now) const {
    return std::clamp((ShowTime - (now - l.time)) / 0.5f, 0.0f, 1.0f);
}

}  // namespace game
