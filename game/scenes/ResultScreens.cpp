/*
 * Builds the object trees of the result screens, the video offers and the tutorial hints in code.
 * Each builder adds a component, makes panels, labels and buttons, and stores the ones to be
 * animated or toggled in that component's fields. Nothing moves here: objects get a starting pose,
 * off screen, at scale 0 or inactive. Drawing order follows child order, so what is created or
 * re-attached later lies on top. The offers and the tutorial builder both rearrange the canvas'
 * children, so the HUD pages have to exist before them.
 */
#include "game/scenes/ResultScreens.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/hud/HelpManager.h"
#include "game/hud/PlayAreaManager.h"
#include "game/hud/Tween_LC.h"
#include "game/hud/Tween_LF.h"
#include "game/hud/Tween_VideoPopUp.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/Palette.h"
#include "game/ui/AlphaScript.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Transform;
using eng::Vec2;

// Scales x and y only and keeps z at 1. Scale 0 makes an object invisible while it stays active.
void rs_scale(GameObject* o, float s) {
    o->transform().set_local_scale({s, s, 1});
}

// A statistic row: its name on the left and its counter on the right.
GameObject* rs_stat_panel(eng::Scene& s, Transform* parent, const std::string& name,
                          const std::string& title, float row, eng::Ref<eng::Text>& value) {
    // At scale 0.8 the 900 wide panel covers 720, so at x = -2000 its right edge is at -1640, well
    // left of the 1920 wide frames, which begin at -960.
    GameObject* p =
        kit::panel(s, parent, name, {0.5f, 0.5f}, {-2000, row}, {900, 90}, palette::kResultPanel);
    rs_scale(p, 0.8f);
    kit::label(s, kit::tf(p), "Name", {0.5f, 0.5f}, {-220, 0}, {420, 80}, title, 38);
    // `value` refers to a field of the caller's component, so this assignment links the counter to
    // it.
    value = kit::label(s, kit::tf(p), "Value", {0.5f, 0.5f}, {280, 0}, {300, 80}, "0", 46);
    value->color = palette::kStarGold;
    return p;
}

}  // namespace

