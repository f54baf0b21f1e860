/*
 * Holds the object tree together: transforms compute their world pose lazily, components get their
 * hooks in order, and objects are built in batches and destroyed through queues. Moving a
 * transform only marks its subtree, and the matrices are rebuilt when next read. An attached
 * component is woken first and enabled after that, once its object is active and no construction
 * batch is open. Timed calls, routines and pending work sit in the current engine's internals, so
 * an engine must exist before most of this is used. Structural changes also step one global
 * counter, by which a reader can tell that something it kept may be out of date.
 */
#include "engine/core/object.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/internals.h"
#include "engine/core/scene.h"

namespace eng {

namespace {
// Only the game thread changes objects; relaxed load and store keep a stray reader defined.
std::atomic<uint64_t> g_scene_changes{1};
void scene_changed() {
    g_scene_changes.store(g_scene_changes.load(std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
}
}  // namespace

uint64_t scene_changes() {
    return g_scene_changes.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------- Transform

void Transform::set_parent(Transform* parent, bool world_position_stays) {
    SP_ASSERT(parent != this && !(parent && parent->is_child_of(*this)),
              "a transform cannot become its own ancestor");
    if (parent == parent_ || parent == this) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a cycle
    scene_changed();
    // The world pose has to be read before parent_ changes, since it is derived from the parent
    // chain. Read later, it would already be the pose under the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    // Marks the subtree before the setters below run, so they work from the new parent and not
    // from a matrix kept from the old one.
    changed();
    if (parent_) {
        // Goes in as the last sibling, and an object coming from another scene is handed to its
        // new parent's scene.
        parent_->children_.push_back(this);
        if (&parent_->game_object().scene() != &owner_->scene())
            parent_->game_object().scene().adopt(owner_);
    }
    if (world_position_stays) {
        set_position(wp);
        set_rotation(wr);
        // World scale is the product of the scales up the chain, so the local one is the quotient:
        // a world scale of 6 under a parent of 2 becomes 3. An axis on which the parent's scale is
        // 0 keeps the world value, as there is nothing to divide by.
        Vec3 ps = parent_ ? parent_->lossy_scale() : vec3::one;
        set_local_scale(Vec3{ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                             ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    // Comes last because it can run component hooks, which should find the new parent and the
    // final pose in place.
    owner_->refresh_active();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Walks down one name per step: "arm/hand" takes the child "arm", then its child "hand". The first
// child with a matching name is taken with no way back, so a second "arm" that does hold a "hand"
// is not tried. An empty path gives this transform itself.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

namespace {
// One counter for every transform: a stamp read from it never repeats, so a follower's kept
// stamp cannot match a transform that moved, whichever transform it is.
uint64_t g_transform_stamps = 0;
}  // namespace

Transform::Transform(GameObject& owner) : owner_(&owner), stamp_(++g_transform_stamps) {}

void Transform::changed() {
    // A transform that is already dirty had its descendants marked with it, so several moves
    // between two reads walk the subtree once. The stamp stays as it is too, since nobody has read
    // a pose in between.
    if (!dirty_) mark_changed(++g_transform_stamps);
}

// Gives the whole subtree one stamp, and skips children that are dirty already together with what
// lies below them.
void Transform::mark_changed(uint64_t stamp) {
    dirty_ = true;
    inverse_dirty_ = true;
    stamp_ = stamp;
    for (Transform* c : children_)
        if (!c->dirty_) c->mark_changed(stamp);
}

void Transform::refresh_world() const {
    // T * R * S built column by column: R's columns scaled, then placed by the parent's affine
    // part, which is cheaper than full 4x4 products and exact for rigid rotations.
    const glm::mat3 r = glm::mat3_cast(local_rotation_);
    const Vec3 c0 = r[0] * local_scale_.x, c1 = r[1] * local_scale_.y, c2 = r[2] * local_scale_.z;
    if (!parent_) {
        world_.matrix = Mat4(Vec4(c0, 0), Vec4(c1, 0), Vec4(c2, 0), Vec4(local_position_, 1));
        world_.rotation = local_rotation_;
        world_.scale = local_scale_;
    } else {
        // Asking the parent through world() brings the chain above up to date first. A local
        // position of (1, 0, 0) under an unrotated parent at (5, 0, 0) with scale 2 then lands at
        // x = 1 * 2 + 5 = 7.
        const World& p = parent_->world();
        const glm::mat3 pm(p.matrix);
        const Vec3 pt(p.matrix[3]);
        world_.matrix = Mat4(Vec4(pm * c0, 0), Vec4(pm * c1, 0), Vec4(pm * c2, 0),
                             Vec4(pm * local_position_ + pt, 1));
        world_.rotation = p.rotation * local_rotation_;
        // A product per axis. When a parent with uneven scale has a rotated child, the matrix
        // holds a shear that this vector cannot express.
        world_.scale = p.scale * local_scale_;
    }
    // Only the forward matrix is fresh now; inverse_dirty_ stays set, so the costlier inverse is
    // computed only if world_to_local() is asked for it.
    dirty_ = false;
}

const Mat4& Transform::world_to_local() const {
    const World& w = world();
    if (inverse_dirty_) {
        inverse_ = glm::inverse(w.matrix);
        inverse_dirty_ = false;
    }
    return inverse_;
}

void Transform::set_position(const Vec3& p) {
    set_local_position(parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1)) : p);
}
void Transform::set_rotation(const Quat& q) {
    // World rotation is parent * local, so the parent's is taken off from the left: with the
    // parent at 90 degrees about y and q at 120, the local rotation is 30. Normalizing keeps
    // rounding errors from building up over many turns.
    assign_rotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}
void Transform::look_at(const Vec3& target, const Vec3& world_up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-6f) return;
    set_rotation(look_rotation(d, world_up));
}
// Space::Self turns the offset by the object's rotation but does not scale it: (0, 0, 1) moves one
// world unit forward even under a scaled parent.
void Transform::translate(const Vec3& d, Space space) {
    if (space == Space::Self)
        set_position(position() + rotation() * d);
    else
        set_position(position() + d);
}
void Transform::rotate(const Vec3& e, Space space) {
    Quat q = euler(e);
    // Multiplying on the right turns about the object's own axes; the world case below multiplies
    // on the left, which turns about the world's.
    if (space == Space::Self)
        assign_rotation(glm::normalize(local_rotation_ * q));
    else
        set_rotation(q * rotation());
}
// Moves the object along the circle and turns it by the same angle, so one that faces the point
// keeps facing it. With the point at the origin and 90 degrees about up, (1, 0, 0) goes to (0, 0,
// -1). The axis may have any length but zero.
void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}
Vec3 Transform::transform_point(const Vec3& p) const {
    return Vec3(local_to_world() * Vec4(p, 1));
}
Vec3 Transform::inverse_transform_point(const Vec3& p) const {
    return Vec3(world_to_local() * Vec4(p, 1));
}
// Directions are only rotated, so they keep their length; position and scale apply to points
// alone.
Vec3 Transform::transform_direction(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::inverse_transform_direction(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// ---------------------------------------------------------------- Component

Component::~Component() {
    scene_changed();
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSlab = false;  // let the sanitizer see every allocation
#else
constexpr bool kUseSlab = true;
#endif
constexpr std::size_t kGrain = 16, kMaxSlab = 1024, kChunk = 64 * 1024;
// Written into the freed block itself, so the free lists need no memory of their own. The smallest
// block, kGrain bytes, has room for the pointer.
struct FreeNode {
    FreeNode* next;
};
// One free list per block size in steps of kGrain, plus the unused rest of the newest chunk (bump,
// left). Freed blocks return to their list, and chunks are released only when the slab itself is
// destroyed. No lock guards it, so components must be created and deleted on one thread.
struct Slab {
    FreeNode* free[kMaxSlab / kGrain + 1] = {};
    char* bump = nullptr;
    std::size_t left = 0;
    std::vector<char*> chunks;
    ~Slab() {
        for (char* c : chunks) ::operator delete[](c, std::align_val_t(64));
    }
};
Slab& slab() {
    static Slab s;
    return s;
}
}  // namespace

void* Component::operator new(std::size_t size) {
    // Rounds up to whole grains: 40 bytes become 48 and use list 3. Sizes that round to more than
    // kMaxSlab go to the general heap.
    std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (!kUseSlab || rounded > kMaxSlab) return ::operator new(size);
    Slab& s = slab();
    FreeNode*& head = s.free[rounded / kGrain];
    if (head) {
        void* p = head;
        head = head->next;
        return p;
    }
    // What is left of the old chunk, always less than the block asked for, is given up when a new
    // one starts.
    if (s.left < rounded) {
        // Cache-line aligned, so small components sit on as few lines as they can.
        s.chunks.push_back(static_cast<char*>(::operator new[](kChunk, std::align_val_t(64))));
        s.bump = s.chunks.back();
        s.left = kChunk;
    }
    void* p = s.bump;
    s.bump += rounded;
    s.left -= rounded;
    return p;
}

void Component::operator delete(void* p, std::size_t size) {
    if (!p) return;
    // Must repeat the rounding and limit of operator new, and size must be the one given there.
    // Otherwise a block would join the wrong list or reach the wrong allocator.
    std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (!kUseSlab || rounded > kMaxSlab) return ::operator delete(p);
    FreeNode* n = static_cast<FreeNode*>(p);
    FreeNode*& head = slab().free[rounded / kGrain];
    n->next = head;
    head = n;
}

// The base versions of the three update hooks take the component off the scene's list for that
// hook, so a type that does not override one stops being called for it. An override must therefore
// not call its base version, or it drops out of the list as well.
void Component::update() {
    leave_list(1);
}
void Component::fixed_update() {
    leave_list(0);
}
void Component::late_update() {
    leave_list(2);
}
void Component::leave_list(int which) {
    int& slot = slots_[which];
    if (slot < 0) return;
    Scene& s = owner_->scene();
    // Leaves a hole where erasing would shift the entries behind it, since the other components
    // remember their places by index. has_holes_ records that the lists now contain some.
    s.lists_[which][size_t(slot)] = Scene::list_hole();
    slot = -1;
    s.has_holes_ = true;
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::compare_tag(std::string_view t) const {
    return owner_->tag == t;
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && owner_->active_in_hierarchy();
}

void Component::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    scene_changed();
    refresh_enabled_state();
}

// Compares the wanted state with the last one reported, so on_enable and on_disable alternate and
// neither comes before awake. The flag changes before the hook runs, so a hook that switches the
// component off again is handled correctly from inside.
void Component::refresh_enabled_state() {
    bool want = awoken_ && enabled_ && !destroyed_ && owner_->active_in_hierarchy_;
    if (want && !enabled_called_) {
        set_enabled_called(true);
        on_enable();
    } else if (!want && enabled_called_) {
        set_enabled_called(false);
        on_disable();
    }
}

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
    auto& e = Engine::current();
    // A negative delay counts as 0, and the period of -1 marks a one-shot call.
    e.internals().schedule(this, name, double(e.clock().time) + std::max(0.0f, delay), -1,
                           std::move(fn));
}
void Component::invoke_repeating(const std::string& name, float delay, float period,
                                 std::function<void()> fn) {
    auto& e = Engine::current();
    // The lower bound keeps a period of zero or less from turning the call into a one-shot or
    // leaving its due time standing still.
    e.internals().schedule(this, name, double(e.clock().time) + std::max(0.0f, delay),
                           std::max(period, 0.0001f), std::move(fn));
}
void Component::cancel_invoke(const std::string& name) {
    Engine::current().internals().cancel(this, &name);
}
void Component::cancel_invoke() {
    Engine::current().internals().cancel(this, nullptr);
}
bool Component::is_invoking(const std::string& name) const {
    return Engine::current().internals().invoking(this, &name);
}
bool Component::is_invoking() const {
    return Engine::current().internals().invoking(this, nullptr);
}

void Component::start_routine(const std::string& name, Routine routine) {
    if (!routine.valid()) return;
    // Deactivating an object stops its routines, so none may start while it is inactive. Only the
    // object counts here: a disabled component on an active object can still start one.
    if (!owner_->active_in_hierarchy()) {
        Log::warning(
            str("routine '", name, "' not started: object '", owner_->name, "' is inactive"));
        return;
    }
    Engine::current().internals().start_routine(this, name, routine.release());
}
void Component::stop_routine(const std::string& name) {
    Engine::current().internals().stop_routines(this, &name);
}
void Component::stop_all_routines() {
    Engine::current().internals().stop_routines(this, nullptr);
}
bool Component::is_routine_running(const std::string& name) const {
    for (auto& r : Engine::current().internals().routines)
        if (!r->dead && r->owner == this && r->name == name) return true;
    return false;
}

// ---------------------------------------------------------------- ComponentKind

const ComponentKind& ComponentKind::of(const std::type_info& type) {
    // Records live as long as the program: components of any engine point at them.
    static std::mutex m;
    // Allocated once and not freed, so the records outlast static destruction. The map holds
    // pointers, so growing it does not move a record that a component points at.
    static auto* kinds = new std::unordered_map<std::type_index, ComponentKind*>();
    std::lock_guard lock(m);
    ComponentKind*& k = (*kinds)[std::type_index(type)];
    if (!k) k = new ComponentKind();
    return *k;
}

size_t ComponentKind::new_target() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Stores a value under a target's number in a table whose chunks are allocated on first use,
// without a lock. A target beyond the last chunk is silently not stored, so callers must be able
// to do without the answer.
void ComponentKind::learn(size_t target, int64_t value) const {
    const size_t c = target / kChunk;
    if (c >= kChunks) return;
    std::atomic<int64_t>* chunk = chunks_[c].load(std::memory_order_acquire);
    if (!chunk) {
        auto* fresh = new std::atomic<int64_t>[kChunk];
        // Filled before the exchange below publishes it, so another thread that finds the chunk
        // reads kUnknown and not uninitialized memory.
        for (size_t i = 0; i < kChunk; ++i) fresh[i].store(kUnknown, std::memory_order_relaxed);
        if (chunks_[c].compare_exchange_strong(chunk, fresh, std::memory_order_acq_rel))
            chunk = fresh;
        else
            delete[] fresh;  // another thread's chunk won; `chunk` now holds it
    }
    chunk[target % kChunk].store(value, std::memory_order_relaxed);
}

ComponentKind::~ComponentKind() {
    for (auto& c : chunks_) delete[] c.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {
    scene_changed();
}

GameObject::~GameObject() {
    scene_changed();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner and the kind record are set before the scene or awake() sees the component, as
    // both may rely on them.
    raw->owner_ = this;
    if (!raw->record_) raw->record_ = &ComponentKind::of(typeid(*raw));
    components_.push_back(std::move(c));
    scene_changed();
    scene_->enlist(raw);
    auto& in = Engine::current().internals();
    // While a batch is open the object may still lack its parent and pose, so awake() is put off
    // and the component queued.
    if (in.batch_depth > 0) {
        in.pending_awake.emplace_back(raw->cell(), raw);
        return;
    }
    // On an inactive object awake() waits for the first activation, in refresh_active(). The
    // awoken_ flag is set before the call, so an awake() that switches its object off and on does
    // not run twice.
    if (active_in_hierarchy_) {
        raw->awoken_ = true;
        raw->awake();
        if (raw->cell() && *raw->cell()) raw->refresh_enabled_state();
    }
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    refresh_active();
}

void GameObject::refresh_active() {
    bool now =
        active_self_ &&
        (transform_.parent() ? transform_.parent()->game_object().active_in_hierarchy_ : true);
    // Descendants depend on this object only through this flag, so when it is unchanged the walk
    // can end here.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    scene_changed();
    auto& in = Engine::current().internals();
    // Indexed, with the size read again each time round, because a hook may attach components and
    // so move the array.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        // Inside a batch the component stays unwoken, and refresh_enabled_state() then leaves it
        // disabled.
        if (now && !c->awoken_ && in.batch_depth == 0) {
            c->awoken_ = true;
            c->awake();
        }
        c->refresh_enabled_state();
        // Routines are stopped after on_disable() has run; timed calls are not cancelled here.
        if (!now) in.stop_routines(c, nullptr);
    }
    auto kids = transform_.children();  // hooks may re-parent
    for (Transform* ch : kids) ch->game_object().refresh_active();
}

GameObject* GameObject::find_child(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->game_object() : nullptr;
}

// ---------------------------------------------------------------- free functions

void destroy(GameObject* obj, float delay) {
    if (!obj || obj->is_destroying()) return;
    auto& in = Engine::current().internals();
    if (delay > 0) {
        // The object may be gone before the delay is over, so the call holds a Ref and tests it
        // when it fires. It has no owner, so cancelling a component's calls does not touch it.
        Ref<GameObject> r(obj);
        in.schedule(nullptr, "", double(Engine::current().clock().time) + delay, -1, [r] {
            if (r) destroy(r.get(), 0);
        });
        return;
    }
    // Only queued, so code now running on the object can finish. The flag makes searches pass over
    // it at once and turns a second destroy() into a no-op.
    in.pending_destroy_objects.emplace_back(obj->cell(), obj);
    obj->destroying_ = true;
    scene_changed();
}

void destroy(Component* c, float delay) {
    if (!c) return;
    auto& in = Engine::current().internals();
    if (delay > 0) {
        Ref<Component> r(c);
        in.schedule(nullptr, "", double(Engine::current().clock().time) + delay, -1, [r] {
            if (r) destroy(r.get(), 0);
        });
        return;
    }
    // Unlike an object, the component gets no mark here; it only joins the queue.
    in.pending_destroy_components.emplace_back(c->cell(), c);
}

// Batches nest by depth, so a builder may itself call instantiate().
ConstructionBatch::ConstructionBatch() {
    Engine::current().internals().begin_batch();
}
ConstructionBatch::~ConstructionBatch() {
    Engine::current().internals().end_batch();
}

GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    if (!prefab.build) {
        Log::error(str("instantiate: template '", prefab.name, "' has no builder"));
        return nullptr;
    }
    GameObject* obj = nullptr;
    {
        // Its scope ends after the parent and pose are set, so components attached by the builder
        // are not woken at a half-finished place. The early return closes it too.
        ConstructionBatch batch;
        Scene& scene = parent ? parent->game_object().scene() : Engine::current().scenes().active();
        obj = prefab.build(scene);
        if (!obj) return nullptr;
        // The world pose is set just below, so only the scale matters here: the local scale is
        // kept, and the object takes on its parent's scale.
        if (parent) obj->transform().set_parent(parent, false);
        obj->transform().set_position(position);
        obj->transform().set_rotation(rotation);
    }
    return obj;
}

GameObject* create_object(const std::string& name, Transform* parent) {
    return Engine::current().scenes().active().create(name, parent);
}

// Visits the kept scene before the active one, passes over objects being destroyed, and stops
// altogether once fn returns false.
static void for_each_object(const std::function<bool(GameObject&)>& fn) {
    auto& sm = Engine::current().scenes();
    for (Scene* s : {&sm.kept(), &sm.active()})
        for (auto& o : s->objects())
            if (o && !o->is_destroying())
                if (!fn(*o)) return;
}

// Finds active objects only, and on equal names one in the kept scene wins.
GameObject* find_object(std::string_view name) {
    GameObject* found = nullptr;
    for_each_object([&](GameObject& o) {
        if (o.active_in_hierarchy() && o.name == name) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

// include_inactive concerns the objects: disabled components are listed either way. The pointers
// are a snapshot that owns nothing, so they must not be held past the components' destruction.
std::vector<Component*> live_components(bool include_inactive) {
    std::vector<Component*> out;
    auto& sm = Engine::current().scenes();
    for (Scene* s : {&sm.kept(), &sm.active()})
        for (auto& o : s->objects())
            if (o && !o->is_destroying() && (include_inactive || o->active_in_hierarchy()))
                for (auto& c : o->components())
                    if (!c->is_destroyed()) out.push_back(c.get());
    return out;
}

}  // namespace eng
