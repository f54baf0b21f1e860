/*
 * Keeps a Bullet world in step with the registered colliders and rigidbodies, and turns its
 * overlaps and manifolds into trigger and collision callbacks. Registration only adds records and
 * sets topology_dirty; sync_topology then gives a collider its own object or a place in the
 * compound of the nearest body above it. A step runs sync_transforms, simulates, then runs
 * write_back and contacts. World stamps, dirty flags and the last written pose let these passes
 * skip much of what has not changed. Pairs are keyed by the records' seq, and comparing new pairs
 * with stored ones tells enter, stay and exit apart.
 */
#pragma once
// The physics world's own state: the Bullet world, the records of every registered collider and
// body, and the bookkeeping of trigger and contact pairs. Only engine/physics includes this.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace physics_detail {

inline constexpr float kMaxRay = 1e5f;
inline constexpr float kTouch = 1e-3f;  // contact points closer than this count as touching
inline constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
inline constexpr float kLeafStretch = 2.0f;     // of a box's half size, ahead of its motion
inline constexpr size_t kDirectWakeLimit = 32;  // dynamic bodies tested one by one, not by tree

// The smaller seq goes into the high half, so (7, 3) and (3, 7) give the same key whichever side
// reports the pair. forget_pairs takes the key apart again and depends on this layout.
inline uint64_t pair_key(uint64_t a, uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) | (b & 0xffffffffu);
}

inline bool near_equal(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) < 1e-5f;
}
// q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
// angle between them, so differences up to roughly 0.05 degrees count as equal.
inline bool near_equal(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f;
}

