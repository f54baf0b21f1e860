#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Decoded sound: interleaved float samples in -1..1. Clips are shared, immutable assets.
class AudioClip {
public:
    // Reads a RIFF/WAVE file (PCM 8/16/24/32-bit or 32-bit float). On failure returns null and,
    // when `error` is given, a readable reason.
    static std::shared_ptr<AudioClip> load_wav(const std::string& path,
                                               std::string* error = nullptr);
    // Parses a WAVE file held in memory; `name` becomes the clip's name.
    static std::shared_ptr<AudioClip> parse_wav(const std::string& name, const void* data,
                                                size_t size, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> from_samples(std::string name, std::vector<float> samples,
                                                   int channels, int sample_rate);

    const std::string& name() const { return name_; }
    float length() const;  // seconds
    int channels() const { return channels_; }
    int sample_rate() const { return rate_; }
    size_t frames() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
    const std::vector<float>& samples() const { return samples_; }

    AudioClip(std::string name, std::vector<float> samples, int channels, int rate);

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_ = 1;
    int rate_ = 44100;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
