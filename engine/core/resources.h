#pragma once
#include <map>
#include <string>

#include "engine/core/object.h"

namespace eng {

// Templates known by name, for code that loads what to create by a name chosen at run time.
// The table is shared by every engine in the process, like the layer names.
class Resources {
public:
    static void add(const std::string& name, Prefab prefab) { table()[name] = std::move(prefab); }
    // The template of that name, or null when none was added.
    static const Prefab* find(const std::string& name) {
        auto it = table().find(name);
        return it != table().end() && it->second ? &it->second : nullptr;
    }
    static void remove(const std::string& name) { table().erase(name); }

private:
    static std::map<std::string, Prefab>& table() {
        static std::map<std::string, Prefab> t;
        return t;
    }
};

}  // namespace eng
