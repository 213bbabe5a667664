#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/DataAsset.h"

namespace engine {

// A sound in memory: interleaved float samples in [-1, 1].
class AudioClip : public DataAsset {
 public:
  // Null, with the reason in *error, for a channel count or rate below 1.
  static std::shared_ptr<AudioClip> Create(std::string clipName, std::vector<float> interleaved, int channels,
                                           int frequency, std::string* error = nullptr);
  // PCM (8, 16, 24 or 32 bit) and float (32 or 64 bit) WAV files. Null,
  // with a message naming the file and the fault in *error, for anything
  // else or for a broken file. The clip is named after the file's stem.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string* error);
  static std::shared_ptr<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, std::string clipName,
                                             std::string* error);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // sample frames a second
  int samples() const { return static_cast<int>(data_.size()) / channels_; }  // frames, per channel
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }

 private:
  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = 44100;
};

}  // namespace engine
