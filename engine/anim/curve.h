#pragma once
#include <vector>

#include "engine/core/math.h"

namespace eng {

// A value over time given by keys: smooth between keys (cubic with slopes taken from the
// neighbouring keys), the first and last value held outside them.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    Curve() = default;
    // Keys in increasing time; keys out of order are sorted, keys at a repeated time dropped.
    explicit Curve(std::vector<Key> keys);

    float evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    float slope(size_t i) const;
    std::vector<Key> keys_;
};

}  // namespace eng
