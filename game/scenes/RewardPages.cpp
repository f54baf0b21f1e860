/*
 * Builds the pop-up pages for gifts, offline earnings, coin rewards, rating, sharing and updates.
 * They share one recipe: `rp_shell` makes the backdrop and card, a handler component is added, its
 * fields receive the labels and buttons it works with, and `rp_focus` comes last because it needs
 * finished buttons. A press runs a small callback that checks its reference to the handler and
 * calls one of its methods. Amounts and payouts are left to the handlers; the texts here are only
 * starting values. The update pop-up departs from the recipe by keeping its handler on a separate
 * holder.
 */
#include "game/scenes/RewardPages.h"

#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/menus/CoinsAddedPopUp.h"
#include "game/menus/DailyGiftPage.h"
#include "game/menus/DateController.h"
#include "game/menus/GiftBoxPopUp.h"
#include "game/menus/OfflineEarningsPage.h"
#include "game/menus/RateBtnHandler.h"
#include "game/menus/RatePage.h"
#include "game/menus/SharePage.h"
#include "game/menus/UpdateCoinCount.h"
#include "game/menus/UpdatePopHandler.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/Palette.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Transform;
using eng::Vec2;

// A pop-up page: a dimmed backdrop filling the canvas with a panel in the middle.
struct RewardShell {
    // Fills the canvas and carries the focus scope and, except for the update pop-up, the handler.
    GameObject* page;
    // The card in the middle, parent of the page's labels and buttons.
    GameObject* popup;
};

// Returns both objects because callers need the page for components and the card for content. Both
// belong to the scene's object tree, so the struct can be dropped after building.
RewardShell rp_shell(eng::Scene& s, Transform* canvas, const std::string& name,
                     const std::string& title, Vec2 size) {
    GameObject* page = kit::page(s, canvas, name, {0, 0, 0, 0.6f});
    GameObject* popup = kit::panel(s, kit::tf(page), "PopUp", {0.5f, 0.5f}, {0, 0}, size,
                                   palette::kRewardPanel, true);
    // Hangs from the card's top edge; the offset of -6 is half the band's height of 12, so it ends
    // flush with the card.
    kit::panel(s, kit::tf(popup), "Band", {0.5f, 1}, {0, -6}, {size.x, 12}, palette::kGold);
    // Narrower than the card: its corner keeps room for a close button.
    kit::label(s, kit::tf(popup), "Title", {0.5f, 1}, {0, -80}, {size.x - 200, 80}, title, 54)
        ->color = palette::kGold;
    return {page, popup};
}

GameObject* rp_button(eng::Scene& s, Transform* parent, const std::string& name, Vec2 pos,
                      Vec2 size, const std::string& text, std::function<void()> fn, Color c) {
    // Font size and highlight are the same for every button made here; only the colour varies.
    // Positions count from the centre of the parent, not from a corner.
    kit::ButtonStyle style;
    style.color = c;
    style.font_size = 34;
    style.highlight = true;
    return kit::button(s, parent, name, {0.5f, 0.5f}, pos, size, text, std::move(fn), style);
}

// The balance in the pop-up's corner, kept current by its counter.
void rp_balance(eng::Scene& s, Transform* popup) {
    // Placed from the card's top left corner. The icon spans x 30 to 70 and the text 80 to 260, at
    // a height just below the title.
    GameObject* coin =
        kit::panel(s, popup, "CoinIcon", {0, 1}, {50, -150}, {40, 40}, palette::kGold);
    coin->get_component<eng::Image>()->sprite = "circle";
    // The text starts empty; the counter component added to the same object supplies it.
    auto* coins = kit::label(s, popup, "Text_Coins", {0, 1}, {170, -150}, {180, 44}, "", 30);
    coins->alignment = eng::Text::Alignment::MiddleLeft;
    coins->game_object().add_component<UpdateCoinCount>();
}

// A coin burst shown when coins are paid.
GameObject* rp_effect(eng::Scene& s, Transform* popup, const std::string& name) {
    GameObject* fx = kit::element(s, popup, name, {0.5f, 0.5f}, {0, 40}, {220, 220});
    for (int i = 0; i < 6; ++i) {
        // The coins zigzag around the centre line: even ones sit 40 below it, odd ones 40 above.
        // The row is computed anew on each pass and only element i is used, which is cheap for six
        // coins.
        GameObject* coin = kit::panel(s, kit::tf(fx), "Coin" + std::to_string(i), {0.5f, 0.5f},
                                      kit::row(6, 70, {0, (i % 2) ? 40.0f : -40.0f})[size_t(i)],
                                      {40, 40}, palette::kGold);
        coin->get_component<eng::Image>()->sprite = "circle";
    }
    // Starts inactive, so the burst is seen only after the page that keeps it activates it.
    fx->set_active(false);
    return fx;
}

