#pragma once
// Reading and writing whole numbers straight through a preference backend, for the store's tests.
#include <string>

#include "engine/prefs/prefs.h"

namespace eng::test {

inline PrefsBackend::Value int_value(long long v) {
    PrefsBackend::Value out;
    out.type = PrefsBackend::Type::Int;
    out.i = v;
    return out;
}

inline long long read_int(PrefsBackend& p, const std::string& key, long long def = -1) {
    auto v = p.read(key);
    return v && v->type == PrefsBackend::Type::Int ? v->i : def;
}

}  // namespace eng::test
