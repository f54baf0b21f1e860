#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

// The menu scene's controller: the main menu and settings pages, opening level selection and
// the gun upgrade page, the sound switch and the menu music. Every menu button calls OnBtnClick
// with its name.
class MenuHandler : public eng::Component {
public:
    static inline eng::Registered<MenuHandler> _instance;

    std::vector<eng::Ref<eng::GameObject>> mg_UIObjs;  // 0 the main menu, 1 the settings page
    eng::Ref<eng::GameObject> mg_LvlSel;
    eng::Ref<eng::GameObject> mg_Upgrade;
    eng::Ref<eng::GameObject> Text_SoundOn, Text_SoundOff;

    void awake() override { _instance = this; }
    void start() override;

    void OnBtnClick(const std::string& _str);
    void Call_LvlSel(bool _isactive);
    void Call_Upgrade(bool _status);
    void Enable_UIObj(int ID);
    void checkForSoundButtons();
    void DisableObj(float _delay, eng::Ref<eng::GameObject> _Obj);

private:
    eng::Routine PageSwitch(int ID);
    eng::Routine DisableAfter(float delay, eng::Ref<eng::GameObject> obj);
};

}  // namespace game
