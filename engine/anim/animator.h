#pragma once
#include <map>
#include <string>

#include "engine/core/object.h"

namespace eng {

// Parameter store of an animation controller: named integers, floats, booleans and triggers,
// with a playback speed. Reading a parameter that was never set gives 0 / false.
class Animator : public Component {
public:
    float speed = 1.0f;

    void set_integer(const std::string& name, int v) { ints_[name] = v; }
    int get_integer(const std::string& name) const { return find(ints_, name, 0); }
    void set_float(const std::string& name, float v) { floats_[name] = v; }
    float get_float(const std::string& name) const { return find(floats_, name, 0.0f); }
    void set_bool(const std::string& name, bool v) { bools_[name] = v; }
    bool get_bool(const std::string& name) const { return find(bools_, name, false); }

    // A trigger stays set until reset (or consumed by whoever plays the animation).
    void set_trigger(const std::string& name) {
        triggers_[name] = true;
        ++trigger_counts_[name];
    }
    void reset_trigger(const std::string& name) { triggers_[name] = false; }
    bool get_trigger(const std::string& name) const { return find(triggers_, name, false); }
    // How many times the trigger was set since the animator was created.
    int trigger_count(const std::string& name) const { return find(trigger_counts_, name, 0); }
    // Reads and clears a trigger.
    bool consume_trigger(const std::string& name) {
        bool was = get_trigger(name);
        reset_trigger(name);
        return was;
    }

    bool has_parameter(const std::string& name) const {
        return ints_.count(name) || floats_.count(name) || bools_.count(name) ||
               triggers_.count(name);
    }

private:
    template <class M, class V>
    static V find(const M& m, const std::string& k, V def) {
        auto it = m.find(k);
        return it == m.end() ? def : it->second;
    }
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, int> trigger_counts_;
};

}  // namespace eng
