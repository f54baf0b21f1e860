/*
 * Offers one still-locked item in return for a rewarded video and, once the reward is granted,
 * reopens as a success view of the same item. Both views go through Open, and IsShowUnlockedPop
 * picks between them: the video callback sets it before reopening, while awake and Close clear it.
 * Unlock flags and the place in the rotation are kept in eng::Prefs, not in the object.
 * SelectedUpgradeIndex is a position in the lists, not an item number.
 */
#include "game/menus/WatchToUnlockPopUp.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/services/Services.h"

namespace game {

namespace {

void popup_set_active(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

std::string popup_item_key(int item) {
    return "Sportbike_" + std::to_string(item);
}

}  // namespace

void WatchToUnlockPopUp::awake() {
    AdPopUpPage::awake();
    instance = this;
    IsShowUnlockedPop = false;
    popup_set_active(PopUp, false);
}

bool WatchToUnlockPopUp::IsItemUnlocked(int item) {
    return eng::Prefs::get_int(popup_item_key(item), 0) != 0;
}

eng::Text* WatchToUnlockPopUp::NoThanksLabel() const {
    return NoThanksBtn ? NoThanksBtn->get_component_in_children<eng::Text>() : nullptr;
}

void WatchToUnlockPopUp::Open() {
    // An empty list counts as all unlocked, so the offer below never indexes into it. The success
    // view is let through even when the item just won was the last locked one.
    bool all_unlocked = true;
    for (int item : UnlockUpgradeIndexs) all_unlocked = all_unlocked && IsItemUnlocked(item);
    if (all_unlocked && !IsShowUnlockedPop) return;
    if (!PopUp) return;
    PopUp->set_active(true);
    popup_set_active(WatchTounlockPop, false);
    popup_set_active(CongratulationsPop, false);
    for (auto& m : AllUpgrades) popup_set_active(m, false);

    auto show_model = [this](int index) {
        if (index >= 0 && size_t(index) < AllUpgrades.size())
            popup_set_active(AllUpgrades[size_t(index)], true);
    };
    if (IsShowUnlockedPop) {
        eng::Prefs::set_int("UpgradeSingleItemWatch", 1);
        popup_set_active(CongratulationsPop, true);
        show_model(SelectedUpgradeIndex);
        popup_set_active(ShowcaseCamera, true);
    } else {
        popup_set_active(WatchTounlockPop, true);
        const int count = int(UnlockUpgradeIndexs.size());
        int pos = eng::Prefs::get_int("CurrentUpgradeIndex", -1);
        // Advance one place, then step past unlocked items; every step is kept. Some item is
        // locked (checked above), so this ends within one round.
        for (int steps = 0; steps <= count; ++steps) {
            // With three items a stored 2 wraps to 0, the default -1 starts at 0, and a stored
            // place beyond a shortened list also falls back to 0.
            pos = pos + 1 >= count ? 0 : pos + 1;
            eng::Prefs::set_int("CurrentUpgradeIndex", pos);
            if (!IsItemUnlocked(UnlockUpgradeIndexs[size_t(pos)])) break;
        }
        SelectedUpgradeIndex = pos;
        show_model(pos);
        popup_set_active(ShowcaseCamera, true);
        if (NoThanksBtn) {
            NoThanksBtn->transform().set_local_scale({0, 0, 0});
            eng::tween::Options o;
            o.time = 0.5f;
            o.delay = 0.5f;
            o.ease = eng::tween::Ease::Spring;
            eng::tween::scale_to(*NoThanksBtn, {1, 1, 1}, o);
        }
    }
    // The panel slides in from above its place.
    PopUp->transform().set_local_position({0, 0, 0});
    eng::tween::Options slide;
    slide.time = 0.4f;
    slide.ease = eng::tween::Ease::Spring;
    slide.local = true;
    eng::tween::move_from(*PopUp, {0, 1000, 0}, slide);
    if (auto* label = NoThanksLabel()) label->set_alpha(0);
    // Reopening within two seconds would otherwise leave the earlier fade scheduled beside the new
    // one.
    cancel_invoke("FadeIn");
    invoke("FadeIn", 2.0f, [this] { FadeIn(); });
}

void WatchToUnlockPopUp::FadeIn() {
    eng::Text* label = NoThanksLabel();
    if (!label) return;
    eng::Ref<eng::Text> ref(label);
    eng::tween::Options o;
    o.time = 2.0f;
    eng::tween::value_to(
        label->game_object(), label->color.a, 1.0f,
        [ref](float a) {
            if (ref) ref->set_alpha(a);
        },
        o);
}

void WatchToUnlockPopUp::WatchToUnlockBtnClick() {
    if (SelectedUpgradeIndex < 0 || size_t(SelectedUpgradeIndex) >= UnlockUpgradeIndexs.size())
        return;
    // The item number is taken now, because the selection may have moved on by the time the video
    // ends.
    const int item = UnlockUpgradeIndexs[size_t(SelectedUpgradeIndex)];
    eng::Ref<WatchToUnlockPopUp> self(this);
    services::ShowRewardVideo([self, item](bool rewarded) {
        if (!rewarded) return;
        // The unlock is stored before the pop-up is tested, so a reward still counts when the
        // pop-up is gone.
        eng::Prefs::set_int(popup_item_key(item), 1);
        if (!self) return;
        self->IsShowUnlockedPop = true;
        self->Open();
    });
}

void WatchToUnlockPopUp::ContinueBtnClick() {
    Close();
}

void WatchToUnlockPopUp::Close() {
    IsShowUnlockedPop = false;  // the success view was seen
    popup_set_active(ShowcaseCamera, false);
    popup_set_active(PopUp, false);
}

}  // namespace game
