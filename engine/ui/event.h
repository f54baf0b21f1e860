#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while it runs; changes take effect at the next invoke.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    uint64_t add_listener(Fn fn) {
        listeners_.emplace_back(++next_id_, std::move(fn));
        return next_id_;
    }
    void remove_listener(uint64_t id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }
    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<uint64_t, Fn>> listeners_;
    uint64_t next_id_ = 0;
};

}  // namespace eng