// `first` is dereferenced without a test and must exist. `cancel` may be null, in which case the
// scope keeps its own default.
void rp_focus(GameObject* page, GameObject* first, GameObject* cancel) {
    auto* scope = page->add_component<eng::FocusScope>();
    scope->first = first->get_component<eng::Selectable>();
    if (cancel) scope->cancel = cancel->get_component<eng::Button>();
}

void build_daily_gift(eng::Scene& s, Transform* canvas) {
    const Vec2 size{900, 620};
    auto [page, popup] = rp_shell(s, canvas, "DailyGiftPage", "DAILY GIFT", size);
    auto* dg = page->add_component<DailyGiftPage>();
    // Each callback copies this reference and tests it before the call, so a press does nothing
    // when it is empty. The other pages follow the same pattern.
    eng::Ref<DailyGiftPage> ref(dg);
    dg->PopUp = popup;
    kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, 110}, {800, 50}, "Your gift for today",
               32);
    dg->RewardValueTxt =
        kit::label(s, kit::tf(popup), "RewardValueTxt", {0.5f, 0.5f}, {0, 25}, {600, 100}, "0", 96);
    dg->RewardValueTxt->color = palette::kGold;
    // The burst sits around the amount, and being created after it, is drawn over it.
    dg->CoinEffect = rp_effect(s, kit::tf(popup), "CoinEffect");
    // Each claim button is 320 wide and centred 180 from the middle, so the pair leaves a gap of
    // 40 between them.
    dg->ClaimDouble = rp_button(
        s, kit::tf(popup), "ClaimDouble", {-180, -130}, {320, 100}, "Claim x2 (video)",
        [ref] {
            if (ref) ref->ClaimVideoBtnClick();
        },
        kit::kActionColor);
    dg->Claim = rp_button(
        s, kit::tf(popup), "Claim", {180, -130}, {320, 100}, "Claim",
        [ref] {
            if (ref) ref->ClaimBtnClick();
        },
        palette::kGreen);
    // Centred at (450 - 50, 310 - 50) = (400, 260), so it spans x 365 to 435. The title is 700
    // wide and ends at 350, which keeps the two apart.
    dg->CloseBtn = rp_button(
        s, kit::tf(popup), "CloseBtn", {size.x / 2 - 50, size.y / 2 - 50}, {70, 70}, "X",
        [ref] {
            if (ref) ref->Close();
        },
        kit::kButtonColor);
    rp_balance(s, kit::tf(popup));
    // Focus starts on the doubled claim, and cancelling is tied to the close button.
    rp_focus(page, dg->ClaimDouble.get(), dg->CloseBtn.get());
}

// Laid out like the daily gift, but without a close button: the page offers only the two ways to
// claim.
void build_offline_earnings(eng::Scene& s, Transform* canvas) {
    const Vec2 size{900, 620};
    auto [page, popup] = rp_shell(s, canvas, "OfflineEarningsPage", "WELCOME BACK", size);
    auto* oe = page->add_component<OfflineEarningsPage>();
    eng::Ref<OfflineEarningsPage> ref(oe);
    oe->PopUp = popup;
    kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, 110}, {800, 50},
               "Your squad earned while you were away", 32);
    oe->CoinsTxt =
        kit::label(s, kit::tf(popup), "CoinsTxt", {0.5f, 0.5f}, {0, 25}, {600, 100}, "0", 96);
    oe->CoinsTxt->color = palette::kGold;
    oe->CoinsBlastEffect = rp_effect(s, kit::tf(popup), "CoinsBlastEffect");
    oe->ClaimDouble = rp_button(
        s, kit::tf(popup), "ClaimDouble", {-180, -130}, {320, 100}, "Claim x2 (video)",
        [ref] {
            if (ref) ref->Claim_DoubleClick();
        },
        kit::kActionColor);
    oe->Claim = rp_button(
        s, kit::tf(popup), "Claim", {180, -130}, {320, 100}, "Claim",
        [ref] {
            if (ref) ref->ClaimBtnClick();
        },
        palette::kGreen);
    rp_balance(s, kit::tf(popup));
    // With no close button, cancel is tied to the plain claim, so backing out goes through
    // `ClaimBtnClick`.
    rp_focus(page, oe->ClaimDouble.get(), oe->Claim.get());
}

