/*
 * Keeps the fighters of one run and what each team has heard about its enemies on a single board.
 * Records enter the list in awake and leave it in on_destroy, and All and Human read from it.
 * Questions about side, life and body points are answered by the record itself, which looks up its
 * health component and model on first need. TeamIntel stores sightings through Tell, and Heard
 * prunes them as it reads.
 */
#include "game/tactics/TeamRecord.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/mesh.h"
#include "game/tactics/AgentHealth.h"

namespace game::tactics {

namespace {

// Every record and report of one run; they die with its engine.
struct TacticsTeamBoard : eng::Subsystem {
    std::vector<eng::Ref<TeamRecord>> records;
    // Keyed by the number of the team that was told, not by the enemy's team.
    std::map<int, std::vector<TeamIntel::Report>> reports;
};

TacticsTeamBoard& tactics_team_board() {
    return eng::Engine::current().subsystem<TacticsTeamBoard>();
}

std::vector<eng::Ref<TeamRecord>>& team_record_list() {
    return tactics_team_board().records;
}

std::map<int, std::vector<TeamIntel::Report>>& team_intel_board() {
    return tactics_team_board().reports;
}

eng::Color team_cloth(int team) {
    switch (team) {
        case 1:
            return {0.62f, 0.2f, 0.16f, 1};  // the AI team
        case 2:
            return {0.2f, 0.36f, 0.68f, 1};  // the player's team
        default:
            return {0.4f, 0.42f, 0.34f, 1};
    }
}

}  // namespace

void TeamRecord::awake() {
    auto& list = team_record_list();
    // Dead entries are erased in place, which leaves the creation order of the others intact.
    std::erase_if(list, [](const eng::Ref<TeamRecord>& r) { return !r; });
    list.emplace_back(this);
}

void TeamRecord::on_destroy() {
    auto& list = team_record_list();
    std::erase_if(list, [this](const eng::Ref<TeamRecord>& r) { return !r || r.get() == this; });
}

// This is the live list, not a copy: a record that wakes or is destroyed during a loop over it
// changes it underfoot.
const std::vector<eng::Ref<TeamRecord>>& TeamRecord::All() {
    return team_record_list();
}

TeamRecord* TeamRecord::Human() {
    for (auto& r : team_record_list())
        if (r && r->IsHuman && r->game_object().active_in_hierarchy()) return r.get();
    return nullptr;
}

void TeamRecord::ApplyTeam(int team) {
    // AlliedTeams and EnemyTeams are not touched; a caller that switches sides has to set them as
    // well.
    MyTeam = team;
    // Cloth parts ("Cloth..." below the agent) show the side at a glance.
    for (eng::MeshRenderer* m : game_object().get_components_in_children<eng::MeshRenderer>(true))
        if (m->game_object().name.rfind("Cloth", 0) == 0) m->color = team_cloth(team);
}

// Reads this record's list alone, so hostility can be one-sided.
bool TeamRecord::IsEnemyOf(const TeamRecord& other) const {
    return std::find(EnemyTeams.begin(), EnemyTeams.end(), other.MyTeam) != EnemyTeams.end();
}

bool TeamRecord::IsAllyOf(const TeamRecord& other) const {
    return other.MyTeam == MyTeam ||
           std::find(AlliedTeams.begin(), AlliedTeams.end(), other.MyTeam) != AlliedTeams.end();
}

AgentHealth* TeamRecord::health() const {
    // The flag remembers a failed search too, so a health component added after the first call is
    // not noticed.
    if (!looked_for_health_) {
        health_ = get_component<AgentHealth>();
        looked_for_health_ = true;
    }
    return health_.get();
}

bool TeamRecord::Alive() const {
    if (!game_object().active_in_hierarchy() || is_destroyed()) return false;
    // An agent without a health component counts as alive for as long as its object is active.
    if (auto* h = health()) return !h->Dead();
    return true;
}

float TeamRecord::HealthFraction() const {
    if (auto* h = health()) return h->Fraction();
    return 1;
}

float TeamRecord::body_scale() const {
    // A crouching agent's model is squashed; its parts, hit boxes included, come down with it.
    if (!looked_for_model_) {
        model_ = game_object().find_child("Model");
        looked_for_model_ = true;
    }
    // With a height scale of 0.6, a chest at 1.3 m comes down to 0.78 m.
    if (eng::GameObject* model = model_.get()) return model->transform().local_scale().y;
    return 1;
}

eng::Vec3 TeamRecord::ChestPoint() const {
    return transform().position() + eng::Vec3{0, ChestHeight * body_scale(), 0};
}

eng::Vec3 TeamRecord::HeadPoint() const {
    return transform().position() + eng::Vec3{0, HeadHeight * body_scale(), 0};
}

int TeamRecord::AgentLayer() {
    static int layer = -1;
    // A negative result is not kept, so the next call tries again; until then callers get layer 0.
    if (layer < 0) layer = eng::Layers::add("SquadAgent");
    return std::max(layer, 0);
}

eng::LayerMask TeamRecord::SightMask() {
    eng::LayerMask m = eng::Layers::kDefaultRaycast;
    m &= ~eng::Layers::bit(AgentLayer());
    // The player's body and guns, the enemy soldiers' bodies and the canvas do not block sight.
    for (const char* name : {"Player", "Guns", "Enemy", "UI"})
        m &= ~eng::Layers::bit(eng::Layers::name_to_layer(name));
    return m;
}

void TeamIntel::Tell(int team, TeamRecord& enemy, eng::Vec3 position, float now) {
    auto& list = team_intel_board()[team];
    // One report per enemy and team: a new sighting overwrites the old position and time instead
    // of adding an entry.
    for (auto& r : list)
        if (r.enemy.get() == &enemy) {
            r.position = position;
            r.time = now;
            return;
        }
    list.push_back(Report{eng::Ref<TeamRecord>(&enemy), position, now});
}

const std::vector<TeamIntel::Report>& TeamIntel::Heard(int team, float now, float max_age) {
    auto& list = team_intel_board()[team];
    // Stale reports are dropped, and so are reports from the future (the clock was reset).
    std::erase_if(list, [&](const Report& r) {
        return !r.enemy || !r.enemy->Alive() || r.time > now || now - r.time > max_age;
    });
    return list;
}

void TeamIntel::Clear() {
    // Without a current engine there is no board to look up, so the call does nothing.
    if (eng::Engine::has_current()) team_intel_board().clear();
}

}  // namespace game::tactics
