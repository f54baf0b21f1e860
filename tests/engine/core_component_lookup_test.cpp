#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Interfaces that are not components, mixed in before and after the component base, so the
// part a look-up returns sits at a different offset in each class.
struct Hurtable {
    virtual ~Hurtable() = default;
    int hp = 5;
};
struct Noisy {
    virtual ~Noisy() = default;
    int volume = 1;
};

struct Plain : Component {};
struct Base : Component {
    int base_field = 0;
};
struct Derived : Base {};
struct HurtableFirst : Hurtable, Component {};
struct HurtableLast : Component, Noisy, Hurtable {};
struct HurtableDerived : Derived, Hurtable {};

template <class T>
T* expected(Component* c) {
    return dynamic_cast<T*>(c);
}

struct ComponentLookupTest : ::testing::Test {
    eng::test::Harness h;
};

// Every class asked about every type (twice: the first answer is learned, the second comes from
// the table) gives what a checked cast gives, offsets and misses included.
TEST_F(ComponentLookupTest, LookupsAnswerAsACheckedCastForEveryClassAndType) {
    GameObject* o = h.create("o");
    std::vector<Component*> all = {
        o->add_component<Plain>(),        o->add_component<Base>(),
        o->add_component<Derived>(),      o->add_component<HurtableFirst>(),
        o->add_component<HurtableLast>(), o->add_component<HurtableDerived>()};
    for (int pass = 0; pass < 2; ++pass)
        for (Component* c : all) {
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(component_cast<Plain>(c), expected<Plain>(c));
            EXPECT_EQ(component_cast<Base>(c), expected<Base>(c));
            EXPECT_EQ(component_cast<Derived>(c), expected<Derived>(c));
            EXPECT_EQ(component_cast<Hurtable>(c), expected<Hurtable>(c));
            EXPECT_EQ(component_cast<Noisy>(c), expected<Noisy>(c));
            EXPECT_EQ(component_cast<const Hurtable>(c), expected<const Hurtable>(c));
            EXPECT_EQ(component_cast<Component>(c), c);
        }
    // The interface part is really the object's: writes through it land in the component.
    auto* last = static_cast<HurtableLast*>(all[4]);
    component_cast<Hurtable>(last)->hp = 42;
    EXPECT_EQ(last->hp, 42);
    EXPECT_EQ(component_cast<Noisy>(last)->volume, 1);
}

// The object's look-ups keep their order and rules: first match in attach order, bases find
// derived classes, destroyed components are gone, inactive children only on request.
TEST_F(ComponentLookupTest, ObjectLookupsFindBasesInOrderAndSkipDestroyed) {
    GameObject* root = h.create("root");
    auto* first = root->add_component<HurtableFirst>();
    auto* derived = root->add_component<HurtableDerived>();
    EXPECT_EQ(root->get_component<Hurtable>(), static_cast<Hurtable*>(first));
    EXPECT_EQ(root->get_component<Base>(), static_cast<Base*>(derived));
    EXPECT_EQ(root->get_components<Hurtable>(),
              (std::vector<Hurtable*>{first, static_cast<Hurtable*>(derived)}));
    EXPECT_EQ(root->get_component<Plain>(), nullptr);

    GameObject* child = h.create("child", &root->transform());
    auto* last = child->add_component<HurtableLast>();
    EXPECT_EQ(root->get_components_in_children<Hurtable>(),
              (std::vector<Hurtable*>{first, static_cast<Hurtable*>(derived),
                                      static_cast<Hurtable*>(last)}));
    EXPECT_EQ(child->get_component_in_parent<Derived>(), static_cast<Derived*>(derived));
    child->set_active(false);
    EXPECT_EQ(root->get_components_in_children<Noisy>(), std::vector<Noisy*>{});
    EXPECT_EQ(root->get_components_in_children<Noisy>(true), std::vector<Noisy*>{last});
    child->set_active(true);

    destroy(first);  // gone at the end of the frame
    h.step();
    EXPECT_EQ(root->get_component<Hurtable>(), static_cast<Hurtable*>(derived));
    EXPECT_EQ(
        find_objects_of_type<Hurtable>(),
        (std::vector<Hurtable*>{static_cast<Hurtable*>(derived), static_cast<Hurtable*>(last)}));
    EXPECT_EQ(find_object_of_type<Noisy>(), static_cast<Noisy*>(last));
}

// Readers that keep the count look again after each kind of change, and only then.
TEST_F(ComponentLookupTest, TheChangeCountMovesWithEveryChangeAReaderCaresAbout) {
    GameObject* a = h.create("a");
    GameObject* b = h.create("b");
    Plain* p = a->add_component<Plain>();
    h.step();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    const Case cases[] = {
        {"an object made", [&] { h.create("c"); }, true},
        {"a component added", [&] { b->add_component<Base>(); }, true},
        {"switched off", [&] { b->set_active(false); }, true},
        {"switched off again", [&] { b->set_active(false); }, false},
        {"switched on", [&] { b->set_active(true); }, true},
        {"re-parented", [&] { b->transform().set_parent(&a->transform()); }, true},
        {"a component disabled", [&] { p->set_enabled(false); }, true},
        {"moved",
         [&] {
             a->transform().set_local_position({1, 2, 3});
         },
         false},
        {"a component destroyed", [&] { destroy(p), h.step(); }, true},
        {"an object destroyed", [&] { destroy(a), h.step(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = scene_changes();
        c.change();
        EXPECT_EQ(scene_changes() != before, c.moves);
    }
}

// A component that is not on an object yet has no class record; the cast still answers.
TEST(ComponentLookup, AComponentNotYetAttachedIsStillCast) {
    HurtableLast loose;
    EXPECT_EQ(loose.class_record(), nullptr);
    EXPECT_EQ(component_cast<Hurtable>(&loose), static_cast<Hurtable*>(&loose));
    EXPECT_EQ(component_cast<Derived>(&loose), nullptr);
}

}  // namespace
