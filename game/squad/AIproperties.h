#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "game/tactics/AgentEvents.h"

namespace eng {
class Animator;
class NavAgent;
class AudioSource;
}  // namespace eng

namespace game {

namespace tactics {
class Brain;
class AimRotation;
class AgentSound;
class CoverFinder;
class AgentGun;
class AnimationDriver;
class TeamRecord;
class AgentHealth;
}  // namespace tactics

// Binds one squad agent to the game: its team, bullet kind and damage, its behaviour switches,
// its place in the squad HUD, and switching all of its tactical parts off and on.
class AIproperties : public eng::Component, public tactics::AgentEvents {
public:
    enum class Teamtype { AIteam = 0, Playerteam = 1 };
    enum class Bullettype {
        Rifle = 0,
        Smg = 1,
        Sniper = 2,
        Shotgun = 3,
        Missile2 = 4,
        Dualbullet1 = 5,
        Dualbullet2 = 6,
        Laserbullet = 7,
        Sixbulletset = 8,
        Eightbullet = 9,
        Machinebullet = 10,
        DroneDualbullet = 11
    };
    enum class Granadetype { Granade1 = 0, Granade2 = 1 };

    Teamtype AIteamtype = Teamtype::AIteam;
    Bullettype _Currentbullettype = Bullettype::Rifle;
    Granadetype _currentgranade = Granadetype::Granade1;
    eng::Ref<eng::Animator> AIanim;
    eng::Ref<tactics::Brain> _Basescriptref;
    eng::Ref<tactics::AimRotation> _Rotatetoaimref;
    eng::Ref<tactics::AgentSound> _Soundscriptref;
    eng::Ref<tactics::CoverFinder> _Coverfinderref;
    eng::Ref<tactics::AgentGun> _Gunscript;
    eng::Ref<tactics::AnimationDriver> _Animationscriptref;
    eng::Ref<tactics::TeamRecord> _Targetscriptref;
    eng::Ref<tactics::AgentHealth> _Healthscriptref;
    eng::Ref<eng::GameObject> Guneffects;
    eng::Prefab Botdeadparticle;
    float Stopingdistance = 0;
    float StoreNavigationspeed = 0;
    bool IsHuman = true;
    bool IsDrone = false;
    float Damagevalue = 5;
    float Damagetoplayer = 1;
    eng::Ref<eng::GameObject> Followobj;
    std::string PlayerImage;  // portrait sprite
    std::string PlayerName;
    int Playerslistindexvalue = 0;
    eng::Ref<eng::NavAgent> m_Agent;
    eng::Ref<eng::NavAgent> _Thisagent;
    bool _isReachedNode = false;
    float _distBWNode = 0;
    eng::Ref<eng::AudioSource> BotAudiosource;
    std::vector<eng::ClipPtr> Movesounds;
    int Randomnum = 0;

    // The level-file entry this agent stands for in an enemy wave (its spawn point), taken off
    // the wave when the agent dies.
    eng::Ref<eng::GameObject> WaveEntry;

    void SetTeamsNow();
    void SetPatrolbehaviournow();
    void SetSearchbehaviournow();
    void SetWanderNow();
    void SetSearchnow();
    void SetEngageNow();
    void SetStoppingDist();
    void Disableallcomponents();
    void Enableallcomponents();
    void Disablemapicon();
    void DisablePlayerIcon() {}

    // The gun's bullet index for a bullet kind; a value outside the kinds keeps `current`.
    static int BulletIndexOf(Bullettype type, int current);

    void on_enable() override;
    void start() override;
    void update() override;

    void OnAgentEngaging() override;
    void OnAgentDied() override;

private:
    void find_parts();
    // Set between a switch-off and the next switch-on: a second switch-off must not save the
    // zero speed it left over the speed the agent walked at.
    bool switched_off_ = false;
};

}  // namespace game