// Bullet keeps (1 - d)^t of the speed after t seconds; a drag k keeps e^(-k t).
inline float damping(float drag) {
    // With k = 1 the result is 1 - e^-1 = 0.632, and Bullet then keeps 0.368^t = e^-t of the
    // speed. A negative drag counts as 0.
    return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

inline int depth_of(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Receivers of a contact for one collider: its object, and the body's object when different.
inline void receivers(Collider& c, std::vector<GameObject*>& out) {
    out.clear();
    out.push_back(&c.game_object());
    if (Rigidbody* rb = c.attached_rigidbody())
        if (&rb->game_object() != &c.game_object()) out.push_back(&rb->game_object());
}

template <class Fn>
void send(GameObject& obj, Fn&& fn) {
    // The components are copied into Refs before the first call, because a handler may add or
    // remove some and so disturb the object's own list. One that is gone or destroyed by its turn
    // is skipped.
    std::vector<Ref<Component>> list;
    list.reserve(obj.components().size());
    for (auto& c : obj.components()) list.emplace_back(c.get());
    for (auto& r : list) {
        Component* c = r.get();
        if (c && !c->is_destroyed()) fn(*c);
    }
}

// An owning list of records in registration order. A record knows its slot, so removing one
// is O(1): the slot is left empty and the list is compacted (order kept) at a safe point. The
// order matters: it decides the order of hits and contacts.
template <class T>
class RecordList {
public:
    // Steps over the empty slots. It holds raw pointers into the vector, so a compact, or a
    // push_back that reallocates, invalidates it in the middle of a loop.
    struct It {
        const std::unique_ptr<T>* at;
        const std::unique_ptr<T>* end;
        void skip() {
            while (at != end && !*at) ++at;
        }
        T* operator*() const { return at->get(); }
        It& operator++() {
            ++at;
            skip();
            return *this;
        }
        bool operator!=(const It& o) const { return at != o.at; }
    };
    It begin() const {
        It it{items_.data(), items_.data() + items_.size()};
        it.skip();
        return it;
    }
    It end() const {
        const auto* e = items_.data() + items_.size();
        return {e, e};
    }
    size_t size() const { return items_.size() - holes_; }

    // Appends, so registration order is kept. With 40 slots of which 21 are holes, compact runs
    // first, leaving 19 records, and the new one gets slot 19.
    void push_back(std::unique_ptr<T> rec) {
        // Growing may move the list anyway, so this is a safe point to drop the holes too.
        if (holes_ > 16 && holes_ * 2 > items_.size()) compact();
        rec->slot = items_.size();
        items_.push_back(std::move(rec));
    }
    std::unique_ptr<T> take(T* rec) {
        if (!rec || rec->slot >= items_.size() || items_[rec->slot].get() != rec) return nullptr;
        std::unique_ptr<T> owned = std::move(items_[rec->slot]);
        // The last slot can go without disturbing any other record; elsewhere a hole stays, so
        // that the slots after it remain valid.
        if (rec->slot + 1 == items_.size())
            items_.pop_back();
        else
            ++holes_;
        return owned;
    }
    // Closes the holes, keeping the order. Only between passes over the list.
    void compact() {
        if (holes_ == 0) return;
        size_t n = 0;
        for (auto& p : items_)
            if (p) {
                // The slot must follow the record to its new place, or take() would no longer
                // recognise it and would return null.
                p->slot = n;
                items_[n++] = std::move(p);
            }
        items_.resize(n);
        holes_ = 0;
    }

private:
    std::vector<std::unique_ptr<T>> items_;
    size_t holes_ = 0;
};
template <class T>
const RecordList<T>& raw_records(const RecordList<T>& list) {
    return list;
}

inline bool is_trigger_proxy(const btBroadphaseProxy* p) {
    return p->m_collisionFilterGroup == kTriggerGroup;
}

// Trigger pairs stay in the broadphase so the trigger pass can read them, but the step itself
// computes no contacts for them: triggers neither push nor are pushed.
inline void physics_near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
    if (is_trigger_proxy(pair.m_pProxy0) || is_trigger_proxy(pair.m_pProxy1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace physics_detail

using namespace physics_detail;

// Members are destroyed in reverse order: the records go before the Bullet world, and the world
// before the solver, broadphase, dispatcher and configuration it points to. Moving a declaration
// can break this.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Registered records, in registration order; the world owns them.
    RecordList<ColliderRec> colliders;
    RecordList<BodyRec> bodies;
    bool topology_dirty = false;
    bool quiet = false;  // no exit events while a scene is torn down
    size_t shapes_synced = 0;

    // The record with the lower seq is a. The pointers are raw, so remove() has to call
    // forget_pairs before the record dies.
    struct TriggerPair {
        ColliderRec* a;
        ColliderRec* b;
    };
    std::map<uint64_t, TriggerPair> trigger_pairs;  // ordered: stable dispatch
    std::unordered_set<uint64_t> contact_pairs;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static parts sleep and are boxed again only when sync moves them; the step updates the
        // boxes of active bodies alone.
        world.setForceUpdateAllAabbs(false);
        // A moved box keeps its place in the tree while it stays inside a leaf stretched ahead of
        // it by its own size; walking soldiers then re-place and re-pair a box every few frames,
        // not every frame. Every reader of the pairs and the tree tests the shapes exactly.
        broadphase.setVelocityPrediction(kLeafStretch);
        dispatcher.setNearCallback(physics_near_callback);
    }
    // Takes the objects out of the world while it still exists, since the records that own them
    // are freed before it. Clearing rec_ leaves the components without a pointer to a freed
    // record.
    ~Impl() {
        for (ColliderRec* r : raw_records(colliders)) {
            if (r->object) world.removeCollisionObject(r->object.get());
            r->c->rec_ = nullptr;
        }
        for (BodyRec* b : raw_records(bodies)) {
            if (b->body) world.removeRigidBody(b->body.get());
            b->rb->rec_ = nullptr;
        }
    }

    // Maps a Bullet object back to a collider record through the user index and pointer set by
    // make_standalone or rebuild. For a body, child is the index in the compound, which equals the
    // index in children.
    ColliderRec* rec_of(const btCollisionObject* o, int child) const {
        if (o->getUserIndex() == kColliderObject)
            return static_cast<ColliderRec*>(o->getUserPointer());
        if (o->getUserIndex() == kBodyObject) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (b->children.empty()) return nullptr;
            if (child < 0 || size_t(child) >= b->children.size()) child = 0;
            return b->children[size_t(child)];
        }
        return nullptr;
    }

    // World shape of a body's child from the body's current pose.
    WorldShape child_shape(const ColliderRec& r) const {
        WorldShape s = r.ws;
        // Only the pose comes from Bullet; the sizes stay those of the last sync.
        if (r.body && r.body->body && r.child_index >= 0) {
            btTransform t = r.body->body->getWorldTransform() *
                            r.body->compound->getChildTransform(r.child_index);
            s.pos = to_vec(t.getOrigin());
            s.rot = to_quat(t.getRotation());
        }
        return s;
    }
    WorldShape current_shape(const ColliderRec& r) const { return r.body ? child_shape(r) : r.ws; }

    // Moving a static part only matters to sleeping dynamic bodies; most frames have none.
    bool any_dynamic = true;
    // The dynamic bodies in the world, in record order; rebuilt when a body is built or removed.
    std::vector<btRigidBody*> dynamic_list;
    bool dynamic_list_stale = true;
    // False is a proof, true only a hint: rebuild sets it for any body, even a kinematic one, and
    // this scan corrects it when sync_transforms starts.
    void refresh_any_dynamic() {
        any_dynamic = false;
        for (BodyRec* b : raw_records(bodies))
            if (b->body && !b->body->isStaticOrKinematicObject()) {
                any_dynamic = true;
                return;
            }
    }
    const std::vector<btRigidBody*>& dynamic_bodies() {
        if (dynamic_list_stale) {
            // The list holds raw pointers, so code that destroys a btRigidBody must set the stale
            // flag before the list is next used.
            dynamic_list_stale = false;
            dynamic_list.clear();
            for (BodyRec* b : raw_records(bodies))
                if (b->body && !b->body->isStaticOrKinematicObject())
                    dynamic_list.push_back(b->body.get());
        }
        return dynamic_list;
    }

    // Wakes every dynamic body whose broadphase box touches [lo, hi] grown by a margin. With few
    // dynamic bodies their boxes are tested directly (the same test the tree makes at its leaves),
    // which spares a walk of the whole tree for each of the many static parts that move.
    void wake_around(const btVector3& lo, const btVector3& hi) {
        if (!any_dynamic) return;
        btVector3 m(0.05f, 0.05f, 0.05f);
        const std::vector<btRigidBody*>& dyn = dynamic_bodies();
        if (dyn.size() <= kDirectWakeLimit) {
            const btDbvtVolume bounds = btDbvtVolume::FromMM(lo - m, hi + m);
            for (btRigidBody* body : dyn) {
                auto* proxy = static_cast<btDbvtProxy*>(body->getBroadphaseHandle());
                if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds))
                    body->activate(true);
            }
            return;
        }
        struct Cb : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* p) override {
                auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
                if (!o->isStaticOrKinematicObject()) o->activate(true);
                return true;
            }
        } cb;
        broadphase.aabbTest(lo - m, hi + m, cb);
    }
    // Uses the object's current shape and pose, so it has to run before a change to reach the old
    // neighbours, and again after it to reach the new ones.
    void wake_around(const btCollisionObject& o) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        wake_around(lo, hi);
    }

    // ---- standalone objects (static colliders and triggers)

    void make_standalone(ColliderRec& r) {
        r.ws = shape_now(*r.c);
        r.note_synced();
        r.shape = make_shape(r.ws);
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(r.shape.get());
        r.object->setWorldTransform(to_bt(r.ws.pos, r.ws.rot));
        r.object->setUserIndex(kColliderObject);
        // Records live on the heap and keep their address when the list grows or is compacted, so
        // this pointer holds as long as the record does.
        r.object->setUserPointer(&r);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.object->setCollisionFlags(flags);
        // A trigger pairs with everything in the broadphase (its candidates); its own step
        // contacts are skipped by the near callback.
        if (r.trigger)
            world.addCollisionObject(r.object.get(), kTriggerGroup, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(
                r.object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // New Bullet objects start active, and the step refreshes the boxes of active objects.
        // Asleep, a static part costs nothing there, and sync_standalone updates its box when it
        // moves.
        r.object->forceActivationState(ISLAND_SLEEPING);
        wake_around(*r.object);
    }

    void drop_standalone(ColliderRec& r) {
        if (!r.object) return;
        // Runs while the object still has its shape and place, so that bodies resting on it wake
        // up and fall.
        wake_around(*r.object);
        world.removeCollisionObject(r.object.get());
        r.object.reset();
        r.shape.reset();
    }

    void sync_standalone(ColliderRec& r) {
        bool trig = r.c->is_trigger;
        if (trig != r.trigger) {  // flips between trigger and solid: rebuild
            drop_standalone(r);
            // The record stays marked as assigned, but with no object left sync_topology does not
            // take it for settled and builds it again in its new role.
            r.trigger = trig;
            topology_dirty = true;
            return;
        }
        if (r.unchanged()) return;
        WorldShape now = shape_now(*r.c);
        r.note_synced();
        ++shapes_synced;
        if (!now.same_dims(r.ws)) {
            // Must come before the new shape is assigned: wake_around reads the object's shape,
            // and the assignment frees the old one that the object still points to.
            wake_around(*r.object);
            r.shape = make_shape(now);
            r.object->setCollisionShape(r.shape.get());
            r.ws = now;
            r.object->setWorldTransform(to_bt(now.pos, now.rot));
            world.updateSingleAabb(r.object.get());
            wake_around(*r.object);
        } else if (!now.same_pose(r.ws)) {
            // Solid parts wake bodies at the old and the new place: those that lose their support
            // and those that get hit. A trigger pushes nothing, so its move wakes nobody.
            if (!r.trigger) wake_around(*r.object);
            r.ws = now;
            r.object->setWorldTransform(to_bt(now.pos, now.rot));
            world.updateSingleAabb(r.object.get());
            if (!r.trigger) wake_around(*r.object);
        }
    }

    // ---- bodies

    BodyRec* desired_body(ColliderRec& r) {
        if (r.trigger) return nullptr;
        // Starts at the collider's own object and climbs, so the nearest registered body wins. A
        // Rigidbody that is not registered has no rec_ and is passed over for one further up.
        for (Transform* t = &r.c->transform(); t; t = t->parent())
            for (auto& comp : t->game_object().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                    if (rb->rec_ && !rb->is_destroyed()) return rb->rec_;
        return nullptr;
    }

    void detach(ColliderRec& r) {
        if (r.body) {
            auto& ch = r.body->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
            r.body->dirty = true;
            r.body = nullptr;
            r.child_index = -1;
            r.shape.reset();
        }
        drop_standalone(r);
        r.assigned = false;
    }

    void sync_topology() {
        if (!topology_dirty) return;
        topology_dirty = false;
        for (ColliderRec* r : raw_records(colliders)) {
            if (r->c->is_trigger != r->trigger) {
                detach(*r);
                r->trigger = r->c->is_trigger;
            }
            BodyRec* want = desired_body(*r);
            // A record is settled when its body is still the right one or, without a body, its own
            // object exists. Settled records are left alone, so one new collider does not tear
            // down the others.
            if (r->assigned && r->body == want && (want || r->object)) continue;
            detach(*r);
            r->assigned = true;
            if (want) {
                r->body = want;
                want->children.push_back(r);
                want->dirty = true;
            } else {
                make_standalone(*r);
            }
        }
        for (BodyRec* b : raw_records(bodies))
            if (b->dirty) rebuild(*b);
    }

    // Builds the Bullet body afresh from the Rigidbody's settings and its children. The body's
    // origin is the centre of mass, not the transform's position, and the child shapes are placed
    // relative to it.
    void rebuild(BodyRec& b) {
        b.dirty = false;
        Rigidbody& rb = *b.rb;
        Transform& t = rb.transform();
        // A body not built yet starts with the velocities stored in the component, where remove()
        // also leaves them; an existing one hands over its own.
        Vec3 lin = rb.velocity_, ang = rb.angular_velocity_;
        if (b.body) {
            lin = to_vec(b.body->getLinearVelocity());
            ang = to_vec(b.body->getAngularVelocity());
            wake_around(*b.body);
            world.removeRigidBody(b.body.get());
            b.body.reset();
            dynamic_list_stale = true;
        }
        std::sort(b.children.begin(), b.children.end(),
                  [](const ColliderRec* x, const ColliderRec* y) { return x->seq < y->seq; });
        // Bullet takes a mass of 0 for a static body, so a dynamic one gets at least 1e-4.
        b.mass = std::max(rb.mass, 1e-4f);
        b.kinematic = rb.is_kinematic;
        b.gravity = rb.use_gravity;
        b.freeze = rb.freeze_rotation;
        b.drag = rb.drag;
        b.angular_drag = rb.angular_drag;
        b.com = rb.center_of_mass;
        b.depth = depth_of(t);

        Vec3 origin = t.position() + b.com_offset_world();
        Quat rot = t.rotation();
        btTransform body_tf = to_bt(origin, rot);
        // Takes world poses into the body's frame: with the origin at (10, 1, 0), no rotation and
        // a collider at (10, 0, 0), the child sits at (0, -1, 0).
        btTransform inv = body_tf.inverse();
        b.compound = std::make_unique<btCompoundShape>();
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderRec& c = *b.children[i];
            c.ws = shape_now(*c.c);
            c.note_synced();
            c.shape = make_shape(c.ws);
            // rec_of and child_shape use this index for both children and compound, so the two
            // must be filled in the same order.
            c.child_index = int(i);
            b.compound->addChildShape(inv * to_bt(c.ws.pos, c.ws.rot), c.shape.get());
        }
        btCollisionShape* shape = b.compound.get();
        if (b.children.empty()) {
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = b.placeholder.get();
        }
        float m = b.kinematic ? 0.0f : b.mass;
        btVector3 inertia(0, 0, 0);
        if (m > 0) shape->calculateLocalInertia(m, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape, inertia);
        info.m_startWorldTransform = body_tf;
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        any_dynamic = true;
        dynamic_list_stale = true;
        b.body->setUserIndex(kBodyObject);
        b.body->setUserPointer(&b);
        b.body->setDamping(damping(b.drag), damping(b.angular_drag));
        if (b.freeze) b.body->setAngularFactor(0);
        int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
        if (b.kinematic) {
            b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            // Kinematic bodies pair with dynamic bodies and triggers, but not with static parts or
            // with each other.
            group = btBroadphaseProxy::KinematicFilter;
            mask = btBroadphaseProxy::AllFilter ^
                   (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
        }
        // The placeholder sphere only gives the body a shape and an inertia. With mask 0 it pairs
        // with nothing, triggers included, since the broadphase asks the filters of both sides.
        if (b.children.empty()) {
            b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            mask = 0;
        }
        // The flag has to be set before addRigidBody, which otherwise gives the body the world's
        // gravity.
        if (!b.gravity) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world.addRigidBody(b.body.get(), group, mask);
        if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
        if (!b.kinematic) {
            b.body->setLinearVelocity(to_bt(lin));
            b.body->setAngularVelocity(to_bt(ang));
        }
        b.written_pos = t.position();
        b.written_rot = t.rotation();
        // Forces queued before the body existed are replayed now, after the velocities were set,
        // so that these do not overwrite their effect. The queue is moved out first, so a call
        // that queues again cannot disturb the loop.
        auto pending = std::move(rb.pending_);
        rb.pending_.clear();
        for (auto& p : pending) {
            if (p.kind == Rigidbody::Pending::Force) {
                if (p.at_point)
                    rb.add_force_at(p.value, p.point, p.mode);
                else
                    rb.add_force(p.value, p.mode);
            } else {
                rb.add_torque(p.value, p.mode);
            }
        }
        b.body->activate(true);
    }

    // Applies changed Rigidbody fields to the live body, and asks for a rebuild where that is not
    // enough: another centre of mass moves the origin of all child transforms, and kinematic
    // decides mass, flags and filters.
    void sync_body_settings(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        if (rb.is_kinematic != b.kinematic || rb.center_of_mass != b.com) {
            b.dirty = true;
            return;
        }
        // A part of the body moved against the body (a turning turret): move its shape along.
        // A part whose transform and fields are as last synced has not moved against the body
        // (the body's transform is its own or an ancestor).
        Transform& root = rb.transform();
        btTransform inv;
        bool have_inv = false;
        bool moved = false;
        for (ColliderRec* c : b.children) {
            if (c->c->is_trigger) {
                // The part must leave the compound. sync_topology detaches it and rebuilds the
                // body, which also picks up the settings not yet compared here.
                topology_dirty = true;
                return;
            }
            if (c->unchanged()) continue;
            ++shapes_synced;
            WorldShape s = shape_now(*c->c);
            if (!s.same_dims(c->ws)) {
                b.dirty = true;
                return;
            }
            c->note_synced();
            if (c->child_index < 0) continue;
            if (!have_inv) {
                // The reference is the transform's pose rather than Bullet's. The parts' poses
                // come from transforms too, so a teleport that is not yet applied cancels out.
                inv = to_bt(root.position() + b.com_offset_world(), root.rotation()).inverse();
                have_inv = true;
            }
            btTransform rel = inv * to_bt(s.pos, s.rot);
            // Compared with what the compound holds, not with the last frame, so slow turning adds
            // up until it passes 0.001 units or about 0.16 degrees.
            const btTransform& built = b.compound->getChildTransform(c->child_index);
            if ((rel.getOrigin() - built.getOrigin()).length() > 1e-3f ||
                std::abs(rel.getRotation().dot(built.getRotation())) < 1.0f - 1e-6f) {
                // The false puts off recomputing the compound's box, which is done once after the
                // loop.
                b.compound->updateChildTransform(c->child_index, rel, false);
                moved = true;
            }
        }
        if (moved) {
            b.compound->recalculateLocalAabb();
            world.updateSingleAabb(b.body.get());
            b.body->activate(true);
        }
        btRigidBody& body = *b.body;
        if (std::max(rb.mass, 1e-4f) != b.mass && !b.kinematic) {
            b.mass = std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
            body.setMassProps(b.mass, inertia);
            // setMassProps changes only the local inertia; this call derives the world one from
            // it.
            body.updateInertiaTensor();
        }
        if (rb.use_gravity != b.gravity) {
            b.gravity = rb.use_gravity;
            if (b.gravity) {
                body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(world.getGravity());
            } else {
                // The flag only stops the world from handing its gravity to the body, which keeps
                // the value it was last given; hence the explicit zero.
                body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(btVector3(0, 0, 0));
            }
            body.activate(true);
        }
        if (rb.drag != b.drag || rb.angular_drag != b.angular_drag) {
            b.drag = rb.drag;
            b.angular_drag = rb.angular_drag;
            body.setDamping(damping(b.drag), damping(b.angular_drag));
        }
        if (rb.freeze_rotation != b.freeze) {
            b.freeze = rb.freeze_rotation;
            body.setAngularFactor(b.freeze ? 0.0f : 1.0f);
        }
    }

    // Order matters: topology first, so that each record has its Bullet object; then shapes and
    // settings, which can set topology_dirty or a body's dirty flag; then the rebuilds those ask
    // for; poses last, on the final bodies.
    void sync_transforms() {
        refresh_any_dynamic();
        sync_topology();
        for (ColliderRec* r : raw_records(colliders))
            if (r->object) sync_standalone(*r);
        for (BodyRec* b : raw_records(bodies)) {
            if (!b->body) continue;
            sync_body_settings(*b);
        }
        sync_topology();
        for (BodyRec* b : raw_records(bodies))
            if (b->dirty) rebuild(*b);
        // write_back and rebuild note the pose they leave in written_pos and written_rot, so a
        // difference means something else moved the object, be it game code or a parent.
        for (BodyRec* b : raw_records(bodies)) {
            Transform& t = b->rb->transform();
            Vec3 p = t.position();
            Quat q = t.rotation();
            if (b->kinematic) {
                // The written pose stays at the last one applied, so moves below the tolerance are
                // not lost but add up until they pass it.
                if (!near_equal(p, b->written_pos) || !near_equal(q, b->written_rot)) {
                    b->body->setWorldTransform(to_bt(p + b->com_offset_world(), q));
                    b->written_pos = p;
                    b->written_rot = q;
                }
            } else if (!near_equal(p, b->written_pos) || !near_equal(q, b->written_rot)) {
                // Moved by game code: teleport the body there.
                btTransform tf = to_bt(p + b->com_offset_world(), q);
                b->body->setWorldTransform(tf);
                b->body->setInterpolationWorldTransform(tf);
                world.updateSingleAabb(b->body.get());
                b->body->activate(true);
                b->written_pos = p;
                b->written_rot = q;
            }
        }
    }

    void write_back() {
        std::vector<BodyRec*> order;
        for (BodyRec* b : raw_records(bodies))
            if (b->body && !b->kinematic && b->body->isActive()) order.push_back(b);
        // Parents come first: setting a parent's pose carries its children along and would
        // displace a child written earlier.
        std::stable_sort(order.begin(), order.end(),
                         [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
        for (BodyRec* b : order) {
            const btTransform& tf = b->body->getWorldTransform();
            Transform& t = b->rb->transform();
            Quat q = to_quat(tf.getRotation());
            t.set_rotation(q);
            // Undoes the centre of mass offset: with com (0, 1, 0), scale 2, no rotation and the
            // body's origin at height 5, the transform goes to height 3.
            Vec3 p = to_vec(tf.getOrigin()) - q * (b->com * t.lossy_scale());
            t.set_position(p);
            // Read back instead of taken from p, because the value may change slightly on its way
            // through the parent's space, and that difference would look like a move.
            b->written_pos = t.position();
            b->written_rot = t.rotation();
        }
    }

    // ---- contacts

    struct TriggerEvent {
        int kind;  // 0 enter, 1 stay, 2 exit
        Ref<Collider> a, b;
    };
    struct CollisionEvent {
        Ref<Collider> self, other;
        Collision data;
    };

    // Trigger overlaps as the shapes stand now. The candidates are the broadphase's pairs that
    // hold a trigger (the broadphase pairs a moved box at once); each is tested exactly.
    void find_trigger_pairs(std::map<uint64_t, TriggerPair>& out) {
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl* impl;
            ColliderRec* self;
            std::map<uint64_t, TriggerPair>* out;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int i0, const btCollisionObjectWrapper* w1, int,
                                     int i1) override {
                // Bullet can also report points that are near but apart; only those within kTouch
                // count as an overlap.
                if (cp.getDistance() > kTouch) return 0;
                const btCollisionObject* o;
                int idx;
                if (w0->getCollisionObject() == self->object.get()) {
                    o = w1->getCollisionObject();
                    idx = i1;
                } else {
                    o = w0->getCollisionObject();
                    idx = i0;
                }
                ColliderRec* other = impl->rec_of(o, idx);
                if (!other || other == self) return 0;
                // A trigger ignores colliders on its own object and, below, on its own body, such
                // as the hull that carries it.
                if (&other->c->game_object() == &self->c->game_object()) return 0;
                Rigidbody* ra = self->c->attached_rigidbody();
                if (ra && ra == other->c->attached_rigidbody()) return 0;
                uint64_t k = pair_key(self->seq, other->seq);
                // This runs for each contact point, so a pair can arrive several times; the first
                // one counts.
                if (!out->count(k)) {
                    TriggerPair p = self->seq < other->seq ? TriggerPair{self, other}
                                                           : TriggerPair{other, self};
                    out->emplace(k, p);
                }
                return 0;
            }
        };
        btBroadphasePairArray& pairs =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        candidates_.clear();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
            btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
            const bool t0 = is_trigger_proxy(p0), t1 = is_trigger_proxy(p1);
            if (!t0 && !t1) continue;
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            // The trigger goes first. If both are triggers, the first proxy's object takes that
            // role, and the pair is still tested once.
            candidates_.push_back(t0 ? std::pair{o0, o1} : std::pair{o1, o0});
        }
        for (auto& [trigger, other] : candidates_) {
            if (trigger->getUserIndex() != kColliderObject) continue;
            Cb cb;
            cb.impl = this;
            cb.self = static_cast<ColliderRec*>(trigger->getUserPointer());
            cb.out = &out;
            world.contactPairTest(trigger, other, cb);
        }
    }
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> candidates_;

    Vec3 velocity_of(const ColliderRec& r) const {
        if (r.body && r.body->body) return r.body->pre_step_velocity;
        return Vec3(0);
    }

    // Collects all touching pairs in now and, for pairs that did not touch in the last step, two
    // events, one seen from each side.
    void find_collisions(std::unordered_set<uint64_t>& now, std::vector<CollisionEvent>& events) {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            // Group this manifold's touching points by collider pair.
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& cp = m->getContactPoint(k);
                if (cp.getDistance() > kTouch) continue;
                ColliderRec* a = rec_of(o0, cp.m_index0);
                ColliderRec* b = rec_of(o1, cp.m_index1);
                if (!a || !b || a == b) continue;
                uint64_t key = pair_key(a->seq, b->seq);
                if (now.count(key)) continue;
                // Recorded before the test below, so a lasting contact stays known and does not
                // enter again in the next step.
                now.insert(key);
                if (contact_pairs.count(key)) continue;
                Vec3 point =
                    (to_vec(cp.getPositionWorldOnA()) + to_vec(cp.getPositionWorldOnB())) * 0.5f;
                Vec3 n_on_b = to_vec(cp.m_normalWorldOnB);  // from b towards a
                Vec3 va = velocity_of(*a), vb = velocity_of(*b);
                // For a falling at (0, -5, 0) onto a static b, a is told (0, 5, 0), the speed of b
                // as a sees it, and b is told (0, -5, 0). The normal points towards self in both.
                auto make = [&](ColliderRec* self, ColliderRec* other, Vec3 normal, Vec3 rel) {
                    CollisionEvent e;
                    e.self = self->c;
                    e.other = other->c;
                    e.data.point = point;
                    e.data.normal = normal;
                    e.data.relative_velocity = rel;
                    for (int j = 0; j < m->getNumContacts(); ++j) {
                        const btManifoldPoint& q = m->getContactPoint(j);
                        if (q.getDistance() > kTouch) continue;
                        // One manifold can cover two bodies with several colliders each, so points
                        // of other pairs are left out.
                        if (rec_of(o0, q.m_index0) != a || rec_of(o1, q.m_index1) != b) continue;
                        ContactPoint c;
                        c.point =
                            (to_vec(q.getPositionWorldOnA()) + to_vec(q.getPositionWorldOnB())) *
                            0.5f;
                        c.normal =
                            self == a ? to_vec(q.m_normalWorldOnB) : -to_vec(q.m_normalWorldOnB);
                        c.separation = q.getDistance();
                        e.data.contacts.push_back(c);
                    }
                    events.push_back(std::move(e));
                };
                make(a, b, n_on_b, vb - va);
                make(b, a, -n_on_b, va - vb);
            }
        }
    }

    void dispatch_trigger(int kind, Collider& self, Collider& other) {
        std::vector<GameObject*> rec;
        receivers(self, rec);
        for (GameObject* g : rec)
            send(*g, [&](Component& c) {
                if (kind == 0)
                    c.on_trigger_enter(other);
                else if (kind == 1)
                    c.on_trigger_stay(other);
                else
                    c.on_trigger_exit(other);
            });
    }

    // Finds this step's pairs, stores them, and only then calls handlers, so a handler that
    // disables a collider reaches forget_pairs with the new sets already in place.
    void contacts() {
        std::map<uint64_t, TriggerPair> now;
        find_trigger_pairs(now);
        std::vector<TriggerEvent> tev;
        for (auto& [k, p] : now)
            tev.push_back(
                {trigger_pairs.count(k) ? 1 : 0, Ref<Collider>(p.a->c), Ref<Collider>(p.b->c)});
        for (auto& [k, p] : trigger_pairs)
            if (!now.count(k)) tev.push_back({2, Ref<Collider>(p.a->c), Ref<Collider>(p.b->c)});
        // Exits first, so a handler sees a consistent picture when something moves between
        // triggers.
        std::stable_sort(tev.begin(), tev.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
            // The order is exit, enter, stay: enter A, stay B, exit C are sent as C, A, B. The
            // stable sort keeps the key order within a kind.
            auto rank = [](int k) { return k == 2 ? 0 : k == 0 ? 1 : 2; };
            return rank(x.kind) < rank(y.kind);
        });
        trigger_pairs = std::move(now);

        std::unordered_set<uint64_t> touching;
        std::vector<CollisionEvent> cev;
        find_collisions(touching, cev);
        contact_pairs = std::move(touching);

        for (auto& e : tev) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b || a->is_destroyed() || b->is_destroyed()) continue;
            dispatch_trigger(e.kind, *a, *b);
            // The first call may have destroyed either collider, so both are looked up again
            // before the other side is told.
            a = e.a.get();
            b = e.b.get();
            if (!a || !b || a->is_destroyed() || b->is_destroyed()) continue;
            dispatch_trigger(e.kind, *b, *a);
        }
        std::vector<GameObject*> rec;
        for (auto& e : cev) {
            Collider* self = e.self.get();
            Collider* other = e.other.get();
            if (!self || !other || self->is_destroyed() || other->is_destroyed()) continue;
            e.data.collider = other;
            e.data.game_object = &other->game_object();
            e.data.rigidbody = other->attached_rigidbody();
            e.data.this_collider = self;
            receivers(*self, rec);
            for (GameObject* g : rec) send(*g, [&](Component& c) { c.on_collision_enter(e.data); });
        }
    }

    // Drops the pairs of a collider that leaves the world, since they point to its record or hold
    // its seq. It needs the record still alive, as remove() arranges.
    void forget_pairs(ColliderRec& r) {
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits;  // (stayer, leaver)
        for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
            if (it->second.a == &r || it->second.b == &r) {
                ColliderRec* other = it->second.a == &r ? it->second.b : it->second.a;
                // Exits are collected here and sent after the loop, as a handler may change
                // trigger_pairs and so invalidate the iterator.
                exits.emplace_back(other->c, r.c);
                it = trigger_pairs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = contact_pairs.begin(); it != contact_pairs.end();) {
            // Splits the key that pair_key made: for seqs 3 and 7, hi is 3 and lo is 7, and either
            // may be this collider.
            uint64_t lo = *it & 0xffffffffu, hi = *it >> 32;
            if (lo == (r.seq & 0xffffffffu) || hi == r.seq)
                it = contact_pairs.erase(it);
            else
                ++it;
        }
        if (quiet || Engine::current().shutting_down()) return;
        // The collider that stays learns that the other one left.
        for (auto& [stay, leave] : exits) {
            Collider* s = stay.get();
            Collider* l = leave.get();
            // The stayer may be going away itself, for instance when its object is inactive by
            // now, and then gets no call.
            if (s && l && !s->is_destroyed() && s->game_object().active_in_hierarchy())
                dispatch_trigger(2, *s, *l);
        }
    }
};

}  // namespace eng
