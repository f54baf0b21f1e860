// Feeds arbitrary bytes to the level file reader: parse, check every field, copy out entries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/content/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The file names its own scene; the first byte also tries it as one of the played scenes.
    static const char* const scenes[] = {"", "1_Mud_Envi", "2_Military_Envi", "3_City_Envi"};
    auto res = game::parse_level_file(text, "fuzz.json", scenes[size ? data[0] % 4 : 0]);
    if (res) {
        res.file->highest_level();
        for (auto& l : res.file->levels) res.file->find(l.level);
    } else {
        res.error.text();
    }
    return 0;
}
