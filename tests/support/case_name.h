#pragma once
#include <cctype>
#include <string>

namespace eng::test {

// Turns a readable label into a parameterised test's case name (letters, digits, underscores).
inline std::string case_name(std::string label) {
    for (char& c : label)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const auto first = label.find_first_not_of('_');
    if (first == std::string::npos) return "case";
    return label.substr(first, label.find_last_not_of('_') - first + 1);
}

}  // namespace eng::test
