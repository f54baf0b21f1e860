/*
 * Builds the service overlays once and hands each handler component the widgets it drives. The
 * promotion, ad break, native advert and exit pages share one canvas, where sibling order decides
 * what covers what, while the consent card and the toast get canvases of their own with higher
 * sort orders. Control comes back through button callbacks, which hold a Ref to the handler and
 * test it before the call. The canvases are kept across scene loads, so the handlers and their
 * widgets stay together when the scene changes.
 */
#include "game/scenes/ServicePages.h"

#include "engine/core/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdBreakPopHandler.h"
#include "game/ads/ExitPopUp.h"
#include "game/ads/MenuAdPage.h"
#include "game/ads/NativeAdHandler.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/Palette.h"
#include "game/services/ConsentPage.h"
#include "game/services/ToastHandler.h"

namespace game {

namespace service_pages_detail {

// Makes a canvas that outlives the scene it was built in. The caller's order sets the stacking:
// 950 for the pages, 1050 for the consent card and 1100 for the toast.
eng::GameObject* Canvas(eng::Scene& s, const char* name, int order) {
    auto* c = kit::canvas(s, name, true);
    c->get_component<eng::Canvas>()->sort_order = order;
    eng::Scenes::keep_across_loads(c);
    return c;
}

// A picture slot: a plain frame until a downloaded picture is put in.
eng::Image* Picture(eng::GameObject* o) {
    auto* img = kit::image(o, {1, 1, 1, 1}, true);
    img->preserve_aspect = true;
    return img;
}

// The picture is itself a button, so clicking the artwork reaches MenuAdClick, while the X in the
// corner reaches Close. Both callbacks and both widgets belong to the one MenuAdPage on the page
// object.
void BuildMenuPromotion(eng::Scene& s, eng::Transform* root) {
    auto* page = kit::page(s, root, "MenuAdPage", palette::kDim);
    auto* menu_ad = page->add_component<MenuAdPage>();
    eng::Ref<MenuAdPage> p = menu_ad;
    auto* pic = kit::button(s, &page->transform(), "MenuAdImg", {0.5f, 0.5f}, {0, -20}, {1500, 860},
                            "", [p] {
                                if (p) p->MenuAdClick();
                            });
    auto* img = pic->get_component<eng::Image>();
    // White leaves a downloaded picture's own colours untinted, and the aspect setting below stops
    // it stretching to the 1500 by 860 slot.
    img->color = {1, 1, 1, 1};
    img->preserve_aspect = true;
    menu_ad->MenuAdImg = img;
    kit::ButtonStyle close;
    close.color = {0.85f, 0.85f, 0.9f, 1};
    close.font_size = 40;
    close.highlight = true;
    menu_ad->CloseBtn = kit::button(
        s, &page->transform(), "CloseBtn", {1, 1}, {-90, -170}, {120, 100}, "X",
        [p] {
            if (p) p->Close();
        },
        close);
    // The button face is light here, so its caption is darkened to stay readable.
    menu_ad->CloseBtn->get_component_in_children<eng::Text>()->color = {0.1f, 0.1f, 0.1f, 1};
    // Below the menu's coin counter, which stays readable through the dimming. The keys stay on
    // the promotion: the back key and Return close it once its close button is there; only the
    // mouse opens the promoted game.
    pic->get_component<eng::Selectable>()->navigable = false;
    auto* scope = page->add_component<eng::FocusScope>();
    scope->modal = true;
    // Focus starts on the close button and cancel names the same one, so Return, the back key and
    // a click share a single path into Close.
    scope->first = menu_ad->CloseBtn->get_component<eng::Selectable>();
    scope->cancel = menu_ad->CloseBtn->get_component<eng::Button>();
}

// Builds one form of the exit question. With a null `picture` the advert is left out and its size
// and position are ignored; otherwise the new image is passed back through the pointer. The Yes
// and No callbacks go to the same ExitPopUp whichever variant is open.
eng::GameObject* ExitVariant(eng::Scene& s, eng::Transform* root, const char* name, eng::Vec2 card,
                             eng::Image** picture, eng::Vec2 picture_size, eng::Vec2 picture_pos,
                             ExitPopUp& exit) {
    auto* v = kit::page(s, root, name, palette::kDim);
    auto* box =
        kit::panel(s, &v->transform(), "Card", {0.5f, 0.5f}, {0, 0}, card, palette::kCard, true);
    eng::Transform* b = &box->transform();
    eng::Ref<ExitPopUp> e = &exit;
    if (picture) {
        auto* pic =
            kit::button(s, b, "ExitAdImg", {0.5f, 0.5f}, picture_pos, picture_size, "", [e] {
                if (e) e->ExitAdClick();
            });
        auto* img = pic->get_component<eng::Image>();
        img->color = {1, 1, 1, 1};
        img->preserve_aspect = true;
        *picture = img;
    }
    // The question and the buttons are placed from the card's lower edge, so they fit cards of
    // different heights. For the 860-high card the edge is -430, which puts the question at -240
    // and the buttons at -350, below a picture that ends at 110 - 280 = -170.
    const float bottom = -card.y * 0.5f;
    kit::label(s, b, "Question", {0.5f, 0.5f}, {0, bottom + 190}, {card.x - 40, 70},
               "Do you want to quit the game?", 40)
        ->color = {1, 1, 1, 1};
    kit::ButtonStyle yes;
    yes.color = kit::kActionColor;
    yes.font_size = 36;
    yes.highlight = true;
    // Copying the style keeps the two answers alike in font and highlight; only the colour is
    // changed.
    kit::ButtonStyle no = yes;
    no.color = {0.3f, 0.32f, 0.36f, 1};
    kit::button(
        s, b, "Btn_Yes", {0.5f, 0.5f}, {-170, bottom + 80}, {280, 100}, "Yes",
        [e] {
            if (e) e->YesClick();
        },
        yes);
    // Kept in a variable because the focus scope starts on No, so a hasty Return does not choose
    // Yes.
    auto* no_btn = kit::button(
        s, b, "Btn_No", {0.5f, 0.5f}, {170, bottom + 80}, {280, 100}, "No",
        [e] {
            if (e) e->NoClick();
        },
        no);
    // Keys and gamepads move between Yes and No; the back key itself is the pop-up's own.
    v->add_component<eng::FocusScope>()->first = no_btn->get_component<eng::Selectable>();
    return v;
}

// The component sits on the stretched holder and the three variants are its children, so hiding a
// variant leaves the component's own object active.
void BuildExitPopUp(eng::Scene& s, eng::Transform* root) {
    auto* holder = kit::stretched(s, root, "ExitPopUp");
    auto* exit = holder->add_component<ExitPopUp>();
    eng::Transform* h = &holder->transform();
    // ExitVariant fills these two during the calls below, so they can be handed to the component
    // only afterwards. The variant without an advert passes null and sets neither.
    eng::Image* land = nullptr;
    eng::Image* port = nullptr;
    exit->PopUp_Ad_Landscape =
        ExitVariant(s, h, "PopUp_Ad_Landscape", {1400, 860}, &land, {1300, 560}, {0, 110}, *exit);
    exit->PopUp_Ad_Portrait =
        ExitVariant(s, h, "PopUp_Ad_Portrait", {760, 1000}, &port, {520, 700}, {0, 130}, *exit);
    exit->PopUp_NoAd = ExitVariant(s, h, "PopUp_NoAd", {900, 340}, nullptr, {}, {}, *exit);
    exit->ExitAdImg_L = land;
    exit->ExitAdImg_P = port;
}

// The page has no button, so the player cannot dismiss it from here; opening and closing are left
// to its handler.
void BuildAdBreak(eng::Scene& s, eng::Transform* root) {
    auto* page = kit::page(s, root, "AdBreakPop", palette::kDim);
    page->add_component<AdBreakPopHandler>();
    // Shown only while a video is on its way: the keys wait for it, the back key too.
    page->add_component<eng::FocusScope>()->modal = true;
    eng::Transform* t = &page->transform();
    kit::label(s, t, "Title", {0.5f, 0.55f}, {0, 0}, {1200, 120}, "Ad Break", 80)->color =
        palette::kTitleGold;
    kit::label(s, t, "Hint", {0.5f, 0.45f}, {0, 0}, {1200, 60}, "Your video is on its way", 34);
}

// The card's widgets are stacked from its centre: the picture covers y from -140 to 320, the
// heading from -230 to -170 and the description from -300 to -240, so a change to one height needs
// the others checked.
void BuildNativeAd(eng::Scene& s, eng::Transform* root) {
    auto* page = kit::page(s, root, "NativeAdPage", palette::kDim);
    auto* native = page->add_component<NativeAdHandler>();
    eng::Transform* t = &page->transform();
    auto* card = kit::panel(s, t, "Card", {0.5f, 0.5f}, {0, 0}, {1100, 760}, palette::kCard, true);
    eng::Transform* c = &card->transform();
    native->NativeAdImg =
        Picture(kit::element(s, c, "NativeAdImg", {0.5f, 0.5f}, {0, 90}, {1000, 460}));
    // The heading and the description start empty and are given to the handler as pointers for the
    // advert's own words.
    native->HeadingTxt =
        kit::label(s, c, "HeadingTxt", {0.5f, 0.5f}, {0, -200}, {1000, 60}, "", 40);
    native->DescriptionTxt =
        kit::label(s, c, "DescriptionTxt", {0.5f, 0.5f}, {0, -270}, {1000, 60}, "", 28);
    eng::Ref<NativeAdHandler> n = native;
    kit::button(s, c, "Btn_Close", {1, 1}, {-60, -50}, {90, 80}, "X", [n] {
        if (n) n->Close();
    });
}

// A separate canvas at 1050 keeps the question above the service pages at 950 but below the toast.
// The ConsentPage component sits on the card itself, so the card and its logic are switched on and
// off together.
void BuildConsent(eng::Scene& s) {
    auto* canvas = Canvas(s, "ConsentCanvas", 1050);
    // A card along the bottom, without a backdrop: the menu behind it stays usable.
    auto* card = kit::panel(s, &canvas->transform(), "ConsentPage", {0.5f, 0}, {0, 190},
                            {1500, 340}, palette::kCard, true);
    auto* page = card->add_component<ConsentPage>();
    eng::Transform* c = &card->transform();
    kit::label(s, c, "Title", {0.5f, 1}, {0, -50}, {1400, 60}, "Your privacy", 42)->color =
        palette::kTitleGold;
    kit::label(s, c, "Body", {0.5f, 0.5f}, {0, 20}, {1400, 110},
               "We show adverts to keep the game free. May our advertising partners use data "
               "from this device to choose adverts that suit you?",
               28);
    eng::Ref<ConsentPage> p = page;
    kit::ButtonStyle yes;
    yes.color = kit::kActionColor;
    yes.font_size = 32;
    yes.highlight = true;
    // Both answers have the same size and font, and differ only in colour and caption.
    kit::ButtonStyle no = yes;
    no.color = {0.3f, 0.32f, 0.36f, 1};
    kit::button(
        s, c, "Btn_Consent", {0.5f, 0}, {-220, 70}, {380, 90}, "Consent",
        [p] {
            if (p) p->Btn_Consent();
        },
        yes);
    kit::button(
        s, c, "Btn_DoNotConsent", {0.5f, 0}, {220, 70}, {380, 90}, "Do not consent",
        [p] {
            if (p) p->Btn_DoNotConsent();
        },
        no);
    // The keys answer the question while it is open; the back key does not skip it.
    card->add_component<eng::FocusScope>()->modal = true;
}

// At 1100 this is the highest canvas built here, so a message stays readable over the consent card
// too.
void BuildToast(eng::Scene& s) {
    auto* canvas = Canvas(s, "ToastCanvas", 1100);
    auto* toast = canvas->add_component<ToastHandler>();
    auto* box = kit::panel(s, &canvas->transform(), "Toast", {0.5f, 0.13f}, {0, 0}, {1100, 96},
                           {0, 0, 0, 0.8f}, false);
    // The handler lives on the canvas rather than on this box, so the box can be hidden without
    // deactivating the handler's object.
    toast->Toast = box;
    toast->ToastBg = box->get_component<eng::Image>();
    toast->ToastTxt = kit::caption(s, &box->transform(), "ToastTxt", "", 36);
}

}  // namespace service_pages_detail

void build_service_pages(eng::Scene& s) {
    namespace spd = service_pages_detail;
    // 950 also lies above the start-up loading canvas, which uses 900.
    auto* canvas = spd::Canvas(s, "ServicePages", 950);
    eng::Transform* root = &canvas->transform();
    spd::BuildMenuPromotion(s, root);
    spd::BuildAdBreak(s, root);
    spd::BuildNativeAd(s, root);
    spd::BuildExitPopUp(s, root);  // last: above the others
    // These two make their own canvases, so their place against the pages comes from sort order
    // and not from the order of these calls.
    spd::BuildConsent(s);
    spd::BuildToast(s);
}

}  // namespace game
