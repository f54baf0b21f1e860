/*
 * Switches between the menu scene's pages and answers its buttons by name. Pages in mg_UIObjs
 * change through the PageSwitch routine, which takes a frame and a short wait, while level
 * selection and upgrade are switched at once by Call_LvlSel and Call_Upgrade. The start page
 * depends on mb_ShowLevelsel: level selection when set, the main menu otherwise.
 */
#include "game/menus/MenuHandler.h"

#include "engine/ui/graphic.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/UpgradeManager.h"
#include "game/services/Services.h"
#include "game/state/StaticVariables.h"
#include "game/ui/PageAnimHandler.h"

namespace game {

namespace {

void menu_set_active(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

void menu_tween_out(const eng::Ref<eng::GameObject>& page) {
    if (!page) return;
    if (auto* anim = page->get_component<PageAnimHandler>()) anim->Call_TweenOut();
}

}  // namespace

void MenuHandler::start() {
    services::ApplySoundSwitch();
    checkForSoundButtons();
    if (StaticVariables::mb_ShowLevelsel) {
        Call_LvlSel(true);
        // The page is activated first, then its row is placed and animated; a missing page or
        // component skips this step.
        if (auto* ls = mg_LvlSel ? mg_LvlSel->get_component<LevelSelectionHandler>() : nullptr)
            ls->Set_ScrollOnPosition();
    } else {
        Enable_UIObj(0);
    }
    services::StartMenuMusic();
}

void MenuHandler::OnBtnClick(const std::string& _str) {
    services::PlayButtonSound();
    if (_str == "Btn_Play") {
        services::LogEvent("MenuPage_Play");
        Call_LvlSel(true);
        if (auto* ls = mg_LvlSel ? mg_LvlSel->get_component<LevelSelectionHandler>() : nullptr)
            ls->Set_ScrollOnPosition();
    } else if (_str == "Btn_Settings") {
        Enable_UIObj(1);
    } else if (_str == "Btn_SetBack") {
        Enable_UIObj(0);
    } else if (_str == "Btn_LSBack") {
        Enable_UIObj(0);
        // Call_LvlSel also hides the main menu, but the switch requested above shows it later,
        // after its waits, so the menu still ends up visible.
        Call_LvlSel(false);
    } else if (_str == "Btn_Sound") {
        services::ToggleSound();
        // The labels are read again from the saved status 0.1 s after the toggle.
        invoke("checkForSoundButtons", 0.1f, [this] { checkForSoundButtons(); });
    } else if (_str == "Btn_Privacy") {
        services::OpenPrivacyPolicy();
    } else if (_str == "Btn_MG") {
        services::ShowMoreGames();
    }
    // "Btn_FreeCash", "Btn_SignIn", "Btn_LB", "Btn_Ach", "Btn_Promo" and any other name: the
    // click only.
}

void MenuHandler::Call_LvlSel(bool _isactive) {
    // The main menu is hidden for either value of _isactive, so closing level selection does not
    // bring it back; callers ask for that through Enable_UIObj(0).
    if (!mg_UIObjs.empty()) menu_set_active(mg_UIObjs[0], false);
    menu_set_active(mg_LvlSel, _isactive);
    if (_isactive) {
        services::LogEvent("LevelSelectionPage");
        services::RunPage(services::Page::LvlSelection, 1, 0);
    }
}

void MenuHandler::Call_Upgrade(bool _status) {
    menu_set_active(mg_Upgrade, _status);
    if (_status) {
        services::LogEvent("UpgradePage");
        services::PageTweenIn(mg_Upgrade);
    } else if (auto* up = mg_Upgrade ? mg_Upgrade->get_component<UpgradeManager>() : nullptr) {
        // The guns are objects of their own in mg_Guns, so closing the page switches them off as
        // well.
        up->Disable_Upgrade();
    }
}

void MenuHandler::Enable_UIObj(int ID) {
    // Switches do not cancel each other: each hides every page and shows its own.
    start_routine("Enable_UIObj", PageSwitch(ID));
}

eng::Routine MenuHandler::PageSwitch(int ID) {
    co_await eng::next_frame();
    for (auto& page : mg_UIObjs) {
        menu_tween_out(page);
        menu_set_active(page, false);
    }
    co_await eng::wait_seconds(0.1f);
    // An ID outside the list, or an empty slot, ends here with all pages hidden.
    if (ID < 0 || size_t(ID) >= mg_UIObjs.size() || !mg_UIObjs[size_t(ID)]) co_return;
    mg_UIObjs[size_t(ID)]->set_active(true);
    services::PageTweenIn(mg_UIObjs[size_t(ID)]);
    if (ID == 0) {
        services::LogEvent("MenuPage");
        services::RunPage(services::Page::Menu, 1, 0);
    }
}

void MenuHandler::checkForSoundButtons() {
    // Status 1 means sound on; any other value shows the off label.
    const bool on = StaticVariables::_iSoundStatus() == 1;
    menu_set_active(Text_SoundOn, on);
    menu_set_active(Text_SoundOff, !on);
}

void MenuHandler::DisableObj(float _delay, eng::Ref<eng::GameObject> _Obj) {
    start_routine("DisableObj", DisableAfter(_delay, std::move(_Obj)));
}

// The reference is taken by value so that the routine holds its own copy across the wait.
eng::Routine MenuHandler::DisableAfter(float delay, eng::Ref<eng::GameObject> obj) {
    co_await eng::wait_seconds(delay);
    menu_set_active(obj, false);
}

}  // namespace game
