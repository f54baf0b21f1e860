#pragma once
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

// Templates known by name, for code that loads what to create by a name chosen at run time.
// Each engine has its own table, which dies with it, so a test that takes a template
// away leaves the next engine untouched.
class Resources : public Subsystem {
public:
    // Adds a template to the table of this engine (`engine.subsystem<Resources>()`).
    void put(const std::string& name, Prefab prefab) { table_[name] = std::move(prefab); }

    // In the table of the current engine: the template of that name, or null when none was
    // added (or no engine runs).
    static const Prefab* find(const std::string& name) {
        if (!Engine::has_current()) return nullptr;
        auto* self = Engine::current().find_subsystem<Resources>();
        if (!self) return nullptr;
        auto it = self->table_.find(name);
        return it != self->table_.end() && it->second ? &it->second : nullptr;
    }
    static void remove(const std::string& name) {
        if (!Engine::has_current()) return;
        if (auto* self = Engine::current().find_subsystem<Resources>()) self->table_.erase(name);
    }

private:
    std::map<std::string, Prefab> table_;
};

}  // namespace eng
