#pragma once
// What the two stand-in ad networks share: how they fill (the --ads setting), their seeded
// randomness, their event queue (every network event reaches the program on the main thread, in
// a later frame than the call that caused it) and the screens a viewer sees: full-screen pages
// with a close button that appears after a few seconds, a rewarded countdown that can be closed
// early, and a banner strip along the bottom of the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace eng {
struct Sprite;
class GameObject;
class Text;
class Image;
}  // namespace eng

namespace eng::sdk {

// How one stand-in network answers loads.
struct AdFill {
    bool fills = true;          // false: every load fails ("no fill")
    float load_seconds = 0.5f;  // real time until a load completes (jittered by the seed)
};

// The --ads setting, one entry per network (0: the first network, 1: the second):
//   house    adverts load after a short delay and show the house pages (the default)
//   off      every load fails
//   fail:N   network N (1 or 2) fails every load; the other fills
//   slow:MS  loads take MS milliseconds
// Entries may be joined with ',' ("fail:1,slow:2000").
struct AdMode {
    AdFill network[2];
};
// Empty on success, else why `text` is not a mode (`out` is then left alone).
std::string parse_ad_mode(const std::string& text, AdMode& out);

// Counts over the run, for the headless summary.
struct AdTally {
    int full_screen_shown = 0;  // interstitial, rewarded and app-open pages opened
    int rewards_earned = 0;     // rewarded countdowns that ran to the end
    int banners_shown = 0;      // times a banner strip appeared
    int loads_failed = 0;
};

class AdHouse : public Subsystem {
public:
    struct Settings {
        AdMode mode;
        float close_delay = 3.0f;    // seconds before a full-screen page offers its close button
        float video_seconds = 5.0f;  // length of a rewarded countdown
        // Headless runs: a full-screen page closes itself this long after its close button
        // appears (< 0: it waits for the viewer).
        float auto_close_after = -1.0f;
        std::string caption;  // headline of the pages; empty: the program's product name
        // Pictures the pages and banners show, one drawn per advert by the seed; none: a plain
        // page with the caption.
        std::vector<std::shared_ptr<const Sprite>> pictures;
    };

    AdHouse();
    ~AdHouse() override;
    Settings& settings() { return settings_; }
    const AdTally& tally() const { return tally_; }
    AdTally& tally() { return tally_; }

    // Runs `fn` at the start of a frame at least `delay` real seconds from now (never inside
    // the current call). Events due together run in posting order.
    void post(float delay, std::function<void()> fn);
    // Seeded draws, separate from the program's own generator so adverts never change a run.
    float jitter(float seconds);  // seconds × [0.75, 1.25)
    size_t pick(size_t n);        // 0..n-1 (0 when n is 0)
    float now() const { return now_; }

    // One full-screen page at a time. `on_close(completed)`: the page went away, `completed`
    // when a countdown ran to its end. `on_complete` runs just before that close.
    enum class PageKind { Interstitial, Rewarded, AppOpen };
    // A page asked for while the consent form is showing waits for its answer (and counts as
    // showing meanwhile).
    bool page_showing() const { return page_.active || waiting_.active; }
    PageKind page_kind() const { return page_.active ? page_.kind : waiting_.kind; }
    void show_page(PageKind kind, std::function<void()> on_complete,
                   std::function<void(bool completed)> on_close);
    // The close button, as a viewer would press it; false when no close is offered yet.
    bool press_close();
    bool close_offered() const;
    float countdown_left() const;  // seconds of the rewarded countdown still to run

    // The banner strip of one network (0 or 1); at most one strip is drawn.
    void show_banner(int network);
    void hide_banner(int network);
    bool banner_showing(int network) const;

    void run(Phase phase, float dt) override;

private:
    struct Pending {
        float due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Page {
        bool active = false;
        PageKind kind = PageKind::Interstitial;
        float opened_at = 0;
        bool close_shown = false;
        std::function<void()> on_complete;
        std::function<void(bool)> on_close;
    };
    void open_page(Page page);
    void build_page();
    void update_page();
    void finish_page(bool completed);
    void build_banner();
    Ref<GameObject> overlay_root();

    Settings settings_;
    AdTally tally_;
    std::mt19937_64 rng_;
    std::vector<Pending> queue_;
    uint64_t seq_ = 0;
    float now_ = 0;
    Page page_;
    Page waiting_;  // asked for while the consent question was open
    int banner_owner_ = -1;
    Ref<GameObject> root_, page_obj_, close_btn_, banner_obj_;
    Ref<Text> countdown_text_;
    Ref<Image> page_picture_, banner_picture_;
};

// The stand-in adverts of the current engine.
AdHouse& ad_house();

}  // namespace eng::sdk
