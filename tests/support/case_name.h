#pragma once
#include <cctype>
#include <string>

namespace eng::test {

// Turns a readable label into a parameterised test's case name (letters, digits, underscores).
inline std::string case_name(std::string label) {
    for (char& c : label)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    while (!label.empty() && label.back() == '_') label.pop_back();
    return label;
}

}  // namespace eng::test
