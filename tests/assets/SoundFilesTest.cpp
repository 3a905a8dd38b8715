// Every sound effect the game plays exists in the resource tree as a clean 44.1 kHz 16-bit WAV.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ResourceTree.h"

namespace {

using assets_test::kEffects;
using assets_test::readBytes;
using assets_test::resource;

// Reads each effect's WAV bytes into this struct and measures the samples. parseWav returns
// nothing for a malformed file, so the test stops before it looks at format, length, peak, offset
// and edges. Samples of a stereo file alternate between channels, so lengths in time are counted
// in frames, one sample per channel.
struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Walks the RIFF chunks rather than assuming a 44-byte header.
std::optional<Wav> parseWav(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  Wav wav;
  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t size = le32(chunk + 4);
    // The loop condition guarantees at + 8 <= bytes.size(), so this subtraction cannot wrap, as
    // adding a huge size might.
    if (size > bytes.size() - at - 8) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      wav.format = le16(chunk + 8);
      wav.channels = le16(chunk + 10);
      wav.rate = static_cast<int>(le32(chunk + 12));
      wav.bits = le16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // An odd last byte is dropped: 5 bytes give 2 samples.
      wav.samples.resize(size / 2);
      for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<std::int16_t>(le16(chunk + 8 + 2 * i));
      haveData = true;
    }
    // Chunks are padded to an even length that the size field leaves out, so a size of 5 advances
    // 14 bytes.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) return std::nullopt;
  return wav;
}

// Level relative to full scale: 16384 gives about -6 dB. The floor of 1e-9 keeps silence from
// reaching log10(0).
double dbfs(double sample) { return 20.0 * std::log10(std::max(std::abs(sample), 1e-9) / 32768.0); }

class SoundFile : public testing::TestWithParam<const char*> {};

TEST_P(SoundFile, IsAClean16BitWavAt44kHz) {
  const auto path = resource(std::string("audio/") + GetParam() + ".wav");
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  auto wav = parseWav(readBytes(path));
  ASSERT_TRUE(wav) << path << " is not a RIFF WAVE file";
  EXPECT_EQ(wav->format, 1);
  EXPECT_EQ(wav->rate, 44100);
  EXPECT_EQ(wav->bits, 16);
  ASSERT_TRUE(wav->channels == 1 || wav->channels == 2);
  const auto& s = wav->samples;
  const std::size_t frames = s.size() / static_cast<std::size_t>(wav->channels);
  // 44100 / 20 is 2205 frames. Stopping here also keeps the mean and the edge checks below off an
  // empty or very short vector.
  ASSERT_GT(frames, 44100u / 20) << "shorter than 50 ms";
  EXPECT_LT(frames, 44100u * 4) << "an effect longer than 4 s";

  double peak = 0.0, sum = 0.0;
  for (auto v : s) {
    peak = std::max(peak, std::abs(static_cast<double>(v)));
    sum += v;
  }
  EXPECT_GT(dbfs(peak), -12.0) << "too quiet to stand above the music";
  EXPECT_LT(dbfs(peak), -1.0) << "no headroom below full scale";
  // The mean may stray from zero by about 32 sample steps at most.
  EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 32768.0 * 1e-3) << "DC offset";

  // Starting or stopping on a loud sample clicks.
  const std::size_t edge = 44100 / 1000 * static_cast<std::size_t>(wav->channels);
  // Covers the first and last sample of each channel; -40 dB is a value of about 328.
  for (std::size_t i = 0; i < static_cast<std::size_t>(wav->channels); ++i) {
    EXPECT_LT(dbfs(s[i]), -40.0) << "starts with a click";
    EXPECT_LT(dbfs(s[s.size() - 1 - i]), -40.0) << "ends with a click";
  }
  // The last 44 frames, about 1 ms, must stay below a value of about 1036.
  double tail = 0.0;
  for (std::size_t i = s.size() - edge; i < s.size(); ++i) tail = std::max(tail, std::abs(static_cast<double>(s[i])));
  EXPECT_LT(dbfs(tail), -30.0) << "cut off while still sounding";
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFile, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<const char*>& param) {
                           // Hyphens are not allowed in test names, so "hit-button" becomes
                           // "hit_button".
                           std::string name = param.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
