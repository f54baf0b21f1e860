/*
 * Sets up one squad or enemy agent and steers its parts: gun, brain, health, team record and
 * navigation. Enabling the object finds the parts and loads the gun's settings, start registers
 * the agent with the UI, and SetTeamsNow applies the side it fights for. From then on update holds
 * the agent at its first patrol node, the Set... methods switch the brain's behaviour, and a pair
 * of methods switches the parts off and on around a stored speed. On death the agent is counted
 * and taken out of the UI and the enemy wave.
 */
#include "game/squad/AIproperties.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "game/level/Level_Info.h"
#include "game/squad/CreateAIplayer.h"
#include "game/squad/UIcontrol.h"
#include "game/tactics/AgentGun.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/AgentParts.h"
#include "game/tactics/Brain.h"
#include "game/tactics/CoverFinder.h"
#include "game/tactics/TeamRecord.h"

namespace game {

// A type without a case keeps the index the gun already has. The numbers follow no order, so a new
// type needs its own line.
int AIproperties::BulletIndexOf(Bullettype type, int current) {
    switch (type) {
        case Bullettype::Rifle:
            return 0;
        case Bullettype::Smg:
            return 2;
        case Bullettype::Sniper:
            return 3;
        case Bullettype::Shotgun:
            return 1;
        case Bullettype::Missile2:
            return 11;
        case Bullettype::Dualbullet1:
            return 4;
        case Bullettype::Dualbullet2:
            return 5;
        case Bullettype::Laserbullet:
            return 6;
        case Bullettype::Sixbulletset:
            return 7;
        case Bullettype::Eightbullet:
            return 19;
        case Bullettype::Machinebullet:
            return 8;
        case Bullettype::DroneDualbullet:
            return 20;
    }
    return current;
}

// Both on_enable and SetTeamsNow call this, so teams can be set before the object was first
// enabled. Users of these references check them for null, as an agent may lack some parts.
void AIproperties::find_parts() {
    _Basescriptref = get_component<tactics::Brain>();
    _Rotatetoaimref = get_component<tactics::AimRotation>();
    _Soundscriptref = get_component<tactics::AgentSound>();
    _Coverfinderref = get_component<tactics::CoverFinder>();
    _Gunscript = get_component<tactics::AgentGun>();
    _Animationscriptref = get_component<tactics::AnimationDriver>();
    _Targetscriptref = get_component<tactics::TeamRecord>();
    _Healthscriptref = get_component<tactics::AgentHealth>();
}

void AIproperties::on_enable() {
    find_parts();
    if (auto gun = _Gunscript) {
        gun->BulletIndex = BulletIndexOf(_Currentbullettype, gun->BulletIndex);
        // Each grenade type other than Granade1 gets index 10.
        gun->GrenadeIndex = _currentgranade == Granadetype::Granade1 ? 9 : 10;
        gun->Properties = this;
    }
    if (auto brain = _Basescriptref) {
        brain->SideOffsetLeft = 0;
        brain->SideOffsetRight = 0;
        brain->IsRunning = false;
    }
    _Thisagent = get_component<eng::NavAgent>();
    Randomnum = Movesounds.empty() ? 0 : eng::Random::range(0, int(Movesounds.size()));
    if (auto nav = _Thisagent) {
        nav->stopping_distance = 1;
        // Gives a wander distance of 3, which stays beyond the stopping distance.
        if (auto brain = _Basescriptref) brain->WanderDistance = nav->stopping_distance + 2;
    }
}

void AIproperties::start() {
    m_Agent = get_component<eng::NavAgent>();
    if (auto ui = UIcontrol::Obj.ref()) {
        ui->AllAIagents.emplace_back(this);
        if (AIteamtype == Teamtype::Playerteam)
            ui->SetPlayerTeamDetails(0, PlayerImage, PlayerName, this);
        else
            ui->SetAIPlayerTeamDetails(0, PlayerImage, PlayerName, this);
    }
}

// Looks only at the first patrol node. The 1.2 m limit lies just above the stopping distance of 1
// set in on_enable, so an agent that halts short of the node still counts as arrived.
void AIproperties::update() {
    auto brain = _Basescriptref;
    if (!brain || brain->PatrolNodes.empty() || !brain->PatrolNodes.front()) return;
    _distBWNode =
        eng::distance(transform().position(), brain->PatrolNodes.front()->transform().position());
    if (_isReachedNode || _distBWNode > 1.2f) return;
    // The agent holds its node from now on, and may be alerted there.
    _isReachedNode = true;
    brain->Navigation.SetSpeed(0);
    if (switched_off_) StoreNavigationspeed = 0;  // switching on must not undo the hold
    if (auto t = _Targetscriptref) t->CanBeAlerted = true;
    brain->RunSpeed = 0;
    brain->SprintSpeed = 0;
}

// Reads AIteamtype and the current health, so both must be set before the call; a later change to
// either needs another call.
void AIproperties::SetTeamsNow() {
    find_parts();
    const bool ai = AIteamtype == Teamtype::AIteam;
    if (auto gun = _Gunscript) gun->AIteam = ai;
    if (auto h = _Healthscriptref) {
        h->AIteam = ai;
        for (auto& box : h->HitBoxes)
            if (box) box->AIteam = ai;
    }
    // The AI team is what the player fights: its soldiers carry the enemy tag.
    game_object().tag = ai ? "Enemy" : "Untagged";
    if (auto t = _Targetscriptref) {
        // The AI side is team 1 and the player's side team 2. Each lists the other as an enemy,
        // along with teams 0 and 3. The lists are filled before ApplyTeam is called.
        int team = ai ? 1 : 2;
        t->AlliedTeams = {team};
        t->EnemyTeams = ai ? std::vector<int>{0, 2, 3} : std::vector<int>{1, 0, 3};
        t->ApplyTeam(team);
    }
    // Damage grows with the agent's own health: 100 health gives 5. Without a health part it is 0.
    Damagevalue = (_Healthscriptref ? _Healthscriptref->health : 0.0f) / 20.0f;
    if (auto gun = _Gunscript) {
        gun->DamageToAgents = Damagevalue;
        gun->DamageToPlayer = Damagetoplayer;
    }
}

void AIproperties::SetPatrolbehaviournow() {
    auto brain = _Basescriptref;
    if (!brain) return;
    brain->CancelOverride();
    brain->SetIdleBehaviour(tactics::Brain::Patrol);
    // Undoes the distance of 10 from SetStoppingDist. With that left in place the agent would halt
    // far outside the 1.2 m at which update sees the node as reached.
    if (auto nav = get_component<eng::NavAgent>()) nav->stopping_distance = 1;
    brain->ReloadDefaultBehaviours();
}

void AIproperties::SetSearchbehaviournow() {
    auto brain = _Basescriptref;
    if (!brain) return;
    brain->CancelOverride();
    brain->SetIdleBehaviour(tactics::Brain::Search);
    brain->ReloadDefaultBehaviours();
}

void AIproperties::SetWanderNow() {
    // Drones keep the behaviour they have.
    if (IsDrone) return;
    auto brain = _Basescriptref;
    if (!brain) return;
    brain->CancelOverride();
    brain->SetIdleBehaviour(tactics::Brain::Wander);
    brain->ReloadDefaultBehaviours();
}

// Changes the idle behaviour alone. Unlike SetSearchbehaviournow it neither cancels an override
// nor reloads the default behaviours.
void AIproperties::SetSearchnow() {
    if (auto brain = _Basescriptref) brain->SetIdleBehaviour(tactics::Brain::Search);
}

void AIproperties::SetEngageNow() {
    if (auto brain = _Basescriptref) brain->StartEngaging();
}

void AIproperties::SetStoppingDist() {
    if (auto nav = get_component<eng::NavAgent>()) nav->stopping_distance = 10;
}

// The brain and the health part stay enabled; the brain is only brought to a halt through its
// speed.
void AIproperties::Disableallcomponents() {
    if (auto brain = _Basescriptref) {
        // Stored on the first call only. A second call in a row would read the 0 set below and
        // lose the real speed, so the agent would stay still after being switched on.
        if (!switched_off_) StoreNavigationspeed = brain->Navigation.GetSpeed();
        brain->Navigation.SetSpeed(0);
    }
    switched_off_ = true;
    for (eng::Component* c : {static_cast<eng::Component*>(_Rotatetoaimref.get()),
                              static_cast<eng::Component*>(_Soundscriptref.get()),
                              static_cast<eng::Component*>(_Coverfinderref.get()),
                              static_cast<eng::Component*>(_Gunscript.get()),
                              static_cast<eng::Component*>(_Animationscriptref.get()),
                              static_cast<eng::Component*>(_Targetscriptref.get()),
                              static_cast<eng::Component*>(AIanim.get())})
        if (c) c->set_enabled(false);
    if (Guneffects) Guneffects->set_active(false);
}

void AIproperties::Enableallcomponents() {
    // An agent that was never switched off keeps the speed it has.
    if (auto brain = _Basescriptref; brain && switched_off_)
        brain->Navigation.SetSpeed(StoreNavigationspeed);
    switched_off_ = false;
    // Has to name the same parts as Disableallcomponents, or one would stay off. The gun effects
    // are not turned back on here.
    for (eng::Component* c : {static_cast<eng::Component*>(_Rotatetoaimref.get()),
                              static_cast<eng::Component*>(_Soundscriptref.get()),
                              static_cast<eng::Component*>(_Coverfinderref.get()),
                              static_cast<eng::Component*>(_Gunscript.get()),
                              static_cast<eng::Component*>(_Animationscriptref.get()),
                              static_cast<eng::Component*>(_Targetscriptref.get()),
                              static_cast<eng::Component*>(AIanim.get())})
        if (c) c->set_enabled(true);
}

void AIproperties::Disablemapicon() {
    if (Guneffects) Guneffects->set_active(false);
    // Also drops entries whose agent no longer exists.
    if (auto ui = UIcontrol::Obj.ref())
        std::erase_if(ui->AllAIagents,
                      [this](const eng::Ref<AIproperties>& r) { return !r || r.get() == this; });
}

void AIproperties::OnAgentEngaging() {
    if (auto ui = UIcontrol::Obj.ref()) ui->EnableAllPlayerAgents();
}

// Expects one call per death, since each call raises a counter. The agent's health must already
// report it dead, or the group check below would still find it alive.
void AIproperties::OnAgentDied() {
    if (AIteamtype == Teamtype::AIteam) {
        UIcontrol::Noofenemieskilled += 1;
        // Testing for equality makes this happen at the kill that meets the target and not again
        // at later ones.
        if (UIcontrol::Noofenemieskilled == UIcontrol::Leveltarget) {
            if (auto ui = UIcontrol::Obj.ref()) ui->DisEngageallAgents();
            UIcontrol::Enablezoom = false;
        }
        if (auto ui = UIcontrol::Obj.ref()) ui->DisableAIplayerIcon(Playerslistindexvalue);
    } else {
        UIcontrol::Noofplayerteammatesdied += 1;
        if (auto ui = UIcontrol::Obj.ref()) ui->DisablePlayerIcon(Playerslistindexvalue);
    }
    Disablemapicon();
    DisablePlayerIcon();
    // A dead agent of an enemy wave leaves it, as a fallen soldier does.
    if (auto waves = Level_Info::myScript.ref()) {
        // The wave may list the agent itself, its entry object or the group above that, so each is
        // removed in turn.
        waves->RemoveEnemy(&game_object());
        if (eng::GameObject* entry = WaveEntry.get()) {
            waves->RemoveEnemy(entry);
            // A group (or a leader with its followers) is one wave entry: it leaves the wave
            // with its last agent.
            eng::Transform* up = entry->transform().parent();
            auto* group = up ? up->game_object().get_component<EnableAI>() : nullptr;
            bool all_down = group != nullptr;
            if (group)
                for (auto& sp : group->mlist_AI) {
                    auto* c = sp ? sp->get_component<CreateAIplayer>() : nullptr;
                    auto* h = c && c->obj ? c->obj->get_component<tactics::AgentHealth>() : nullptr;
                    // Only a living agent keeps the group in the wave: with two of three dead it
                    // stays, and it leaves with the third. Slots that have no agent or no health
                    // part do not hold it back.
                    if (h && !h->Dead()) all_down = false;
                }
            if (all_down) waves->RemoveEnemy(&up->game_object());
        }
        // Comes after the removals so that the check sees the wave without this agent.
        waves->checkEnemies();
    }
}

}  // namespace game