// Has neither a balance nor a coin burst, since this card shows no amount.
void build_gift_box(eng::Scene& s, Transform* canvas) {
    const Vec2 size{800, 560};
    auto [page, popup] = rp_shell(s, canvas, "GiftBoxPopUp", "GIFT BOX", size);
    auto* gb = page->add_component<GiftBoxPopUp>();
    eng::Ref<GiftBoxPopUp> ref(gb);
    gb->PopUp = popup;
    // The box is drawn from two panels: the ribbon is a child as high as the box and 30 wide, so
    // it forms a stripe down the middle and moves with it.
    GameObject* box = kit::panel(s, kit::tf(popup), "Box", {0.5f, 0.5f}, {0, 50}, {170, 150},
                                 {0.7f, 0.2f, 0.2f, 1});
    kit::panel(s, kit::tf(box), "Ribbon", {0.5f, 0.5f}, {0, 0}, {30, 150}, palette::kGold);
    kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, -60}, {700, 50},
               "Watch a video to open it", 30);
    gb->ContinueBtn = rp_button(
        s, kit::tf(popup), "ContinueBtn", {0, -150}, {380, 100}, "Open (video)",
        [ref] {
            if (ref) ref->ContinueBtnClick();
        },
        kit::kActionColor);
    // Fits tightly: it spans y -270 to -210, which leaves 10 to the button above and 10 to the
    // card's lower edge at -280. A taller button needs a taller card.
    gb->NoThanksBtn = rp_button(
        s, kit::tf(popup), "NoThanksBtn", {0, -240}, {260, 60}, "No thanks",
        [ref] {
            if (ref) ref->NoThanksBtnClick();
        },
        kit::kButtonColor);
    rp_focus(page, gb->ContinueBtn.get(), gb->NoThanksBtn.get());
}

void build_coins_added(eng::Scene& s, Transform* canvas) {
    const Vec2 size{800, 520};
    auto [page, popup] = rp_shell(s, canvas, "CoinsAddedPopUp", "COINS", size);
    auto* ca = page->add_component<CoinsAddedPopUp>();
    eng::Ref<CoinsAddedPopUp> ref(ca);
    ca->PopUp = popup;
    // Empty here, unlike the fixed descriptions on the gift pages, and kept in a field so that the
    // handler can word it.
    ca->Desc = kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, 110}, {700, 50}, "", 32);
    ca->RewardDesc =
        kit::label(s, kit::tf(popup), "RewardDesc", {0.5f, 0.5f}, {0, 20}, {600, 110}, "0", 96);
    ca->RewardDesc->color = palette::kGold;
    ca->Claim2XBtn = rp_button(
        s, kit::tf(popup), "Claim2XBtn", {-170, -130}, {300, 100}, "Claim x2 (video)",
        [ref] {
            if (ref) ref->Claim2XBtnClick();
        },
        kit::kActionColor);
    ca->ClaimBtn = rp_button(
        s, kit::tf(popup), "ClaimBtn", {170, -130}, {300, 100}, "Claim",
        [ref] {
            if (ref) ref->ClaimBtnClick();
        },
        palette::kGreen);
    // There is no cancel target here, so the player leaves through one of the two claim buttons.
    rp_focus(page, ca->Claim2XBtn.get(), nullptr);
}

}  // namespace

// The order of the calls sets what is drawn on top: the coins page is built last and so covers a
// gift page that is still open beneath it.
void build_reward_pages(eng::Scene& s, Transform* canvas) {
    kit::stretched(s, canvas, "DateController")->add_component<DateController>();
    build_daily_gift(s, canvas);
    build_offline_earnings(s, canvas);
    build_gift_box(s, canvas);
    build_coins_added(s, canvas);
}

