/*
 * Keeps a scene's objects, an index of them by tag, and the component lists that the frame passes
 * walk. Each object gets a rising order number when it is created or adopted, and the tag lists
 * are sorted by it, so an object must leave the index under its old tag and number before either
 * changes. Look-ups by tag read the kept scene, then the active one. Emptied places in the object
 * and call lists stay as null or a placeholder, so positions hold while a pass is under way.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/internals.h"

namespace eng {

static bool indexed(const std::string& tag) {
    return tag != "Untagged";
}

// ---------------------------------------------------------------- tags

ObjectTag::~ObjectTag() {
    // After `detach_tags` the scene pointer is null, so objects freed later leave the index alone.
    if (scene_ && indexed(value_)) scene_->unindex_tag(owner_, value_, order_);
}

void ObjectTag::set(std::string v) {
    // Must come before the assignment: the list to search is found by the old tag.
    if (scene_ && indexed(value_)) scene_->unindex_tag(owner_, value_, order_);
    value_ = std::move(v);
    if (scene_ && indexed(value_)) scene_->index_tag(owner_);
}

// An arriving object leaves its former scene's index first, under its old number. It then sorts
// behind everything already here, however old it is: with `next_order_` at 7 it becomes 7.
void Scene::place(GameObject* obj) {
    ObjectTag& t = obj->tag;
    if (t.scene_ && indexed(t.value_)) t.scene_->unindex_tag(obj, t.value_, t.order_);
    t.scene_ = this;
    t.order_ = next_order_++;
    if (indexed(t.value_)) index_tag(obj);
}

void Scene::index_tag(GameObject* obj) {
    auto& list = tagged_[obj->tag.value_];
    // Most tags are set just after creation, so the new object goes at the back.
    std::uint64_t order = obj->tag.order_;
    if (list.empty() || list.back()->tag.order_ < order) {
        list.push_back(obj);
        return;
    }
    // Reached when an older object is tagged late. With orders 2, 5 and 9 in the list, order 7
    // goes in before 9.
    auto at =
        std::lower_bound(list.begin(), list.end(), order,
                         [](const GameObject* o, std::uint64_t k) { return o->tag.order_ < k; });
    list.insert(at, obj);
}

// The caller passes the tag and order under which the object was indexed. A list that becomes
// empty stays in the map.
void Scene::unindex_tag(GameObject* obj, const std::string& tag, std::uint64_t order) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    auto& list = it->second;
    // `obj` may be part-destroyed: only its address is compared.
    auto at =
        std::lower_bound(list.begin(), list.end(), order,
                         [](const GameObject* o, std::uint64_t k) { return o->tag.order_ < k; });
    if (at != list.end() && *at == obj) list.erase(at);
}

void Scene::detach_tags() {
    for (auto& o : objects_)
        if (o) o->tag.scene_ = nullptr;
    tagged_.clear();
}

// Returns the live list, not a copy, so retagging, creating or freeing objects while walking it
// can invalidate the iteration.
const std::vector<GameObject*>& Scene::tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto it = tagged_.find(tag);
    return it == tagged_.end() ? none : it->second;
}

// ---------------------------------------------------------------- scene

Scene::~Scene() {
    detach_tags();
}

GameObject* Scene::create(const std::string& name, Transform* parent) {
    // An object always lives in its parent's scene, so the call is passed on there; the second
    // call finds the scenes equal and goes no further.
    if (parent && &parent->game_object().scene() != this)
        return parent->game_object().scene().create(name, parent);
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    place(raw);
    if (parent) raw->transform().set_parent(parent, false);
    return raw;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// Parents come before their children, so `adopt` numbers a tree from the top down.
static void collect_tree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect_tree(c->game_object(), out);
}

void Scene::enlist(Component* c) {
    for (int k = 0; k < 3; ++k) {
        // The slot is the index the component is about to take, which lets `delist` find it
        // without a search.
        c->slots_[k] = int(lists_[k].size());
        lists_[k].push_back(c);
    }
    if (!c->started_) starting_.push_back(c);
}

Component* Scene::list_hole() {
    // A plain component that never starts: a pass reads its flags and moves on, so the passes
    // need no empty-slot test of their own.
    static Component hole;
    return &hole;
}

// Entries are replaced, not erased: erasing slot 1 of 3 would shift slot 2 and make that
// component's stored index wrong. A slot of -1 means not in that list, so a repeated call does no
// harm to others.
void Scene::delist(Component* c) {
    for (int k = 0; k < 3; ++k)
        if (c->slots_[k] >= 0) {
            lists_[k][size_t(c->slots_[k])] = list_hole();
            c->slots_[k] = -1;
        }
    for (auto& sc : starting_)
        if (sc == c) sc = nullptr;
    has_holes_ = true;
}

void Scene::adopt(GameObject* obj) {
    if (!obj) return;
    std::vector<GameObject*> tree;
    // The whole tree is gathered before any object moves.
    collect_tree(*obj, tree);
    for (GameObject* g : tree) {
        Scene* from = g->scene_;
        if (from == this) continue;
        for (auto& slot : from->objects_)
            if (slot.get() == g) {
                // Only ownership moves; the object keeps its address, and a null slot stays behind
                // in the old scene.
                objects_.push_back(std::move(slot));
                from->has_holes_ = true;
                break;
            }
        place(g);
        for (auto& c : g->components_) {
            // Read before `delist` resets the slots. A component listed only for list 0 is put in
            // all three by `enlist` and then taken out of 1 and 2.
            bool wants[3] = {c->slots_[0] >= 0, c->slots_[1] >= 0, c->slots_[2] >= 0};
            from->delist(c.get());
            g->scene_ = this;
            enlist(c.get());
            for (int k = 0; k < 3; ++k)
                if (!wants[k]) c->leave_list(k);
        }
        // Also covers objects without components, which the inner loop never reaches.
        g->scene_ = this;
    }
}

void Scene::clear() {
    auto& in = Engine::current().internals();
    // Disable and destroy every component, then free the objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->enabled_called_) {
                // The flag is cleared before the callback runs, so `on_disable` already sees the
                // component as disabled.
                c->set_enabled_called(false);
                c->on_disable();
            }
            if (c->awoken_) c->on_destroy();
            // Done after the callbacks, so timed calls and routines they start for this component
            // are dropped as well.
            in.cancel(c, nullptr);
            in.stop_routines(c, nullptr);
        }
    }
    for (auto& o : objects_)
        if (o) {
            // Links are cut across the whole scene before anything is freed, so no transform is
            // left pointing at a relative that has already gone.
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
    for (auto& l : lists_) l.clear();
    starting_.clear();
    // Has to precede freeing the objects, whose tags would otherwise each search the index on
    // destruction.
    detach_tags();
    objects_.clear();
}

// ---------------------------------------------------------------- look-ups by tag

// Scans every object: for the tag the index leaves out.
template <class Fn>
static void scan_untagged(Fn&& fn) {
    auto& sm = Engine::current().scenes();
    for (Scene* s : {&sm.kept(), &sm.active()})
        for (auto& o : s->objects())
            if (o && !o->is_destroying() && o->active_in_hierarchy() && o->tag == "Untagged")
                if (!fn(*o)) return;
}

// Live active objects with `tag`, the kept scene's first, each scene's in creation order.
template <class Fn>
static void for_each_tagged(std::string_view tag, Fn&& fn) {
    // `fn` returns true to go on and false to end the walk through both scenes.
    if (tag == "Untagged") return scan_untagged(fn);
    auto& sm = Engine::current().scenes();
    for (Scene* s : {&sm.kept(), &sm.active()})
        for (GameObject* o : s->tagged(tag))
            if (!o->is_destroying() && o->active_in_hierarchy())
                if (!fn(*o)) return;
}

// A match in the kept scene wins over one in the active scene; null if there is none.
GameObject* find_with_tag(std::string_view tag) {
    GameObject* found = nullptr;
    for_each_tagged(tag, [&](GameObject& o) {
        found = &o;
        return false;
    });
    return found;
}

// The vector is the caller's own copy, so retagging while walking it is fine, but its pointers do
// not keep the objects alive.
std::vector<GameObject*> find_all_with_tag(std::string_view tag) {
    std::vector<GameObject*> out;
    for_each_tagged(tag, [&](GameObject& o) {
        out.push_back(&o);
        return true;
    });
    return out;
}

}  // namespace eng
