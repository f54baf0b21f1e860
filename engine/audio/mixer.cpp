/*
 * Holds the sounding voices and either mixes them into an output buffer or just moves their play
 * heads. start hands out an id and the other calls look it up, so an id whose voice has gone is
 * ignored or reads as zero or false. advance and mix both move heads through step and drop ended
 * voices, so driving one mixer with both would play it too fast. Public methods lock the mutex
 * themselves; find and gains_of expect it to be held already, and calling a public method under
 * the lock would lock it twice.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// NaN passes through std::clamp unchanged, so it is turned into normal speed first.
float clamp_pitch(float p) {
    if (!(p == p)) return 1.0f;
    return std::clamp(p, -3.0f, 3.0f);
}
}  // namespace

Mixer::VoiceId Mixer::start(ClipPtr clip, float volume, float pitch, bool loop) {
    // 0 stands for no voice. Empty clips are refused because mix indexes frame n - 1 and step
    // takes a remainder by the length.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice v;
    v.id = next_++;
    // When the counter wraps, 0 is skipped so that it keeps meaning no voice.
    if (next_ == 0) next_ = 1;
    v.clip = std::move(clip);
    // The argument order matters: with 0 first, a NaN volume compares false and comes out as 0.
    v.volume = std::max(0.0f, volume);
    v.pitch = clamp_pitch(pitch);
    v.loop = loop;
    if (v.pitch < 0) v.head = double(v.clip->frames());  // negative pitch plays backwards
    // Counted by name and not reduced when the voice ends.
    started_[v.clip->name()] += 1;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
Mixer::Voice* Mixer::find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
        voices_.end());
}
void Mixer::set_paused(VoiceId id, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->paused = paused;
}
void Mixer::set_params(VoiceId id, float volume, float pitch, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) {
        v->volume = std::max(0.0f, volume);
        v->pitch = clamp_pitch(pitch);
        v->loop = loop;
    }
}
void Mixer::set_position(VoiceId id, const Vec3& p) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->position = p;
}
void Mixer::set_spatial(VoiceId id, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->spatial = on;
}
void Mixer::set_listener(const Vec3& position, const Vec3& right) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = position;
    const float len = glm::length(right);
    // gains_of needs a unit vector for its dot product; a zero or non-finite one falls back to +x.
    listener_right_ = len > 1e-6f && std::isfinite(len) ? right / len : Vec3{1, 0, 0};
}
Mixer::Rolloff Mixer::rolloff() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rolloff_;
}
void Mixer::set_rolloff(Rolloff r) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The negated comparisons catch NaN too. Afterwards near is above zero and far is at least
    // near.
    if (!(r.near > 0)) r.near = 0.01f;
    if (!(r.far > r.near)) r.far = r.near;
    rolloff_ = r;
}

// Beyond near, loudness falls as near/distance: with near 4, a voice 8 away gets 0.5. Straight to
// the right, that reaches the right ear as 0.5 of g and the left as about 0.
Mixer::Gains Mixer::gains_of(const Voice& v) const {
    const float g = v.volume * master_;
    if (!v.spatial) return {g, g};
    const Vec3 d = v.position - listener_;
    const float dist = glm::length(d);
    // A broken position is silent, so NaN never gets into the output buffer from here.
    if (!std::isfinite(dist) || dist > rolloff_.far) return {0, 0};
    const float fall = dist <= rolloff_.near ? 1.0f : rolloff_.near / dist;
    // Equal-power pan from how far the voice lies to the listener's right; centred voices
    // keep their full volume in both ears.
    const float side =
        dist > 1e-4f ? std::clamp(glm::dot(d / dist, listener_right_), -1.0f, 1.0f) : 0.0f;
    // Maps side from -1..1 to a quarter circle. In the centre, cosine and sine are both 0.7071,
    // which the factor of root two brings back to 1; the cap holds the nearer ear at 1.
    const float angle = (side + 1.0f) * 0.25f * 3.14159265f;
    const float l = std::min(1.0f, 1.41421356f * std::cos(angle));
    const float r = std::min(1.0f, 1.41421356f * std::sin(angle));
    return {g * fall * std::max(0.0f, l), g * fall * std::max(0.0f, r)};
}

Mixer::Gains Mixer::gains(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(id);
    return v ? gains_of(*v) : Gains{};
}

std::vector<Mixer::VoiceInfo> Mixer::voices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (auto& v : voices_)
        out.push_back({v.id, v.clip->name(), v.spatial, v.position, gains_of(v)});
    return out;
}
bool Mixer::exists(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return find(id) != nullptr;
}
bool Mixer::playing(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(id);
    return v && !v->paused;
}
float Mixer::play_head(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(id);
    return v ? float(v->head / double(v->clip->sample_rate())) : 0.0f;
}
int Mixer::started_count(const std::string& clip_name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = started_.find(clip_name);
    return it == started_.end() ? 0 : it->second;
}

int Mixer::voice_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(voices_.size());
}
float Mixer::master_volume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return master_;
}
void Mixer::set_master_volume(float v) {
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = (v == v) ? clamp01(v) : 1.0f;
}

// Pitch scales the distance and its sign sets the direction, so a one-pass voice ends on leaving
// the clip at either end. A loop wraps: in 100 frames, 101 becomes 1 and -2 becomes 98.
bool Mixer::step(Voice& v, double frames) {
    double len = double(v.clip->frames());
    v.head += frames * double(v.pitch);
    if (v.head >= 0 && v.head < len) return true;
    if (!v.loop) return false;
    v.head = std::fmod(v.head, len);
    if (v.head < 0) v.head += len;
    return true;
}

void Mixer::advance(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (seconds <= 0) return;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [seconds](Voice& v) {
                                     if (v.paused) return false;
                                     // Seconds become frames at the clip's own rate, since heads
                                     // count clip frames.
                                     return !step(v, seconds * double(v.clip->sample_rate()));
                                 }),
                  voices_.end());
}

void Mixer::mix(float* out, int frames, int channels, int rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (frames <= 0 || channels <= 0 || rate <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = *it;
        if (v.paused) {
            ++it;
            continue;
        }
        const AudioClip& c = *v.clip;
        const auto& s = c.samples();
        const int cc = c.channels();
        const size_t n = c.frames();
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves 0.5 each time.
        const double ratio = double(c.sample_rate()) / double(rate);
        // Taken once for the whole block; the lock is held throughout, so changes are heard from
        // the next block on.
        const Gains gain = gains_of(v);
        bool alive = true;
        for (int f = 0; f < frames && alive; ++f) {
            size_t i0 = size_t(v.head);
            // A backwards voice starts with its head at n, one past the last frame.
            if (i0 >= n) i0 = n - 1;
            // The second point for interpolation: a loop blends its end into its first frame,
            // while a one-pass voice repeats its last one instead of reading past the end.
            size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
            float t = float(v.head - std::floor(v.head));
            for (int ch = 0; ch < channels; ++ch) {
                // Mono feeds every output channel. Otherwise outputs beyond the clip's channels
                // repeat its last one, and surplus clip channels go unheard.
                int src = cc == 1 ? 0 : std::min(ch, cc - 1);
                float a = s[i0 * size_t(cc) + size_t(src)], b = s[i1 * size_t(cc) + size_t(src)];
                // Stereo output takes each ear's gain; other layouts hear the mean of both.
                const float g = channels == 2 ? (ch == 0 ? gain.left : gain.right)
                                              : 0.5f * (gain.left + gain.right);
                out[f * channels + ch] += (a + (b - a) * t) * g;
            }
            alive = step(v, ratio);
        }
        it = alive ? it + 1 : voices_.erase(it);
    }
    // Clamped only after all voices are summed, so loud ones can still cancel each other out.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