void build_level_complete_screen(eng::Scene& s, GameObject* page) {
    Transform* pt = kit::tf(page);
    auto* lc = page->add_component<Tween_LC>();
    // A 170 high frame centred at 455 ends at 455 + 85 = 540, half the height of a 1080 screen.
    lc->FrameHeight = 455;  // the frames close onto the top and bottom of the screen
    // Indexed like the panels in the loop below: head shots, accuracy, kills, medals. Rows are 110
    // apart and a scaled panel is 90 * 0.8 = 72 high, which leaves gaps of 38.
    lc->RowHeights = {290, 180, 70, -40};

    lc->Bg = kit::panel(s, pt, "Bg", {0.5f, 0.5f}, {0, 0}, {1300, 900}, {0.05f, 0.07f, 0.1f, 0.9f});
    // At 1500 the frame's near edge is at 1415, far outside the 540 where the screen ends.
    lc->UpFrame =
        kit::panel(s, pt, "UpFrame", {0.5f, 0.5f}, {0, 1500}, {1920, 170}, palette::kResultFrame);
    lc->DownFrame = kit::panel(s, pt, "DownFrame", {0.5f, 0.5f}, {0, -1500}, {1920, 170},
                               palette::kResultFrame);
    // A child of the frame, so it travels with it. The offset of 3 is half the strip's height of
    // 6, which keeps the strip flush with the frame's inner edge.
    kit::panel(s, kit::tf(lc->UpFrame.get()), "Edge", {0.5f, 0}, {0, 3}, {1920, 6},
               palette::kStarGold);
    kit::panel(s, kit::tf(lc->DownFrame.get()), "Edge", {0.5f, 1}, {0, -3}, {1920, 6},
               palette::kStarGold);

    // The burst: a gold diamond that flashes in behind the stars.
    GameObject* burst = kit::element(s, pt, "CircleObj", {0.5f, 0.5f}, {0, 110}, {250, 250});
    // The quarter-right-angle turn makes the square a diamond. Its child image inherits both this
    // turn and the scale of 0.
    burst->transform().set_local_euler_angles({0, 0, 45});
    rs_scale(burst, 0);
    lc->CircleObj = burst;
    GameObject* circle = kit::stretched(s, kit::tf(burst), "Circle");
    // Alpha 0, so the image stays invisible even once the burst is scaled up, until its alpha is
    // raised.
    kit::image(circle, {1, 0.9f, 0.5f, 0}, false);
    circle->add_component<AlphaScript>();
    lc->Circle = circle;

    auto* ttl1 = kit::label(s, pt, "Ttl1", {0.5f, 0.5f}, {0, 300}, {700, 80}, "LEVEL COMPLETE", 44);
    ttl1->color = palette::kStarGold;
    rs_scale(&ttl1->game_object(), 0);
    lc->Ttl1 = &ttl1->game_object();

    auto at = kit::row(3, 170.0f, {0, 110});
    for (size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Grey and gold stars share a position and size, and the gold one is created second, so it
        // covers its grey one completely. Both lists are filled in the same order: index 0 is the
        // star named 1.
        GameObject* grey = kit::panel(s, pt, "StarGrey_" + n, {0.5f, 0.5f}, at[i], {110, 110},
                                      {0.35f, 0.35f, 0.38f, 0.9f});
        grey->transform().set_local_euler_angles({0, 0, 45});
        grey->set_active(false);
        lc->StarsGrey.push_back(grey);
        GameObject* gold =
            kit::panel(s, pt, "StarGold_" + n, {0.5f, 0.5f}, at[i], {110, 110}, palette::kStarGold);
        gold->transform().set_local_euler_angles({0, 0, 45});
        gold->set_active(false);
        lc->StarsGold.push_back(gold);
    }

    auto* ttl2 = kit::label(s, pt, "Ttl2", {0.5f, 0.5f}, {0, 400}, {900, 90}, "MISSION REPORT", 60);
    rs_scale(&ttl2->game_object(), 0);
    lc->Ttl2 = &ttl2->game_object();
    // The two lines enclose the rows: the top panel reaches 290 + 36 = 326, below 350, and the
    // bottom one -40 - 36 = -76, above -110. Changing the row heights means checking these too.
    for (float y : {350.0f, -110.0f}) {
        GameObject* line =
            kit::panel(s, pt, "Line", {0.5f, 0.5f}, {0, y}, {700, 4}, palette::kStarGold);
        line->set_active(false);
        lc->Lines.push_back(line);
    }

    // The row of -2000 is a placeholder that the loop below replaces.
    lc->Panel_HS = rs_stat_panel(s, pt, "Panel_HS", "Head shots", -2000, lc->Text_HS);
    lc->Panel_Accu = rs_stat_panel(s, pt, "Panel_Accu", "Accuracy", -2000, lc->Text_Accu);
    lc->Panel_TK = rs_stat_panel(s, pt, "Panel_TK", "Kills", -2000, lc->Text_TK);
    // This row holds two counters, so it is put together by hand, with the size and scale that
    // `rs_stat_panel` uses.
    GameObject* tr = kit::panel(s, pt, "Panel_TR", {0.5f, 0.5f}, {-2000, -2000}, {900, 90},
                                palette::kResultPanel);
    rs_scale(tr, 0.8f);
    lc->Panel_TR = tr;
    kit::label(s, kit::tf(tr), "Medals", {0.5f, 0.5f}, {-320, 0}, {200, 80}, "Medals", 34);
    lc->Text_TR1 =
        kit::label(s, kit::tf(tr), "Text_TR1", {0.5f, 0.5f}, {-120, 0}, {200, 80}, "0", 46);
    kit::label(s, kit::tf(tr), "Cash", {0.5f, 0.5f}, {110, 0}, {160, 80}, "Cash", 34);
    lc->Text_TR2 =
        kit::label(s, kit::tf(tr), "Text_TR2", {0.5f, 0.5f}, {310, 0}, {240, 80}, "0", 46);
    lc->Text_TR1->color = lc->Text_TR2->color = palette::kStarGold;
    // The panels start off to the left; their rows are where the layout puts them.
    for (size_t i = 0; i < 4; ++i) {
        // The order of this choice must match `RowHeights`, which needs four entries. For i = 2
        // the kills panel goes to (-2000, 70).
        GameObject* p = (i == 0   ? lc->Panel_HS
                         : i == 1 ? lc->Panel_Accu
                         : i == 2 ? lc->Panel_TK
                                  : lc->Panel_TR)
                            .get();
        p->get_component<eng::RectTransform>()->set_anchored_position({-2000, lc->RowHeights[i]});
    }

    // Has the height and size of the closed lower frame and is created after it, so it covers that
    // frame once it reaches x = 0. At -2200 its right edge is at -1240, out of view.
    lc->DownBar = kit::panel(s, pt, "DownBar", {0.5f, 0.5f}, {-2200, -455}, {1920, 170},
                             palette::kResultFrame);
    // Keys and a gamepad answer the page from its first (leftmost) button on.
    page->add_component<eng::FocusScope>();
}

