#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
class Slider;
class AudioSource;
}  // namespace eng

namespace game {

class AIproperties;

// The squad-battle HUD: the registry of every agent of both teams, the balancing of the AI team
// against the player team, the level's kill target, team portraits and names, the zoom toggle,
// the pause panel, the resume countdown and the way home. In solo mode it is a plain one-team
// HUD without balancing.
class UIcontrol : public eng::Component {
public:
    // Class-wide within a run; they outlive a level, and a new HUD resets them.
    static inline eng::PerEngine<bool> Enableshoot{false};
    static inline eng::PerEngine<bool> Enablezoom{false};
    static inline eng::PerEngine<bool> CheckCrouch{false};
    static inline eng::PerEngine<bool> CheckJump{false};
    static inline eng::Registered<UIcontrol> Obj;
    static inline eng::PerEngine<int> Leveltarget{0};
    static inline eng::PerEngine<int> Noofenemieskilled{0};
    static inline eng::PerEngine<int> Noofheadshots{0};
    static inline eng::PerEngine<int> Levelselected{2};
    static inline eng::PerEngine<int> Noofplayerteammates{0};
    static inline eng::PerEngine<int> Noofplayerteammatesdied{0};
    static inline eng::PerEngine<int> Sensitivityvalue{0};

    eng::Ref<eng::Image> Crosshair_;
    eng::Ref<eng::Image> Sniperscope;
    eng::Vec2 SniperscopeNativeSize{1080, 1080};
    eng::Ref<eng::GameObject> Pauseset;
    eng::Ref<eng::GameObject> Resumepageset;
    eng::Ref<eng::Image> Resumefillimg;
    eng::Ref<eng::GameObject> Loadingset;
    std::vector<eng::Ref<AIproperties>> AllAIagents;
    bool Isresumepageopened = false;
    eng::Ref<eng::AudioSource> Ambiencesource;
    eng::Ref<eng::AudioSource> Othersoundsource;
    std::vector<eng::ClipPtr> Othersoundclips;
    eng::Ref<eng::GameObject> Chopperalertmessageobj;
    eng::Ref<eng::GameObject> Profilepicset;
    eng::Ref<eng::GameObject> Healthset;
    eng::Ref<eng::Slider> slidervalue;
    std::vector<eng::Ref<eng::Image>> AllplayerTeamimages, AllAIplayerimages;
    std::vector<eng::Ref<eng::Text>> AllplayerTeamNames, AllAIplayerTeamnames;
    std::vector<std::string> Allusernames;
    std::vector<int> Allcharactersindextlist, Allrobotindexlist, Alldroneindexlist;
    bool IsSolomode = false;
    float Allplayersstrength = 500;
    float AllAIplayersstrength = 500;
    float Allplayersdamage = 100;
    float AllAIplayersdamage = 200;
    float assinghealthvalue = 0;
    float assigndamagevalue = 0;
    float timervalue = 5;
    bool IsTouch = false;
    bool IsEngaged = false;
    int countPlayer = 1;
    int count = 0;
    // The kill counter a player reads ("Kills 2/8").
    eng::Ref<eng::Text> Text_Kills;

    // Agents
    void SetPlayerTeamDetails(int Indexvalue, const std::string& img, const std::string& Nametext,
                              AIproperties* iproperties);
    void SetAIPlayerTeamDetails(int Indexvalue, const std::string& img, const std::string& Nametext,
                                AIproperties* iproperties);
    void EnableAllPlayerAgents();
    void DisEngageallAgents();
    void EnableEngageallAgents();

    // Buttons
    void CheckZoomstatus();
    void Showpauseset();
    void Hidepauseset();
    void Gotohomenow();
    void ShowResuemPage();
    void HideResumepage();
    void Shootnow() { Enableshoot = true; }
    void DisableJumpe() { CheckJump = false; }
    void CheckTouchStart() { IsTouch = true; }
    void CheckTouchEnd() { IsTouch = false; }
    void CheckSlidervalue();
    void Playothersoundsource(int indexvalue);
    void Settarget() {}

    // Draws
    static int GetRandomPlayerNumber();
    static int GetRandomRobotsNumber();
    static int GetRandomDroneNumber();
    static std::string GetRandomplayername();
    void DisablePlayerIcon(int indexvalue);
    void DisableAIplayerIcon(int indexvalue);

    // Balancing, 0.25 s after start; ApplyBalancing takes the draw r (1..100).
    void CheckHealthStatus();
    void ApplyBalancing(int r);
    static float BalanceMultiplier(int r) { return r < 50 ? 1.5f : 1.15f; }

    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;
};

}  // namespace game
