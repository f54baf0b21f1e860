#pragma once
#include <string>

namespace game {

// The game's scenes by name, in build order; every reference to a scene goes through here.
struct SceneNames {
    static inline const std::string Start = "Start";  // the services object; survives loads
    static inline const std::string Menu = "0_Menu";
    static inline const std::string Loading = "LoadingScene";
    static inline const std::string MudEnvi = "1_Mud_Envi";
    static inline const std::string MilitaryEnvi = "2_Military_Envi";
    static inline const std::string CityEnvi = "3_City_Envi";
    // The squad-battle scene; its levels keep their star records under their own numbers.
    static inline const std::string AbandonedCity = "1_AbandonedCity";
    // Not in the build order: a showcase of the UI effects.
    static inline const std::string UIDemo = "UIDemo";
    // The ad test menu and its two test scenes; registered only with the developer switch.
    static inline const std::string MenuSample = "MenuSample";
    static inline const std::string LevelSelectionSample = "LevelSelectionSample";
    static inline const std::string AdsCheckPage = "AdsCheckPage";

    // One of the three environment scenes that play the levels of a level file.
    static bool IsLevelScene(const std::string& name) {
        return name == MudEnvi || name == MilitaryEnvi || name == CityEnvi;
    }
};

}  // namespace game
