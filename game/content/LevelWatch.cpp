#include "game/content/LevelWatch.h"

#include <filesystem>
#include <system_error>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/scenes.h"
#include "engine/nav/nav_agent.h"
#include "engine/ui/canvas.h"
#include "game/content/CustomLevel.h"
#include "game/level/PlayerManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/scenes/CanvasKit.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

constexpr eng::Color kWatchBad{1.0f, 0.35f, 0.3f, 1};
constexpr eng::Color kWatchGood{0.55f, 0.95f, 0.55f, 1};

// The player's camera rig, which holds the look.
FreeCameraLook* watch_player_rig(PlayerManager& pm) {
    return pm.CameraHolderP ? pm.CameraHolderP->get_component<FreeCameraLook>() : nullptr;
}

}  // namespace

LevelFileWatch::LevelFileWatch(std::string path) : LevelFileWatch(std::move(path), Timing{}) {}

LevelFileWatch::LevelFileWatch(std::string path, Timing timing)
    : path_(std::move(path)), timing_(timing) {
    // What the run opened with is the starting point: only later edits count.
    seen_ = stamp_now();
    std::string why;
    read_now(applied_, why);
}

LevelFileWatch::Stamp LevelFileWatch::stamp_now() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    Stamp s;
    auto status = fs::status(path_, ec);
    if (ec || !fs::exists(status)) return s;
    s.exists = true;
    if (!fs::is_regular_file(status)) return s;
    auto t = fs::last_write_time(path_, ec);
    if (!ec) s.mtime = int64_t(t.time_since_epoch().count());
    auto n = fs::file_size(path_, ec);
    if (!ec) s.size = n;
    return s;
}

bool LevelFileWatch::read_now(std::string& text, std::string& why) const {
    text.clear();
    why.clear();
    return eng::read_regular_file(path_, kLevelFileMaxBytes, text, why);
}

void LevelFileWatch::tick(double now) {
    if (restoring_) restore_view();
    if (notice_until_ >= 0 && now >= notice_until_ && error_.empty()) {
        notice_until_ = -1;
        if (overlay_) overlay_->set_active(false);
    }
    if (settling_) {
        if (now < settle_at_) return;
        std::string text, why;
        read_now(text, why);
        if (text == settling_text_ && why == settling_why_) {
            settling_ = false;
            seen_ = stamp_now();
            take(text, why, now);
        } else {
            // Still being written: wait for the next read to agree with this one.
            settling_text_ = std::move(text);
            settling_why_ = std::move(why);
            settle_at_ = now + timing_.settle;
        }
        return;
    }
    if (now < next_poll_) return;
    next_poll_ = now + timing_.poll;
    if (stamp_now() == seen_) return;
    settling_ = true;
    read_now(settling_text_, settling_why_);
    settle_at_ = now + timing_.settle;
}

void LevelFileWatch::take(const std::string& text, const std::string& why, double now) {
    // Saved again unchanged (or touched): nothing to do.
    if (why.empty() && text == applied_ && error_.empty()) return;
    // The run has left the file's level for the menu: the file is nobody's now.
    const CustomLevel* cur = custom_level();
    if (!cur) return;
    applied_ = text;
    ++edits_;
    const int level = cur->level;
    CustomLevelResult res;
    if (!why.empty())
        res.error = LevelFileError{path_, "(file)", why};
    else
        res = parse_custom_level(text, path_, level);
    if (!res) {
        error_ = res.error.text();
        eng::Log::warning("level file not reloaded: " + error_);
        show("Level file not reloaded; the last good level plays on:\n" + error_, true, now);
        return;
    }
    error_.clear();
    const bool playing = eng::Scenes::active_name() == cur->scene &&
                         StaticVariables::mi_CurrentLevel() == cur->level;
    set_custom_level(*res.level);
    ++reloads_;
    eng::Log::info("level file reloaded: " + path_);
    show("Level reloaded from " + path_, false, now);
    if (!playing) return;
    // Where the player is now is where they will be in the rebuilt level.
    if (auto pm = PlayerManager::myScript.ref()) {
        old_player_ = pm;
        stand_ = pm->transform().position();
        if (FreeCameraLook* rig = watch_player_rig(*pm)) {
            look_ = rig->lookAngle;
            tilt_ = rig->tiltAngle;
        }
        restoring_ = true;
    }
    eng::Scenes::load(res.level->scene);
}

void LevelFileWatch::restore_view() {
    // The old level's player is gone and the new level has placed its own at the start.
    if (old_player_) return;
    auto pm = PlayerManager::myScript.ref();
    if (!pm) return;
    FreeCameraLook* rig = watch_player_rig(*pm);
    if (!rig || !rig->Is_StartCam) return;
    restoring_ = false;
    pm->transform().set_position(stand_);
    if (auto* agent = pm->get_component<eng::NavAgent>(); agent && agent->enabled())
        agent->warp(stand_);
    rig->lookAngle = look_;
    rig->tiltAngle = tilt_;
    // A new rig starts its smoothing with a kick; a view put back must stay where it was put.
    rig->smoothX = rig->smoothY = 0;
    rig->smoothXvelocity = rig->smoothYvelocity = 0;
    const eng::Quat yaw = eng::euler(0, look_, 0);
    rig->transform().set_rotation(yaw);
    if (rig->target) rig->target->transform().set_rotation(yaw);
    if (rig->pivot) rig->pivot->transform().set_local_rotation(eng::euler(tilt_, 0, 0));
}

void LevelFileWatch::show(const std::string& line, bool bad, double now) {
    if (!overlay_) {
        eng::GameObject* c = kit::canvas(eng::Scenes::manager().active(), "LevelWatch", true);
        c->get_component<eng::Canvas>()->sort_order = 950;  // over the HUD and its pages
        // Below the objective panel, on a dark band so it reads over sky and ground alike.
        eng::GameObject* band = kit::panel(eng::Scenes::manager().active(), &c->transform(), "Band",
                                           {0.5f, 1.0f}, {0, -200}, {1320, 96}, {0, 0, 0, 0.6f});
        line_ = kit::caption(eng::Scenes::manager().active(), &band->transform(), "Line", "", 26);
        eng::Scenes::keep_across_loads(c);
        overlay_ = c;
    }
    overlay_->set_active(true);
    line_->text = line;
    line_->color = bad ? kWatchBad : kWatchGood;
    notice_until_ = bad ? -1 : now + timing_.notice;
}

std::string LevelFileWatch::overlay_text() const {
    if (!overlay_ || !overlay_->active_self() || !line_) return {};
    return line_->text;
}

}  // namespace game
