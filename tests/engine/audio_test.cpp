/*
 * Tests sound at three levels: sources on game objects whose play heads advance as the harness
 * steps frames, the mixer driven by hand to inspect exact output samples, and clips parsed from
 * wave bytes or looked up by name. Clips are built in memory at a low rate, so lengths and levels
 * can be worked out by hand. Sources and the static audio calls share one set of voices, which the
 * voice counts observe.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "support/harness.h"
#include "support/temp_path.h"

using eng::Audio;
using eng::AudioClip;
using eng::AudioSource;

namespace {

// One second of 1 kHz-rate mono silence per `seconds`.
eng::ClipPtr clip(const char* name, float seconds) {
    // Each sample is 0.25, so a mixed value divided by 0.25 gives the total gain applied. At 1000
    // frames a second, 0.5 seconds makes 500 samples.
    return AudioClip::from_samples(name, std::vector<float>(size_t(seconds * 1000), 0.25f), 1,
                                   1000);
}

// Builds a 16-bit PCM file with a 44-byte header: the format chunk's size is at byte 16, the bits
// per sample at byte 34 and the data chunk at byte 36. The failure cases cut and patch at these
// offsets, so the layout must not shift. Numbers are copied in host byte order, which must be
// little-endian to match the format.
std::string wav16(int channels, int rate, const std::vector<int16_t>& s) {
    auto u32 = [](std::string& o, uint32_t v) { o.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::string& o, uint16_t v) { o.append(reinterpret_cast<const char*>(&v), 2); };
    std::string o = "RIFF";
    u32(o, uint32_t(36 + s.size() * 2));
    o += "WAVEfmt ";
    u32(o, 16);
    u16(o, 1);
    u16(o, uint16_t(channels));
    u32(o, uint32_t(rate));
    u32(o, uint32_t(rate * channels * 2));
    u16(o, uint16_t(channels * 2));
    u16(o, 16);
    o += "data";
    u32(o, uint32_t(s.size() * 2));
    o.append(reinterpret_cast<const char*>(s.data()), s.size() * 2);
    return o;
}

class AudioTest : public ::testing::Test {
protected:
    // Must stay declared before the source, whose initializer creates an object through it;
    // members are initialized in declaration order.
    eng::test::Harness h;
    AudioSource* src = h.create("speaker")->add_component<AudioSource>();
};

}  // namespace

TEST_F(AudioTest, HeadlessUsesTheNullBackendAndPlayHeadsFollowTime) {
    EXPECT_STREQ(Audio::backend_name(), "null");
    src->clip = clip("shot", 0.5f);
    src->play();
    EXPECT_TRUE(src->is_playing());
    h.run_for(0.25f);
    EXPECT_NEAR(src->time(), 0.25f, 0.02f);
    // The total is now 0.55 seconds, past the clip's 0.5.
    h.run_for(0.3f);
    EXPECT_FALSE(src->is_playing());  // a one-pass clip ends by itself
    EXPECT_EQ(src->time(), 0.0f);

    src->loop = true;
    src->play();
    // With looping on, 1.2 seconds is two full passes of 0.5 and 0.2 into the third.
    h.run_for(1.2f);
    EXPECT_TRUE(src->is_playing());
    EXPECT_NEAR(src->time(), 0.2f, 0.03f);
}

TEST_F(AudioTest, PauseStopPitchAndPausedTime) {
    src->clip = clip("music", 2.0f);
    src->play();
    h.run_for(0.5f);
    src->pause();
    EXPECT_FALSE(src->is_playing());
    h.run_for(0.5f);
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);  // held while paused
    src->unpause();
    eng::Time::set_time_scale(0);  // game pause does not stop sound
    src->pitch = 2.0f;
    h.step();  // the new pitch reaches the voice at the end of this frame
    h.run_for(0.25f);
    // Half a second was played before the pause, then 0.25 seconds at double pitch adds another
    // 0.5, giving 1.0. The tolerance absorbs the extra frame stepped above.
    EXPECT_NEAR(src->time(), 1.0f, 0.05f);
    src->stop();
    EXPECT_FALSE(src->is_playing());
    EXPECT_EQ(Audio::voice_count(), 0);
}

TEST_F(AudioTest, OneShotsBelongToTheSourceAndDisablingStopsEverything) {
    src->play_one_shot(clip("a", 1.0f), 0.5f);
    src->play_one_shot(clip("b", 1.0f));
    EXPECT_TRUE(src->is_playing());
    EXPECT_EQ(Audio::voice_count(), 2);
    // This voice is not tied to the source, but it counts in the same total.
    Audio::play_clip_at_point(clip("boom", 0.2f), {1, 2, 3}, 0.8f);
    EXPECT_EQ(Audio::voice_count(), 3);
    h.run_for(0.3f);
    EXPECT_EQ(Audio::voice_count(), 2);  // the point clip ended
    // Deactivating the object ends both one-shots, which had about 0.7 seconds left.
    src->game_object().set_active(false);
    EXPECT_FALSE(src->is_playing());
    EXPECT_EQ(Audio::voice_count(), 0);
    src->play_one_shot(clip("c", 1.0f));  // inactive sources stay silent
    EXPECT_EQ(Audio::voice_count(), 0);
}

TEST_F(AudioTest, MasterVolumeIsClampedAndMixed) {
    Audio::set_master_volume(1.5f);
    EXPECT_EQ(Audio::master_volume(), 1.0f);
    Audio::set_master_volume(-1);
    EXPECT_EQ(Audio::master_volume(), 0.0f);
    Audio::set_master_volume(0.5f);
    auto& mixer = Audio::system().mixer();
    mixer.start(clip("tone", 1.0f), 0.8f, 1.0f, false);
    std::vector<float> out(8, 0.0f);
    mixer.mix(out.data(), 4, 2, 1000);
    // Clip level 0.25, voice volume 0.8 and master volume 0.5 multiply to 0.1 in each of the 8
    // output values.
    for (float v : out) EXPECT_NEAR(v, 0.25f * 0.8f * 0.5f, 1e-5f);  // mono spread to both sides
    // Four frames at 1000 a second move the head by 0.004 seconds.
    EXPECT_NEAR(mixer.play_head(1), 0.004f, 1e-5f);
}

// Positional voices reach the ears by distance and side from the listener; others do not
// care where they are.
TEST_F(AudioTest, PositionalVoicesMixByDistanceAndSide) {
    auto& mixer = Audio::system().mixer();
    mixer.set_listener({0, 0, 0}, {1, 0, 0});
    // Taking the full-volume distance from the mixer keeps the cases below valid if the rolloff is
    // tuned.
    const float near = mixer.rolloff().near;
    struct Case {
        eng::Vec3 at;
        bool spatial;
        float left, right;
    };
    const Case cases[] = {
        {{0, 0, near}, true, 1, 1},              // ahead, within full volume
        {{0, 0, near * 4}, true, 0.25f, 0.25f},  // four times as far: a quarter
        {{near, 0, 0}, true, 0, 1},              // hard right
        {{-near, 0, 0}, true, 1, 0},             // hard left
        {{0, 0, 1000}, true, 0, 0},              // beyond hearing
        {{500, 0, 0}, false, 1, 1},              // not positional
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " spatial " << c.spatial);
        auto id = mixer.start(clip("tone", 1.0f), 1.0f, 1.0f, false);
        mixer.set_position(id, c.at);
        mixer.set_spatial(id, c.spatial);
        // One stereo frame is enough: the first value is the left ear, the second the right.
        std::vector<float> out(2, 0.0f);
        mixer.mix(out.data(), 1, 2, 1000);
        EXPECT_NEAR(out[0], 0.25f * c.left, 1e-4f);
        EXPECT_NEAR(out[1], 0.25f * c.right, 1e-4f);
        // Without this the next case would hear this voice mixed in with its own.
        mixer.stop(id);
    }
}

TEST_F(AudioTest, WaveFilesLoadOrFailWithAReason) {
    // Four samples over two channels make 2 frames. Samples scale by 32768, so 16384 reads as 0.5
    // and -32768 as -1.
    std::string ok = wav16(2, 8000, {0, 16384, -32768, 32767});
    std::string err;
    auto c = AudioClip::parse_wav("pair", ok.data(), ok.size(), &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frames(), 2u);
    EXPECT_FLOAT_EQ(c->length(), 2.0f / 8000.0f);
    EXPECT_FLOAT_EQ(c->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(c->samples()[2], -1.0f);

    // The 20-byte cut ends right after the format chunk's size, the 36-byte cut just before the
    // data chunk, and the patch changes 16 bits per sample to 12.
    struct Bad {
        std::string bytes, why;
    } bad[] = {
        {"", "not a RIFF/WAVE"},
        {ok.substr(0, 20), "broken format chunk"},
        {ok.substr(0, 36), "no data chunk"},
        {std::string(ok).replace(34, 2, "\x0c\x00", 2), "unsupported sample format"},
    };
    for (auto& b : bad) {
        err.clear();
        EXPECT_FALSE(AudioClip::parse_wav("x", b.bytes.data(), b.bytes.size(), &err));
        EXPECT_NE(err.find(b.why), std::string::npos) << err;
    }
}

TEST_F(AudioTest, ClipsByNameComeFromTheSoundFolderOnce) {
    std::string dir = eng::test::unique_temp_dir();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the look-up reads it. Its 500 samples at 1000 a second last 0.5 seconds.
    std::ofstream(dir + "/Click.wav", std::ios::binary)
        << wav16(1, 1000, std::vector<int16_t>(500, 100));
    Audio::system().sound_dir = dir;
    auto c = Audio::clip("Click");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "Click");
    EXPECT_FLOAT_EQ(c->length(), 0.5f);
    // A second look-up returns the same clip object, not a fresh load.
    EXPECT_EQ(Audio::clip("Click"), c);
    EXPECT_FALSE(Audio::clip("Nope"));
    // The path climbs out and comes back into the same folder, where the file does exist, so the
    // refusal is due to the form of the name and not to a missing file.
    EXPECT_FALSE(Audio::clip("../" + dir.substr(dir.rfind('/') + 1) +
                             "/Click"));  // no way out of the folder
    Audio::add_clip(clip("Memory", 1));
    EXPECT_TRUE(Audio::clip("Memory"));
}