eng::Text* build_level_fail_screen(eng::Scene& s, GameObject* page) {
    Transform* pt = kit::tf(page);
    auto* lf = page->add_component<Tween_LF>();
    // The mask is built with height 0 and this value is kept apart from it. At 400 high around y =
    // 60 it would span -140 to 260, behind both the title and the reason line.
    lf->MaskHeight = 400;
    lf->Mask_LF = kit::panel(s, pt, "Mask_LF", {0.5f, 0.5f}, {0, 60}, {1920, 0},
                             {0.45f, 0.08f, 0.06f, 0.85f});
    auto* ttl = kit::label(s, pt, "Ttl", {0.5f, 0.5f}, {0, 170}, {900, 100}, "MISSION FAILED", 72);
    rs_scale(&ttl->game_object(), 0);
    lf->Ttl = &ttl->game_object();
    lf->DownPanel = kit::panel(s, pt, "DownPanel", {0.5f, 0.5f}, {-2200, -100}, {1920, 160},
                               palette::kResultFrame);
    page->add_component<eng::FocusScope>();
    // The line is empty until the caller sets its text. It is created last, so it is drawn over
    // the mask.
    return kit::label(s, pt, "Text_LF", {0.5f, 0.5f}, {0, 50}, {700, 70}, "", 44);
}

// Any of the HUD's page fields that are null are skipped at the end, so a page assigned to
// `PlayAreaManager` after this call stays under the offers. The pages are re-attached in list
// order, which puts help on top.
void build_video_offers(eng::Scene& s, Transform* canvas) {
    GameObject* holder = kit::stretched(s, canvas, "VideoPopUps");
    auto* offers = holder->add_component<Tween_VideoPopUp>();
    // The callbacks hold this reference and test it before use, so a press does nothing when it is
    // empty.
    eng::Ref<Tween_VideoPopUp> ref(offers);
    // The name is copied into a string that the callback owns. All four pop-up buttons go through
    // `OnBtnClick`, told apart only by the object name, so a renamed button has to be renamed
    // there as well.
    auto click = [ref](const char* name) {
        return [ref, n = std::string(name)] {
            if (ref) ref->OnBtnClick(n);
        };
    };
    kit::ButtonStyle action;
    action.color = kit::kActionColor;
    action.font_size = 34;
    action.highlight = true;
    kit::ButtonStyle plain;
    plain.font_size = 30;
    plain.highlight = true;

    GameObject* open = kit::button(
        s, kit::tf(holder), "Btn_TimeOffer", {0.5f, 1}, {210, -85}, {170, 50}, "+30 s",
        [ref] {
            if (ref) ref->Show_TimePopUp();
        },
        action);
    open->set_active(false);
    offers->Btn_TimeOffer = open;

    struct OfferText {
        const char* name;
        const char* title;
        const char* body;
        const char* watch;
        const char* close;
    };
    // The order matters: entry 0 is stored as the time pop-up and entry 1 as the life pop-up.
    const OfferText texts[] = {
        {"Panel_TimePopUp", "More time?", "Watch a video for 30 more seconds.", "Btn_TimeVideo",
         "Btn_TimeClose"},
        {"Panel_LifePopUp", "Another life?", "Watch a video to get back up with 50 health.",
         "Btn_LifeVideo", "Btn_LifeClose"}};
    for (size_t i = 0; i < 2; ++i) {
        const OfferText& t = texts[i];
        GameObject* p = kit::panel(s, kit::tf(holder), t.name, {0.5f, 0.5f}, {0, 40}, {820, 420},
                                   {0.07f, 0.09f, 0.12f, 0.96f}, true);
        kit::label(s, kit::tf(p), "Title", {0.5f, 0.5f}, {0, 140}, {760, 80}, t.title, 54)->color =
            palette::kStarGold;
        kit::label(s, kit::tf(p), "Desc", {0.5f, 0.5f}, {0, 40}, {760, 80}, t.body, 32);
        GameObject* watch = kit::button(s, kit::tf(p), t.watch, {0.5f, 0.5f}, {-170, -110},
                                        {300, 90}, "Watch video", click(t.watch), action);
        // Keys and a gamepad start on the watch button of the pop-up.
        p->add_component<eng::FocusScope>()->first = watch->get_component<eng::Selectable>();
        kit::button(s, kit::tf(p), t.close, {0.5f, 0.5f}, {170, -110}, {300, 90}, "No thanks",
                    click(t.close), plain);
        // Hidden twice over: showing the pop-up takes both activating it and raising its scale.
        rs_scale(p, 0);
        p->set_active(false);
        (i == 0 ? offers->Panel_TimePopUp : offers->Panel_LifePopUp) = p;
    }
    // The HUD's own pages (pause, help, result pages) dim the offers and their button too.
    if (auto* hud = canvas->game_object().get_component<PlayAreaManager>())
        for (auto* page :
             {&hud->mg_Revive, &hud->Obj_LC, &hud->Obj_LF, &hud->mg_Pause, &hud->mg_Help})
            if (*page) {  // to the end of the canvas' children: drawn last
                (*page)->transform().set_parent(nullptr, false);
                (*page)->transform().set_parent(canvas, false);
            }
}

