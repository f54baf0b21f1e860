/*
 * Connects sound sources and the static Audio calls to one mixer per engine, and that mixer to an
 * output backend. Starting a sound yields a voice id, with 0 for no voice; a source keeps the ids
 * of its voices and passes on its volume, pitch and position to them in late_update. In the
 * EndFrame phase the system places the listener at the main camera and then runs the backend's
 * frame. Clips are found by name and cached, and failed lookups are remembered too.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/audio/audio_system.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"

namespace eng {

// ---------------------------------------------------------------- null backend

void NullAudioBackend::frame(Mixer& mixer, float dt) {
    // Voice ids only grow, so the voices past the last one seen started in this frame.
    for (const auto& v : mixer.voices()) {
        if (v.id <= last_seen_) continue;
        // Bounds the record: at 4096 entries the oldest 1024 go in one block, leaving 3072, so the
        // cost of shifting the rest is paid once per 1024 new voices.
        if (heard_.size() >= 4096) heard_.erase(heard_.begin(), heard_.begin() + 1024);
        heard_.push_back({v.clip, v.spatial, v.position, v.gains.left, v.gains.right});
        last_seen_ = v.id;
    }
    // No device pulls samples here, so the voices move on by the frame's dt. This comes after the
    // recording, which thus sees them as they were before the step.
    mixer.advance(dt);
}

namespace {
// Accepts relative names with '/' between parts, so that the path built from one stays below
// sound_dir: "ui/click" passes, "../x" and "a//b" do not.
bool safe_clip_name(const std::string& n) {
    if (n.empty() || n.front() == '/' || n.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // With <= a trailing slash is caught: for "a/" the last round starts at 2, the size, and finds
    // an empty part.
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        std::string part = n.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

std::unique_ptr<AudioBackend> make_null_audio_backend() {
    return std::make_unique<NullAudioBackend>();
}

// ---------------------------------------------------------------- AudioSystem

AudioSystem::AudioSystem() : mixer_(std::make_shared<Mixer>()) {
    sound_dir = Application::content_dir() + "/sounds";
    if (!Engine::current().config().headless) backend_ = make_device_audio_backend(mixer_);
    // Covers headless runs as well as a device that could not be had, so backend_ is set from here
    // on; run() and backend_name() use it unchecked.
    if (!backend_) backend_ = make_null_audio_backend();
}

AudioSystem::~AudioSystem() {
    // Releases the backend while the mixer and the clips still exist, whatever order the members
    // are declared in.
    backend_.reset();
}

void AudioSystem::use_backend(std::unique_ptr<AudioBackend> b) {
    backend_ = b ? std::move(b) : make_null_audio_backend();
}

void AudioSystem::run(Phase p, float dt) {
    if (p != Phase::EndFrame) return;
    // Positional sound is heard from the camera that draws the scene.
    if (Camera* cam = Camera::main()) {
        // Without a main camera this is skipped and the listener stays where it was last put.
        const Transform& t = cam->transform();
        mixer_->set_listener(t.position(), t.right());
    }
    backend_->frame(*mixer_, dt);
}

void AudioSystem::add_clip(ClipPtr clip) {
    // Replaces a clip of the same name. As clip() looks here before it looks at missing_, adding a
    // clip also serves a name that was reported missing earlier.
    if (clip) clips_[clip->name()] = std::move(clip);
}

ClipPtr AudioSystem::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // A failed name is not tried again, which keeps the warning to one line and spares a disk
    // access per call; a file that turns up later goes unnoticed.
    if (missing_.count(name)) return nullptr;
    if (!safe_clip_name(name)) {
        Log::warning(str("sound '", name, "': not a clip name"));
        missing_[name] = true;
        return nullptr;
    }
    std::string error;
    auto c = AudioClip::load_wav(sound_dir + "/" + name + ".wav", &error);
    if (!c) {
        Log::warning(str("sound '", name, "' is not available: ", error));
        missing_[name] = true;
        return nullptr;
    }
    // load_wav names a clip after the bare file, "click" for "ui/click". The clip is rebuilt under
    // the requested name so that its name matches its key in clips_.
    ClipPtr shared =
        std::make_shared<AudioClip>(name, c->samples(), c->channels(), c->sample_rate());
    clips_[name] = shared;
    return shared;
}

// ---------------------------------------------------------------- facade

AudioSystem& Audio::system() {
    return Engine::current().subsystem<AudioSystem>();
}
float Audio::master_volume() {
    return system().mixer().master_volume();
}
void Audio::set_master_volume(float v) {
    system().mixer().set_master_volume(v);
}
void Audio::play_clip_at_point(const ClipPtr& clip, const Vec3& position, float volume) {
    auto& m = system().mixer();
    // Nobody keeps the id, so volume and place stay as given here until the voice ends.
    if (auto id = m.start(clip, volume, 1.0f, false)) {
        m.set_position(id, position);
        m.set_spatial(id, true);
    }
}
ClipPtr Audio::clip(const std::string& name) {
    return system().clip(name);
}
void Audio::add_clip(ClipPtr clip) {
    system().add_clip(std::move(clip));
}
int Audio::voice_count() {
    return system().mixer().voice_count();
}
int Audio::started_count(const std::string& clip_name) {
    return system().mixer().started_count(clip_name);
}
std::vector<Audio::StartedVoice> Audio::voices_after(uint32_t after) {
    std::vector<StartedVoice> out;
    // With voices 9, 5 and 8 sounding, after = 7 gives 8, 9. Passing the last id received
    // continues from there.
    for (const auto& v : system().mixer().voices())
        if (v.id > after) out.push_back({v.id, v.clip, v.spatial, v.position});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return out;
}
const char* Audio::backend_name() {
    return system().backend().name();
}

// ---------------------------------------------------------------- AudioSource

float AudioSource::effective(float scale) const {
    // Muting sets the volume to 0 but leaves the voices running, so unmuting comes back in
    // mid-clip.
    return mute ? 0.0f : volume * scale;
}

void AudioSource::play() {
    auto& m = Audio::system().mixer();
    // Only the clip's own voice is replaced; one-shots sound on. Without a clip the call ends
    // after this stop.
    if (voice_) m.stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!clip) return;
    voice_ = m.start(clip, effective(1.0f), pitch, loop);
    m.set_position(voice_, transform().position());
    m.set_spatial(voice_, spatial);
}

void AudioSource::stop() {
    // on_disable and on_destroy also come through here and may run when no engine is current;
    // there is no mixer to reach then.
    if (!Engine::has_current()) return;
    auto& m = Audio::system().mixer();
    if (voice_) m.stop(voice_);
    for (auto& s : shots_) m.stop(s.id);
    voice_ = 0;
    shots_.clear();
    paused_ = false;
}

void AudioSource::pause() {
    auto& m = Audio::system().mixer();
    // Remembered so that one-shots started during the pause begin paused as well, until unpause()
    // releases them.
    paused_ = true;
    if (voice_) m.set_paused(voice_, true);
    for (auto& s : shots_) m.set_paused(s.id, true);
}

void AudioSource::unpause() {
    auto& m = Audio::system().mixer();
    paused_ = false;
    if (voice_) m.set_paused(voice_, false);
    for (auto& s : shots_) m.set_paused(s.id, false);
}

void AudioSource::play_one_shot(const ClipPtr& c, float volume_scale) {
    if (!c || !is_active_and_enabled()) return;
    auto& m = Audio::system().mixer();
    auto id = m.start(c, effective(volume_scale), pitch, false);
    if (!id) return;
    m.set_position(id, transform().position());
    m.set_spatial(id, spatial);
    if (paused_) m.set_paused(id, true);
    // The scale is kept apart from the source's volume so that late_update can multiply again:
    // volume 0.5 and scale 0.8 give 0.4, and raising the volume to 1 gives 0.8.
    shots_.push_back({id, volume_scale, false});
}

void AudioSource::play_one_shot_at(const ClipPtr& c, const Vec3& position, float volume_scale) {
    if (!c || !is_active_and_enabled()) return;
    auto& m = Audio::system().mixer();
    auto id = m.start(c, effective(volume_scale), pitch, false);
    if (!id) return;
    m.set_position(id, position);
    m.set_spatial(id, true);
    if (paused_) m.set_paused(id, true);
    // The true marks the shot as placed, which stops late_update from moving it to the source.
    shots_.push_back({id, volume_scale, true});
}

bool AudioSource::is_playing() const {
    auto& m = Audio::system().mixer();
    if (voice_ && m.playing(voice_)) return true;
    for (auto& s : shots_)
        if (m.playing(s.id)) return true;
    return false;
}

float AudioSource::time() const {
    return voice_ ? Audio::system().mixer().play_head(voice_) : 0.0f;
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}
void AudioSource::on_disable() {
    stop();
}
void AudioSource::on_destroy() {
    stop();
}

void AudioSource::late_update() {
    auto& m = Audio::system().mixer();
    Vec3 at = transform().position();
    if (voice_) {
        if (!m.exists(voice_)) {
            // The mixer has dropped the voice, so the id is forgotten and time() goes back to 0.
            voice_ = 0;
        } else {
            m.set_params(voice_, effective(1.0f), pitch, loop);
            m.set_position(voice_, at);
            m.set_spatial(voice_, spatial);
        }
    }
    // Ended shots are removed first, so the loop below only touches voices that the mixer still
    // has.
    std::erase_if(shots_, [&m](const Shot& s) { return !m.exists(s.id); });
    for (auto& s : shots_) {
        m.set_params(s.id, effective(s.scale), pitch, false);
        // A placed shot has received volume and pitch by now but keeps its own point.
        if (s.placed) continue;
        m.set_position(s.id, at);
        m.set_spatial(s.id, spatial);
    }
}

}  // namespace eng
