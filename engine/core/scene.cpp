/*
 * Creates, moves and tears down a scene's objects and keeps their components in the per-frame call
 * lists. A component stores its index in each list, so removal overwrites that slot with a
 * placeholder instead of shifting the entries behind it. Moving a tree between scenes leaves null
 * slots in the old object list, which readers must skip. Both kinds of gap raise `has_holes_`.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/internals.h"

namespace eng {

Scene::~Scene() = default;

GameObject* Scene::create(const std::string& name, Transform* parent) {
    // A parent in another scene decides where the object is made, so a new child shares its
    // parent's scene.
    if (parent && &parent->game_object().scene() != this)
        return parent->game_object().scene().create(name, parent);
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform().set_parent(parent, false);
    return raw;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

static void collect_tree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect_tree(c->game_object(), out);
}

void Scene::enlist(Component* c) {
    for (int k = 0; k < 3; ++k) {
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

// A slot of -1 means the component is not in that list, so a second call changes no list entry.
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
    collect_tree(*obj, tree);
    for (GameObject* g : tree) {
        Scene* from = g->scene_;
        if (from == this) continue;
        for (auto& slot : from->objects_)
            if (slot.get() == g) {
                objects_.push_back(std::move(slot));
                from->has_holes_ = true;
                break;
            }
        for (auto& c : g->components_) {
            // Read before delist() resets the slots to -1. enlist() joins all three lists, so the
            // ones left earlier are left again: slots {-1, 5, -1} keep only the update list.
            bool wants[3] = {c->slots_[0] >= 0, c->slots_[1] >= 0, c->slots_[2] >= 0};
            from->delist(c.get());
            g->scene_ = this;
            enlist(c.get());
            for (int k = 0; k < 3; ++k)
                if (!wants[k]) c->leave_list(k);
        }
        g->scene_ = this;
    }
}

void Scene::clear() {
    // The loops use indices and re-read the sizes because callbacks may add objects or components,
    // which can reallocate the vectors.
    auto& in = Engine::current().internals();
    // Disable and destroy every component, then free the objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->destroyed_) continue;
            // Set before the callbacks, so a nested clear() does not run them twice.
            c->destroyed_ = true;
            if (c->enabled_called_) {
                c->set_enabled_called(false);
                c->on_disable();
            }
            if (c->awoken_) c->on_destroy();
            in.cancel(c, nullptr);
            in.stop_routines(c, nullptr);
        }
    }
    // Cut every link before freeing anything, so no transform is left pointing at a freed
    // relative.
    for (auto& o : objects_)
        if (o) {
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
    for (auto& l : lists_) l.clear();
    starting_.clear();
    objects_.clear();
}

}  // namespace eng