void build_tutorial(eng::Scene& s, Transform* canvas, GameObject* blocker) {
    GameObject* holder = kit::stretched(s, canvas, "Tutorial");
    holder->set_active(false);  // awake switches the blocker off, so it must be set first
    auto* help = holder->add_component<HelpManager>();
    help->ColliderObj = blocker;
    // Runs parallel to `slots`: each name and the field at the same index belong to one hint.
    const char* names[] = {"SwipeToRotateHelp", "MoveJoyHelp", "CrouchHelp", "FireHelp"};
    eng::Ref<eng::GameObject>* slots[] = {&help->SwipeToRotateHelpObj, &help->MoveJoyHelpObj,
                                          &help->CrouchHelpObj, &help->FireHelpObj};
    for (size_t i = 0; i < 4; ++i) {
        // All four hints occupy the same spot, 78% of the way up the canvas, so two shown together
        // would overlap.
        GameObject* hint = kit::panel(s, kit::tf(holder), names[i], {0.5f, 0.78f}, {0, 0},
                                      {1300, 90}, {0, 0, 0, 0.6f});
        kit::panel(s, kit::tf(hint), "Mark", {0, 0.5f}, {8, 0}, {12, 90}, palette::kStarGold);
        // A hint never takes a press meant for the controls under it.
        kit::caption(s, kit::tf(hint), "Text", "", 38)->raycast_target = false;
        hint->set_active(false);
        *slots[i] = hint;
    }
    // The hints lie over the play area's controls but under every page (pause, results, offers,
    // help): the pages built before them move up, above the hints.
    std::vector<Transform*> pages;
    // The flag is set after the test, so the play area itself and whatever comes before it stay in
    // place. Without a child named "PlayArea" no page moves and the hints stay on top.
    bool above_play_area = false;
    for (Transform* c : canvas->children()) {
        if (above_play_area && c != &holder->transform()) pages.push_back(c);
        if (c->game_object().name == "PlayArea") above_play_area = true;
    }
    // Moving happens in a second loop because re-attaching changes the child list walked above.
    // Order among the pages is kept: PlayArea, A, B, Tutorial becomes PlayArea, Tutorial, A, B.
    for (Transform* page : pages) {
        page->set_parent(nullptr, false);
        page->set_parent(canvas, false);
    }
    // Activated only now, when the blocker and all four hint fields are filled.
    holder->set_active(true);
}

}  // namespace game
