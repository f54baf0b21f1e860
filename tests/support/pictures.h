#pragma once
// What the picture tests share: where they write their pictures for people to look at (the
// build's screenshots folder, which scripts/screenshots copies into docs/screenshots), and a
// measure of how much a picture shows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace eng::test {

inline std::filesystem::path picture_dir() {
    auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// Distinct colours in an RGBA picture: a screen with its panels and text has many.
inline size_t picture_colours(const std::vector<uint8_t>& px) {
    std::vector<bool> seen(1 << 15);
    size_t n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        size_t key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
        if (!seen[key]) {
            seen[key] = true;
            ++n;
        }
    }
    return n;
}

}  // namespace eng::test
