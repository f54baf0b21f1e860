/*
 * Stands in for two ad networks inside the program: it answers after a delay, shows full-screen
 * pages and a banner strip, and reports through callbacks how a page ended. Callers queue answers
 * with post() and ask for pages with show_page(); run() moves the clock once a frame, fires the
 * due answers, opens a page that was waiting for the consent form and then updates the open one.
 * At most one page is open or waiting, and an open page ends through finish_page(). Pages and the
 * banner hang under one overlay canvas that outlives scene loads.
 */
#include "engine/sdk/ad_house.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/net/bitmap.h"
#include "engine/sdk/consent.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"

namespace eng::sdk {

namespace ad_house_detail {

// Takes one to nine digits and nothing else, so no sign or space passes and the largest value,
// 999999999, fits a 32-bit long. `out` is untouched on failure.
bool parse_whole(const std::string& s, long& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

RectTransform* rect_of(GameObject* o) {
    auto* rt = o->get_component<RectTransform>();
    return rt ? rt : o->add_component<RectTransform>();
}

GameObject* child(GameObject* parent, const std::string& name, Vec2 amin, Vec2 amax, Vec2 size,
                  Vec2 pos = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = Scenes::active().create(name, &parent->transform());
    auto* rt = rect_of(o);
    rt->anchor_min = amin;
    rt->anchor_max = amax;
    rt->size_delta = size;
    rt->pivot = pivot;
    rt->set_anchored_position(pos);
    return o;
}

Text* label(GameObject* o, const std::string& text, int size, Color c) {
    auto* t = o->add_component<Text>();
    t->text = text;
    t->font_size = size;
    t->color = c;
    return t;
}

}  // namespace ad_house_detail

namespace adh = ad_house_detail;

// Returns an empty string on success and a reason otherwise; `out` is written only once the whole
// text has been read, so a bad part leaves the old mode in place. Parts add up: "fail:1,slow:250"
// stops the first network from filling and gives both a load time of 0.25 s.
std::string parse_ad_mode(const std::string& text, AdMode& out) {
    AdMode m;
    if (text.empty()) return "the ad mode is empty (house, off, fail:N or slow:MS)";
    size_t start = 0;
    // `<=` lets a trailing comma produce one last empty part, which is refused: in "house," the
    // second part starts at 6, the text's length.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long n = 0;
        // Changes nothing, so it does not undo an earlier part: "off,house" is still off.
        if (part == "house") {
            // the defaults
        } else if (part == "off") {
            m.network[0].fills = m.network[1].fills = false;
        } else if (part.rfind("fail:", 0) == 0) {
            if (!adh::parse_whole(part.substr(5), n) || n < 1 || n > 2)
                return "'" + part + "': fail takes the network, 1 or 2";
            m.network[n - 1].fills = false;
        } else if (part.rfind("slow:", 0) == 0) {
            if (!adh::parse_whole(part.substr(5), n) || n > 600000)
                return "'" + part + "': slow takes milliseconds, 0 to 600000";
            m.network[0].load_seconds = m.network[1].load_seconds = float(n) / 1000.0f;
        } else {
            return "'" + part + "' is not an ad mode (house, off, fail:N or slow:MS)";
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = m;
    return {};
}

// Seeded from the engine's configuration, so the same seed and the same order of calls repeat the
// same delays and picture choices.
AdHouse::AdHouse() : rng_(Engine::current().config().seed * 0x9e3779b97f4a7c15ull + 0xad5) {}

AdHouse::~AdHouse() = default;

AdHouse& ad_house() {
    return Engine::current().subsystem<AdHouse>();
}

void AdHouse::post(float delay, std::function<void()> fn) {
    // Due no earlier than the next frame, so an answer never arrives inside the asking call.
    queue_.push_back(Pending{now_ + std::max(delay, 0.0f), ++seq_, std::move(fn)});
}

// Spreads a time by a quarter either way: 2 s becomes something from 1.5 to 2.5 s.
float AdHouse::jitter(float seconds) {
    std::uniform_real_distribution<float> d(0.75f, 1.25f);
    return seconds * d(rng_);
}

size_t AdHouse::pick(size_t n) {
    // Without this n - 1 would wrap round to a huge range. The 0 returned is no valid index then,
    // so callers check for an empty list first.
    if (n == 0) return 0;
    std::uniform_int_distribution<size_t> d(0, n - 1);
    return d(rng_);
}

void AdHouse::run(Phase phase, float dt) {
    // The engine calls this for several phases; acting in just one keeps the clock from advancing
    // more than once a frame.
    if (phase != Phase::Input) return;
    now_ += dt;
    // Events may post further events; those wait for a later frame.
    std::vector<Pending> due;
    // Due answers leave the queue before one of them runs, since a callback that posts would
    // otherwise change the vector under this loop.
    for (auto it = queue_.begin(); it != queue_.end();) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise push
        // an answer one frame late.
        if (it->due <= now_ + 1e-6f) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // The queue is in posting order, not time order. When a long frame makes answers for 1.2 s and
    // 1.0 s due together, the one for 1.0 s still goes first.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    for (auto& p : due)
        if (p.fn) p.fn();
    if (waiting_.active && !page_.active && !consent().form_showing()) {
        Page next = std::move(waiting_);
        // Moving a Page copies its plain `active` flag, so the slot must be reset or the same page
        // would open again.
        waiting_ = Page{};
        open_page(std::move(next));
    }
    update_page();
}

Ref<GameObject> AdHouse::overlay_root() {
    if (root_) return root_;
    GameObject* o = Scenes::active().create("AdOverlay");
    auto* canvas = o->add_component<Canvas>();
    canvas->sort_order = 1000;  // above every page of the program
    adh::rect_of(o);
    Scenes::keep_across_loads(o);
    root_ = o;
    return root_;
}

bool AdHouse::close_offered() const {
    return page_.active && page_.close_shown;
}

float AdHouse::countdown_left() const {
    if (!page_.active || page_.kind != PageKind::Rewarded) return 0;
    // A 30 s video opened at 10 on this clock has 18 s left at 22; it stops at zero.
    return std::max(0.0f, settings_.video_seconds - (now_ - page_.opened_at));
}

void AdHouse::show_page(PageKind kind, std::function<void()> on_complete,
                        std::function<void(bool)> on_close) {
    // A request made while another page is open or waiting is dropped, and neither of its
    // callbacks is called.
    if (page_.active || waiting_.active) return;
    Page page{true, kind, now_, false, std::move(on_complete), std::move(on_close)};
    // An advert never covers the consent question: it waits for the answer.
    if (consent().form_showing()) {
        waiting_ = std::move(page);
        return;
    }
    open_page(std::move(page));
}

void AdHouse::open_page(Page page) {
    page_ = std::move(page);
    // Timed from the real opening, so time spent waiting behind the consent form does not shorten
    // the countdown or the close delay.
    page_.opened_at = now_;
    // A rewarded countdown may be closed early (and earns nothing); other pages after a while.
    page_.close_shown = page_.kind == PageKind::Rewarded;
    ++tally_.full_screen_shown;
    build_page();
}

void AdHouse::build_page() {
    auto root = overlay_root();
    if (page_obj_) destroy(page_obj_.get());
    GameObject* page = adh::child(root.get(), "AdPage", {0, 0}, {1, 1}, {0, 0});
    auto* bg = page->add_component<Image>();
    bg->color = {0.05f, 0.06f, 0.08f, 0.97f};  // opaque enough to hide and block the game
    page_obj_ = page;

    const std::string caption =
        settings_.caption.empty() ? Application::product_name() : settings_.caption;
    const char* kind = page_.kind == PageKind::Rewarded  ? "Rewarded video"
                       : page_.kind == PageKind::AppOpen ? "Welcome back"
                                                         : "Advertisement";
    adh::label(adh::child(page, "AdKind", {0.5f, 1}, {0.5f, 1}, {900, 60}, {0, -50}), kind, 34,
               {0.8f, 0.8f, 0.85f, 1});
    auto* pic = adh::child(page, "AdPicture", {0.12f, 0.14f}, {0.88f, 0.84f}, {0, 0});
    auto* img = pic->add_component<Image>();
    img->preserve_aspect = true;
    img->raycast_target = false;
    if (!settings_.pictures.empty()) {
        img->picture = settings_.pictures[pick(settings_.pictures.size())];
    } else {
        img->color = {0.16f, 0.2f, 0.26f, 1};
        adh::label(adh::child(pic, "AdCaption", {0, 0}, {1, 1}, {0, 0}), caption, 72, {1, 1, 1, 1});
    }
    page_picture_ = img;
    countdown_text_ =
        adh::label(adh::child(page, "AdCountdown", {0.5f, 0}, {0.5f, 0}, {900, 60}, {0, 50}), "",
                   32, {1, 0.85f, 0.3f, 1});

    GameObject* close = adh::child(page, "AdClose", {1, 1}, {1, 1}, {180, 80}, {-24, -24}, {1, 1});
    auto* cimg = close->add_component<Image>();
    cimg->color = {0.85f, 0.85f, 0.9f, 1};
    auto* btn = close->add_component<Button>();
    btn->target_graphic = cimg;
    // Goes through press_close(), so a click obeys the same check as a call from code.
    btn->on_click.add_listener([this] { press_close(); });
    adh::label(adh::child(close, "Label", {0, 0}, {1, 1}, {0, 0}), "Close", 32,
               {0.1f, 0.1f, 0.1f, 1});
    close->set_active(page_.close_shown);
    close_btn_ = close;
    // The page keeps the keys from what is under it; the back keys press its close button
    // once it is offered, and do nothing before.
    auto* scope = page->add_component<FocusScope>();
    scope->modal = true;
    scope->first = btn;
    scope->cancel = btn;
    // Fills in the countdown before the page is first seen. With a video length of zero this
    // already finishes the page, so nothing that uses the page may come after it.
    update_page();
}

void AdHouse::update_page() {
    if (!page_.active) return;
    const float open_for = now_ - page_.opened_at;
    if (page_.kind == PageKind::Rewarded) {
        float left = countdown_left();
        // Rounds up, so 4.2 s left reads 5 and the text reaches 0 only at the end. The small
        // amount taken off keeps 5.00005 from reading 6.
        if (countdown_text_)
            countdown_text_->text =
                "Reward in " + std::to_string(int(std::ceil(left - 1e-4f))) + " s";
        if (left <= 0) {
            finish_page(true);
            return;
        }
    } else if (!page_.close_shown && open_for >= settings_.close_delay - 1e-4f) {
        page_.close_shown = true;
        if (close_btn_) close_btn_->set_active(true);
    }
    // The automatic close counts from when the button is due: a delay of 5 s and an auto close of
    // 3 s end the page at 8 s. A negative value turns it off, and rewarded pages never use it.
    if (page_.kind != PageKind::Rewarded && page_.close_shown && settings_.auto_close_after >= 0 &&
        open_for >= settings_.close_delay + settings_.auto_close_after - 1e-4f)
        finish_page(false);
}

// Closing by hand always reports an uncompleted page, so a rewarded one left early earns nothing.
// False means there was no button to press yet.
bool AdHouse::press_close() {
    if (!close_offered()) return false;
    finish_page(false);
    return true;
}

void AdHouse::finish_page(bool completed) {
    if (!page_.active) return;
    // The page is moved out and its state cleared before the callbacks run, so a callback can ask
    // for the next page and a repeated call finds nothing to finish. on_complete comes before
    // on_close, so the reward is given by the time the caller hears of the closing.
    Page done = std::move(page_);
    page_ = Page{};
    if (page_obj_) destroy(page_obj_.get());
    page_obj_ = nullptr;
    if (completed) ++tally_.rewards_earned;
    if (completed && done.on_complete) done.on_complete();
    if (done.on_close) done.on_close(completed);
}

void AdHouse::build_banner() {
    auto root = overlay_root();
    // The strip is built once and kept; showing and hiding only switch it on and off.
    if (banner_obj_) return;
    GameObject* strip =
        adh::child(root.get(), "AdBanner", {0, 0}, {1, 0}, {0, 110}, {0, 0}, {0.5f, 0});
    auto* bg = strip->add_component<Image>();
    bg->color = {0.1f, 0.12f, 0.16f, 0.95f};
    auto* pic = adh::child(strip, "AdBannerPicture", {0, 0}, {0.35f, 1}, {-12, -12});
    auto* img = pic->add_component<Image>();
    img->preserve_aspect = true;
    img->raycast_target = false;
    banner_picture_ = img;
    const std::string caption =
        settings_.caption.empty() ? Application::product_name() : settings_.caption;
    adh::label(adh::child(strip, "AdBannerText", {0.35f, 0}, {1, 1}, {0, 0}),
               caption + " - Advertisement", 30, {1, 1, 1, 1});
    banner_obj_ = strip;
}

void AdHouse::show_banner(int network) {
    // Asking again for a banner already up neither changes its picture nor counts as another
    // showing. A different network takes over the one strip and does count.
    if (banner_owner_ == network && banner_obj_ && banner_obj_->active_self()) return;
    banner_owner_ = network;
    build_banner();
    if (banner_picture_) {
        if (!settings_.pictures.empty())
            banner_picture_->picture = settings_.pictures[pick(settings_.pictures.size())];
        else
            banner_picture_->color = {0.3f, 0.35f, 0.45f, 1};
    }
    banner_obj_->set_active(true);
    ++tally_.banners_shown;
}

void AdHouse::hide_banner(int network) {
    // Only the present owner can take the strip down: if network 1 shows it and network 2 then
    // takes over, a late hide from 1 does nothing.
    if (banner_owner_ != network) return;
    banner_owner_ = -1;
    if (banner_obj_) banner_obj_->set_active(false);
}

bool AdHouse::banner_showing(int network) const {
    return banner_owner_ == network && banner_obj_ && banner_obj_->active_self();
}

}  // namespace eng::sdk
