/*
 * Feeds JSON entries to spawn_enemy_soldier and checks the soldier that results, or the refusal.
 * One sound entry is followed field by field into the status, patrol and shooting components, the
 * body parts and, after a frame, the animator. A table of malformed entries must then give null,
 * leave the scene's object count unchanged and log the field at fault. The last test reaches a
 * builder through the LevelSpawners table instead of calling the function directly.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "tests/game/enemy_world.h"
#include "tests/support/case_name.h"

namespace game::enemy_tests {
namespace {

using json = nlohmann::json;

class EnemySpawnerTest : public EnemyWorld {};

TEST_F(EnemySpawnerTest, LevelEntryPlacesATunedSoldierWithItsRouteAndCover) {
    eng::GameObject* group = h.create("EnemyWave_1");
    json e = json::parse(R"({"type": "soldier", "name": "Guard", "position": [2, 0, 3], "yaw": 90,
        "state": "IdleWalk", "next_state": "Run", "route": [[2, 0, 3], [6, 0, 3]],
        "dest_point": 1, "cover": [[2, 0, 8]], "bullets": 5, "hurt_value": 7,
        "shot_interval": [0.4, 0.6], "throw_range": [12, 25], "with_grenade": true})");
    eng::GameObject* o = spawn_enemy_soldier(h.scene(), e, &group->transform());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->name, "Guard");
    EXPECT_EQ(o->transform().parent(), &group->transform());
    EXPECT_EQ(o->transform().position(), eng::Vec3(2, 0, 3));
    auto* status = o->get_component<EnemyStatus>();
    auto* patrol = o->get_component<EnemyPatrol>();
    auto* shooting = o->get_component<EnemyShooting>();
    EXPECT_EQ(status->CurrentEnemyState, EnemyState::IdleWalk);
    EXPECT_EQ(status->PreviousEnemyState, EnemyState::IdleWalk);
    EXPECT_EQ(status->NextEnemyState, EnemyState::Run);
    EXPECT_EQ(status->No_of_Bullets, 5);
    EXPECT_TRUE(status->With_Grenade);
    EXPECT_EQ(shooting->HurtValue, 7);
    // shot_interval is a lowest and highest pair, so 0.6 is its second number; throw_range works
    // the same way and 12 is its first.
    EXPECT_FLOAT_EQ(shooting->Time_Btwn_Shots_Maxval, 0.6f);
    EXPECT_FLOAT_EQ(shooting->Min_ThrowDist, 12);
    // The entry says nothing about layers, so this mask has to come from the builder itself.
    EXPECT_EQ(shooting->Layer_mask, int(eng::Layers::mask({"Guns", "Enemy", "Barrier"})));
    // An index into the route: with two points only 0 and 1 are valid, and the table below has 2
    // refused.
    EXPECT_EQ(patrol->DestPoint, 1);
    ASSERT_EQ(patrol->PatrolBetweenPoints.size(), 2u);
    EXPECT_EQ(patrol->PatrolBetweenPoints[1]->transform().position(), eng::Vec3(6, 0, 3));
    ASSERT_EQ(patrol->CrouchPoints.size(), 1u);
    EXPECT_EQ(patrol->CrouchPoints[0]->transform().position(), eng::Vec3(2, 0, 8));

    // The body parts carry the tags the player's shots resolve, on the "Enemy" layer.
    int parts = 0;
    for (eng::Transform* c : o->transform().children())
        if (c->game_object().tag.rfind("Enemy_", 0) == 0) {
            ++parts;
            EXPECT_EQ(c->game_object().layer, eng::Layers::name_to_layer("Enemy"));
            // A shot hits a part, not the root, so the lookup upwards from the part must end at
            // this soldier's status.
            EXPECT_EQ(c->game_object().get_component_in_parent<EnemyStatus>(), status);
        }
    // Without the count, a soldier with no tagged parts would pass the loop above unnoticed.
    EXPECT_EQ(parts, 10);
    EXPECT_TRUE(shooting->EnemyAnimator);
    // The state reaches the animator during a frame, so AnimCount is read only after this step.
    h.step();
    EXPECT_EQ(shooting->EnemyAnimator->get_integer("AnimCount"), int(EnemyState::IdleWalk));
}

// The text in field is searched for in the log. It is the quoted field name, or part of the
// message when the entry as a whole is wrong.
struct BadEntry {
    const char* entry;
    const char* field;
};

class EnemySpawnerBadEntryTest : public EnemySpawnerTest,
                                 public ::testing::WithParamInterface<BadEntry> {};

TEST_P(EnemySpawnerBadEntryTest, MalformedEntryBuildsNothingAndNamesTheField) {
    eng::Log::capture(true);
    // Drops lines captured earlier, so a match can only come from this entry.
    eng::Log::clear_captured();
    size_t before = h.scene().objects().size();
    json e = json::parse(GetParam().entry);
    EXPECT_EQ(spawn_enemy_soldier(h.scene(), e, nullptr), nullptr);
    EXPECT_EQ(h.scene().objects().size(), before);
    EXPECT_TRUE(eng::Log::contains(GetParam().field)) << GetParam().entry;
    eng::Log::capture(false);
}

INSTANTIATE_TEST_SUITE_P(
    BadEntries, EnemySpawnerBadEntryTest,
    ::testing::Values(BadEntry{R"({"state": "Sleeping"})", "\"state\""},
                      BadEntry{R"({"next_state": 4})", "\"next_state\""},
                      BadEntry{R"({"route": [[0, 0, 0], [1, 2]]})", "\"route[1]\""},
                      BadEntry{R"({"position": "here"})", "\"position\""},
                      BadEntry{R"({"shot_interval": [2, 1]})", "\"shot_interval\""},
                      BadEntry{R"({"route": [[0, 0, 0], [4, 0, 0]], "dest_point": 2})",
                               "\"dest_point\""},
                      BadEntry{R"({"bullets": 2.5})", "\"bullets\""},
                      BadEntry{R"([1, 2])", "must be an object"}),
    [](const auto& info) { return eng::test::case_name(info.param.field); });

TEST_F(EnemySpawnerTest, RegisteredForTheLevelFilesSoldierEntries) {
    auto& kinds = LevelSpawners::Current().Enemies;
    // Checked before the subscript below, which on a standard map would add an empty entry instead
    // of failing.
    ASSERT_TRUE(kinds.count("soldier"));
    eng::GameObject* o =
        kinds["soldier"].build(h.scene(), json::parse(R"({"position": [1, 0, 1]})"), nullptr);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->get_component<EnemyShooting>());
}

}  // namespace
}  // namespace game::enemy_tests
