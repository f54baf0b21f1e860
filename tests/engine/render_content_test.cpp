/*
 * Checks two kinds of content with no window or GL context: sound files read from the content
 * folder, and UTF-8 bytes decoded to code points. The tests share no state and run in either
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/font.h"

namespace {

// The shipped sounds load with the engine's reader and the music loops join without a click.
TEST(RenderContent, SoundsLoadAndMusicLoopsJoinCleanly) {
    const char* names[] = {"gunshot",      "reload",         "explosion",  "hit",
                           "click",        "coin",           "die",        "footstep",
                           "gunfire_loop", "level_complete", "level_fail", "music_level",
                           "music_menu",   "heartbeat"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string err;
        auto clip = eng::AudioClip::load_wav(
            eng::Application::content_dir() + "/sounds/" + name + ".wav", &err);
        // Stops the whole test at the first clip that fails to load, since the lines below
        // dereference it.
        ASSERT_TRUE(clip) << err;
        EXPECT_GT(clip->length(), 0.05f);
        // The largest absolute sample tells a near-silent file from a real one and catches samples
        // beyond full scale.
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        if (std::string(name).rfind("music_", 0) == 0) {
            EXPECT_GT(clip->length(), 8.0f);
            // Both ends sit near zero, so the jump from last sample back to first stays under
            // 0.07.
            EXPECT_LT(std::fabs(clip->samples().front()), 0.02f);
            EXPECT_LT(std::fabs(clip->samples().back()), 0.05f);
        }
    }
}

TEST(RenderContent, Utf8DecodingReplacesBrokenSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A broken byte becomes one '?' and decoding resumes right after it: C3 before '(' gives "?(",
    // keeping the bracket.
    Case cases[] = {{"Ab", U"Ab"},
                    {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
                    {"\xE2\x82\xAC", U"\u20ac"},
                    {"a\xC3", U"a?"},
                    {"\xFF"
                     "x",
                     U"?x"},
                    {"\xC3(", U"?("}};
    for (const auto& c : cases) EXPECT_EQ(eng::render::decode_utf8(c.in), c.out) << c.in;
}

}  // namespace
