#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "game/level/GameStates.h"

namespace game {

class LevelInfo;
class Tween_LC;

// In-game state, level statistics, consumable labels and the game-manager path of winning and
// failing, with the level-complete bookkeeping.
class GameManager : public eng::Component {
public:
    static inline eng::Registered<GameManager> myScript;

    GameStates CurrentGameState = GameStates::At_InGame;
    eng::Ref<eng::GameObject> mg_Envi;
    std::vector<float> LevelTime;  // seconds, index level - 1
    eng::Ref<eng::GameObject> Pause_Obj, LevelFail_Obj, LevelComplete_Obj;
    eng::Ref<LevelInfo> scr_LevelInfo;
    eng::Ref<eng::Text> Text_Grenade, Text_FireBottle;
    int Count_Grenade = 0;
    int Count_FireBottle = 0;
    int ShootedBulletCount = 0;
    int TotalKills = 0;
    int HeadShotCount = 0;
    float Accuracy = 0;
    // What the level-complete bookkeeping paid, for the result screen to count to.
    int MedalsPaid = 0;
    int CashPaid = 0;
    std::vector<eng::Prefab> mlist_Humans;
    std::vector<char> temp;

    void awake() override;
    void start() override;
    void update() override;

    void UpdateConsumables();
    void LevelWin_Call(float Delay);
    void LevelFail_Call();
    void PushMedalPrefs(int MedalsToAdd);
    void PushCashPrefs(int CashToAdd);

    void BtnPause_Call();
    void BtnPause_CallOut();
    void BtnRetry_Call();
    void BtnHome_Call();
    void BtnNext_Call();

    // The star record key of a level in the active scene.
    static std::string StarRecordKey(int level);
    // Earns level L's stars from this level's statistics and writes its record; the new record.
    // Both ways of winning call it: a level won by its targets keeps its stars too.
    std::string RecordStars(int L);
    // The level being played: the level manager's choice, else the stored current level.
    static int PlayedLevel();
    // What level selection shows for a level: its record under either key a win may have
    // written (the city scene's own numbering, or every other scene's), merged.
    static std::string ShownStars(int level);

private:
    void LevelCompleteBookkeeping();
    Tween_LC* LevelCompleteScreen() const;
    void LeaveThroughLoading(const std::string& scene);
};

}  // namespace game