// Each page is built in its own block, so that `size`, `page`, `popup` and `ref` can be reused
// without clashing. `main_body` may be null; then only the menu's rate button is left out.
void build_rate_share_pages(eng::Scene& s, Transform* canvas, Transform* main_body) {
    {
        const Vec2 size{900, 560};
        auto [page, popup] = rp_shell(s, canvas, "RatePage", "ENJOYING THE GAME?", size);
        auto* rp = page->add_component<RatePage>();
        eng::Ref<RatePage> ref(rp);
        rp->PopUp = popup;
        rp->Desc = kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, 120}, {800, 50},
                              "Tap the stars to rate us", 32);
        const auto at = kit::row(5, 130, {0, 10});
        GameObject* first_star = nullptr;
        for (int i = 0; i < 5; ++i) {
            // The callback passes a count from 1 to 5, while `FillStars` is indexed from 0. A
            // press on the third star calls `StarClick(3)`, whose fills are entries 0 to 2.
            const int stars = i + 1;
            kit::ButtonStyle style;
            style.color = {0.3f, 0.3f, 0.34f, 1};
            style.highlight = true;
            GameObject* b = kit::button(
                s, kit::tf(popup), "Star_" + std::to_string(stars), {0.5f, 0.5f}, at[size_t(i)],
                {100, 100}, "",
                [ref, stars] {
                    if (ref) ref->StarClick(stars);
                },
                style);
            b->get_component<eng::Image>()->sprite = "star";
            // The gold fill is 84 wide inside a star of 100, which leaves a grey rim of 8 on
            // either side. It is hidden at first, so no star looks chosen.
            GameObject* fill =
                kit::panel(s, kit::tf(b), "Fill", {0.5f, 0.5f}, {0, 0}, {84, 84}, palette::kGold);
            fill->get_component<eng::Image>()->sprite = "star";
            fill->set_active(false);
            rp->FillStars.emplace_back(fill);
            if (!first_star) first_star = b;
        }
        rp->RateBtn = rp_button(
            s, kit::tf(popup), "RateBtn", {0, -140}, {360, 100}, "Rate us",
            [ref] {
                if (ref) ref->RateClick();
            },
            kit::kActionColor);
        // Takes exactly the place of the rate button and is created after it, so it covers that
        // button whenever both are active. The handler holds both and can switch between them.
        rp->ThankYouBtn = rp_button(
            s, kit::tf(popup), "ThankYouBtn", {0, -140}, {360, 100}, "Thank you",
            [ref] {
                if (ref) ref->ThankYouClick();
            },
            palette::kGreen);
        GameObject* close = rp_button(
            s, kit::tf(popup), "CloseBtn", {size.x / 2 - 50, size.y / 2 - 50}, {70, 70}, "X",
            [ref] {
                if (ref) ref->Close();
            },
            kit::kButtonColor);
        // Focus starts on the first star rather than on the rate button, because picking a rating
        // comes first.
        rp_focus(page, first_star, close);
    }
    {
        const Vec2 size{860, 480};
        auto [page, popup] = rp_shell(s, canvas, "SharePage", "TELL YOUR FRIENDS", size);
        auto* sp = page->add_component<SharePage>();
        eng::Ref<SharePage> ref(sp);
        sp->PopUp = popup;
        sp->Desc = kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, 60}, {780, 50},
                              "Share the game with your friends", 32);
        // Needed here only as the first focus target, so unlike the close button it is not stored
        // in the handler.
        GameObject* share = rp_button(
            s, kit::tf(popup), "ShareBtn", {0, -80}, {360, 100}, "Share",
            [ref] {
                if (ref) ref->ShareClick();
            },
            kit::kActionColor);
        sp->CloseBtn = rp_button(
            s, kit::tf(popup), "CloseBtn", {size.x / 2 - 50, size.y / 2 - 50}, {70, 70}, "X",
            [ref] {
                if (ref) ref->Close();
            },
            kit::kButtonColor);
        rp_focus(page, share, sp->CloseBtn.get());
    }
    {
        // The handler lives on this holder and not on the page, so hiding the page leaves the
        // handler's own object active.
        GameObject* holder = kit::stretched(s, canvas, "UpdatePop");
        holder->set_active(false);  // awake hides the pop-up, so it must be set first
        auto* up = holder->add_component<UpdatePopHandler>();
        eng::Ref<UpdatePopHandler> ref(up);
        // The page is named "PopUp", and so is the card inside it; a search by name has to tell
        // the two apart.
        auto [page, popup] = rp_shell(s, kit::tf(holder), "PopUp", "UPDATE AVAILABLE", {860, 440});
        kit::label(s, kit::tf(popup), "Desc", {0.5f, 0.5f}, {0, 40}, {780, 50},
                   "A newer version is in the store", 32);
        GameObject* go = rp_button(
            s, kit::tf(popup), "UpdateBtn", {-170, -100}, {300, 100}, "Update",
            [ref] {
                if (ref) ref->UpdateClick();
            },
            kit::kActionColor);
        GameObject* later = rp_button(
            s, kit::tf(popup), "LaterBtn", {170, -100}, {300, 100}, "Later",
            [ref] {
                if (ref) ref->Close();
            },
            kit::kButtonColor);
        rp_focus(page, go, later);
        // Here the field receives the whole page with its backdrop, while the other handlers
        // receive only the card. With the card alone, hiding it would leave the dimmed backdrop on
        // screen.
        up->PopUp = page;
        // Activated last, once the field that awake uses is set.
        holder->set_active(true);
    }
    if (main_body) {
        kit::ButtonStyle style;
        style.color = kit::kButtonColor;
        style.font_size = 30;
        style.highlight = true;
        // No callback is passed; the `RateBtnHandler` added to the same object is there to give
        // the button its behaviour.
        GameObject* rate = kit::button(s, main_body, "Btn_Rate", {0, 1}, {150, -60}, {240, 80},
                                       "Rate us", nullptr, style);
        rate->add_component<RateBtnHandler>();
    }
}

}  // namespace game
