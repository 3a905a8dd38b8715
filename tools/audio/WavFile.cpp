/*
 * Builds a whole WAV file in memory, header first and then interleaved left and right samples, and
 * writes it in one go. The put helpers append low byte first, as the format requires, whatever the
 * machine's own byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace audio {

namespace {

void put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Clamping before scaling keeps the value inside 16 bits. The range is symmetrical: -1 gives
// -32767, and 0.5 gives 16383.5, rounded to 16384.
std::int16_t toPcm(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool writeWav(const std::string& path, const StereoBuffer& buffer) {
  constexpr std::uint16_t kChannels = 2, kBits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(buffer.frames() * kChannels * kBits / 8);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, kChannels);
  put32(out, kSampleRate);
  put32(out, kSampleRate * kChannels * kBits / 8);
  put16(out, kChannels * kBits / 8);
  put16(out, kBits);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    put16(out, static_cast<std::uint16_t>(toPcm(buffer.left[i])));
    put16(out, static_cast<std::uint16_t>(toPcm(buffer.right[i])));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes the stream, so a late write error shows in the state tested next.
  file.close();
  return static_cast<bool>(file);
}

void printLevels(const std::string& name, const StereoBuffer& buffer, const char* note) {
  std::printf("%-26s %7.2f s  peak %6.1f dBFS%s\n", name.c_str(),
              static_cast<double>(buffer.frames()) / kSampleRate, 20.0 * std::log10(buffer.peak()), note);
}

}  // namespace audio
