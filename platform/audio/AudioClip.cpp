/*
 * Builds sound clips from float samples or from WAV data, held in memory or read from disk.
 * LoadWav and ParseWav both go through Parse, which walks the chunks, has ReadFormat check the
 * format, converts the data with Sample and ends in Create. Failures come back as null, with the
 * reason in *error when one is given.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 32;

// Puts the low byte first whatever the host's byte order or the pointer's alignment: 0x44, 0xAC
// gives 44100. Callers must have checked that the bytes exist.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
  // bit of an int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Always returns false, so ReadFormat can return it directly; functions that return a clip ignore
// the result and return null themselves.
bool Fail(std::string* error, const std::string& name, const std::string& why) {
  if (error) *error = name + ": " + why;
  return false;
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Fills `f` as it goes, so its contents count only when this returns true. By then the tag is
// plain PCM or float, with the extensible form already resolved, and the sizes agree with one
// another.
bool ReadFormat(std::span<const std::uint8_t> chunk, const std::string& name, Format& f, std::string* error) {
  if (chunk.size() < 16) return Fail(error, name, "the format chunk is too short");
  f.tag = U16(&chunk[0]);
  f.channels = U16(&chunk[2]);
  // Capped at the largest int, since a larger value would turn negative in the cast.
  f.rate = static_cast<int>(std::min<std::uint32_t>(U32(&chunk[4]), 0x7fffffff));
  f.blockAlign = U16(&chunk[12]);
  f.bits = U16(&chunk[14]);
  if (f.tag == kFormatExtensible) {
    if (chunk.size() < 26) return Fail(error, name, "the extensible format chunk is too short");
    f.tag = U16(&chunk[24]);  // the first two bytes of the sub-format GUID
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
    return Fail(error, name, "unsupported sample format " + std::to_string(f.tag) + " (PCM or float only)");
  }
  const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
  const bool floatBits = f.bits == 32 || f.bits == 64;
  if ((f.tag == kFormatPcm && !pcmBits) || (f.tag == kFormatFloat && !floatBits)) {
    return Fail(error, name, "unsupported sample size of " + std::to_string(f.bits) + " bits");
  }
  if (f.channels < 1 || f.channels > kMaxChannels) {
    return Fail(error, name, "bad channel count " + std::to_string(f.channels));
  }
  if (f.rate < 1) return Fail(error, name, "bad sample rate " + std::to_string(f.rate));
  // Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes. Parse relies on this: it steps from sample
  // to sample by bits / 8 with no gaps, and divides by the block size, which this check keeps
  // above zero.
  if (f.blockAlign != f.channels * f.bits / 8) {
    return Fail(error, name, "block size " + std::to_string(f.blockAlign) + " does not match " +
                                 std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  }
  return true;
}

// Reads one sample of bits / 8 bytes at `p`. Integers are divided by half their range, so the
// lowest value becomes exactly -1 and the highest falls just short of 1.
float Sample(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    float v;
    if (f.bits == 32) {
      std::memcpy(&v, p, sizeof v);  // little-endian IEEE, as the host
    } else {
      double d;
      std::memcpy(&d, p, sizeof d);
      v = static_cast<float>(d);
    }
    // A corrupt float file must not put NaN or infinity into a mixer.
    return std::isfinite(v) ? v : 0.f;
  }
  switch (f.bits) {
    // Eight-bit samples are unsigned with silence at 128: 0 becomes -1 and 128 becomes 0.
    case 8: return (static_cast<float>(p[0]) - 128.f) / 128.f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.f;
    case 24: {
      std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Carries the sign of a 24-bit value into 32 bits: 0xFFFFFF is 16777215, less 16777216 gives
      // -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.f;
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipName, std::vector<float> interleaved, int channels,
                                             int frequency, std::string* error) {
  if (channels < 1 || frequency < 1) {
    Fail(error, clipName, "a clip needs at least one channel and a positive sample rate");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(clipName);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Drops a last frame that lacks some channels, so the sample count stays a multiple of the
  // channel count: 7 values in stereo become 6. The check above keeps the divisor from being zero.
  interleaved.resize(interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels));
  clip->data_ = std::move(interleaved);
  return clip;
}

namespace {

// `label` names the source in messages: the clip's name, or its file's path.
std::shared_ptr<AudioClip> Parse(std::span<const std::uint8_t> bytes, std::string clipName, const std::string& label,
                                 std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    Fail(error, label, "not a WAV file (no RIFF/WAVE header)");
    return nullptr;
  }
  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> samples;
  std::size_t at = 12;
  // Visits each chunk that has a full 8-byte header; fewer bytes left at the end are ignored.
  // Decoding waits until the walk is over, so the data chunk may come before the format chunk.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + at;
    const std::size_t size = U32(head + 4);
    const std::size_t body = at + 8;
    // Compared with what is left, not as body + size, so a huge size cannot wrap round.
    if (size > bytes.size() - body) {
      Fail(error, label, "the '" + std::string(reinterpret_cast<const char*>(head), 4) + "' chunk is cut short (" +
                                std::to_string(bytes.size() - body) + " of " + std::to_string(size) + " bytes)");
      return nullptr;
    }
    const auto chunk = bytes.subspan(body, size);
    // The first format chunk and the first data chunk count; repeats and other kinds are stepped
    // over.
    if (std::memcmp(head, "fmt ", 4) == 0 && !format) {
      Format f;
      if (!ReadFormat(chunk, label, f, error)) return nullptr;
      format = f;
    } else if (std::memcmp(head, "data", 4) == 0 && !samples) {
      samples = chunk;
    }
    // A 5-byte chunk starting at 12 has its body at 20 and the next header at 26, after one
    // padding byte. If the padding is missing at the end of the file, `at` passes the end and the
    // loop stops.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!format) {
    Fail(error, label, "no format chunk");
    return nullptr;
  }
  if (!samples) {
    Fail(error, label, "no data chunk");
    return nullptr;
  }
  const std::size_t bytesPerSample = static_cast<std::size_t>(format->bits / 8);
  // A trailing part-frame carries no whole sample for every channel; it is dropped.
  const std::size_t frames = samples->size() / static_cast<std::size_t>(format->blockAlign);
  // With 4-byte stereo frames, 10 bytes of data make 2 frames and so 4 floats.
  std::vector<float> data(frames * static_cast<std::size_t>(format->channels));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = Sample(samples->data() + i * bytesPerSample, *format);
  return AudioClip::Create(std::move(clipName), std::move(data), format->channels, format->rate, error);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::span<const std::uint8_t> bytes, std::string clipName,
                                               std::string* error) {
  // A copy, because Parse takes the label by reference while clipName itself is moved away.
  const std::string label = clipName;
  return Parse(bytes, std::move(clipName), label, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string* error) {
  // Passing an error code keeps exists() from throwing; a path it cannot look up is reported as
  // not found too.
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    Fail(error, path.string(), "not found");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, path.string(), "cannot open the file");
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    Fail(error, path.string(), "cannot read the file");
    return nullptr;
  }
  // The clip takes the short name while messages show the whole path: "sounds/hit.wav" gives a
  // clip called "hit".
  return Parse(bytes, path.stem().string(), path.string(), error);
}

}  // namespace engine
