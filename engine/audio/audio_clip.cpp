/*
 * Turns WAVE data into clips of interleaved float samples. load_wav reads a whole file and hands
 * the bytes to parse_wav, which walks the chunks, checks the format and only then converts the
 * samples. A failure gives a null clip and, if the caller passed a string, a reason in words,
 * which load_wav prefixes with the path.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>

#include "engine/core/file_io.h"

namespace eng {

namespace {

uint32_t rd32(const uint8_t* p) {
    // Built byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 in
    // hex gives 44100. The top byte is widened first because shifting it as an int could overflow.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t rd16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Longest clip we accept: ten minutes of 8-channel 192 kHz audio is far beyond any game sound.
constexpr size_t kMaxSamples = size_t(64) << 20;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int rate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels > 0 ? channels : 1),
      rate_(rate > 0 ? rate : 44100) {
    // Drops an incomplete last frame: 7 stereo samples become 6. The fallback to 1 channel above
    // keeps this modulo off zero.
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

float AudioClip::length() const {
    // Divided in double because a float holds whole numbers exactly only up to 16777216, and a
    // clip may have more frames.
    return float(double(frames()) / double(rate_));
}

std::shared_ptr<AudioClip> AudioClip::from_samples(std::string name, std::vector<float> samples,
                                                   int channels, int sample_rate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sample_rate);
}

std::shared_ptr<AudioClip> AudioClip::load_wav(const std::string& path, std::string* error) {
    // In one read: a character at a time, the sounds of the first scene cost start-up
    // milliseconds. A clip holds at most kMaxSamples samples of at most four bytes.
    std::string bytes, why;
    // The extra 4096 bytes leave room for headers and small chunks around the samples.
    if (!read_regular_file(path, kMaxSamples * 4 + 4096, bytes, why)) {
        fail(error, path + ": " + why);
        return nullptr;
    }
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Cut after the folders are gone, so a dot in a folder name is not taken for the extension:
    // "a.b/click.wav" gives "click".
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    why.clear();
    auto clip = parse_wav(name, bytes.data(), bytes.size(), &why);
    if (!clip) fail(error, path + ": " + why);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::parse_wav(const std::string& name, const void* data,
                                                size_t size, std::string* error) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The length stored in bytes 4 to 7 is not consulted; the bounds below come from the real
    // size.
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        fail(error, "not a RIFF/WAVE file");
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcm_size = 0;
    size_t off = 12;
    // A chunk header takes 8 bytes; requiring them here also keeps avail from wrapping below zero.
    while (off + 8 <= size) {
        uint32_t len = rd32(p + off + 4);
        const uint8_t* body = p + off + 8;
        size_t avail = size - off - 8;
        if (std::memcmp(p + off, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) {
                fail(error, "broken format chunk");
                return nullptr;
            }
            format = rd16(body);
            channels = rd16(body + 2);
            rate = int(rd32(body + 4));
            bits = rd16(body + 14);
            if (format == 0xFFFE && len >= 26) format = rd16(body + 24);  // extensible: sub-format
        } else if (std::memcmp(p + off, "data", 4) == 0) {
            // Only noted here and decoded after the loop, so the format chunk may come later. Of
            // several data chunks the last one counts.
            pcm = body;
            pcm_size = len <= avail ? len : avail;  // tolerate a truncated last chunk
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        size_t step = 8 + size_t(len) + (len & 1);
        // Compared with what is left before advancing, so off never passes size.
        if (step > size - off) break;
        off += step;
    }
    if (format == 0) {
        fail(error, "no format chunk");
        return nullptr;
    }
    if (!pcm) {
        fail(error, "no data chunk");
        return nullptr;
    }
    // A stored rate too large for int has turned negative and fails the lower bound.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        fail(error, "unsupported channel count or sample rate");
        return nullptr;
    }
    bool is_float = format == 3;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
        !(is_float && bits == 32)) {
        fail(error, "unsupported sample format (PCM 8/16/24/32-bit or 32-bit float only)");
        return nullptr;
    }
    size_t bytes_per = size_t(bits / 8);
    // Rounds down, so 7 bytes of 16-bit data give 3 samples. The limit is checked before memory is
    // taken for them.
    size_t count = pcm_size / bytes_per;
    if (count > kMaxSamples) {
        fail(error, "the sound is too long");
        return nullptr;
    }
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = pcm + i * bytes_per;
        float v = 0;
        if (is_float) {
            uint32_t u = rd32(s);
            std::memcpy(&v, &u, 4);
            // NaN has to go here, since both comparisons of the final clamp are false for it and
            // would let it through.
            if (!(v == v)) v = 0;  // NaN
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
            v = (float(s[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(rd16(s))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go to the top of the word so that their sign bit becomes the word's;
            // shifting back by 8 keeps the sign. FF FF FF becomes -256, then -1.
            int32_t x =
                int32_t((uint32_t(s[0]) << 8) | (uint32_t(s[1]) << 16) | (uint32_t(s[2]) << 24));
            v = float(x >> 8) / 8388608.0f;
        } else {
            v = float(double(int32_t(rd32(s))) / 2147483648.0);
        }
        // Matters for float data, which may exceed the range: 1.5 is stored as 1.
        out[i] = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    }
    return std::make_shared<AudioClip>(name, std::move(out), channels, rate);
}

}  // namespace eng
