// Every piece of music exists as an MP3 that decodes to 44.1 kHz stereo, sits well below the
// effects in level, fits the time the playlist gives it, and (the menu) loops without a seam.

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ResourceTree.h"

namespace {

using assets_test::resource;

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};

// Decodes with the library's defaults, as the game's mixer does; they include trimming the
// encoder's delay and padding by the LAME tag.
testing::AssertionResult decode(const std::string& path, Decoded& out) {
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleCloser> h(mpg123_new(nullptr, &error));
  if (!h) return testing::AssertionFailure() << "mpg123_new: " << error;
  mpg123_format_none(h.get());
  mpg123_format(h.get(), 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(h.get(), path.c_str()) != MPG123_OK)
    return testing::AssertionFailure() << path << ": " << mpg123_strerror(h.get());
  int encoding = 0;
  if (mpg123_getformat(h.get(), &out.rate, &out.channels, &encoding) != MPG123_OK)
    return testing::AssertionFailure() << path << ": no 44.1 kHz 16-bit stream";
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    std::size_t done = 0;
    int rc = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
    const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer.data());
    out.samples.insert(out.samples.end(), pcm, pcm + done / 2);
    if (rc == MPG123_DONE) break;
    if (rc != MPG123_OK) return testing::AssertionFailure() << path << ": " << mpg123_plain_strerror(rc);
  }
  return testing::AssertionSuccess();
}

double dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0); }

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

struct Piece {
  const char* name;
  double longest;   // seconds: the playlist's timer for a track, a sane bound for the menu
  double shortest;
  bool loops;
};

// Track lengths are the playlist's: a track may not outlast the timer that stops it.
const Piece kPieces[] = {
    {"menu", 60.0, 20.0, true},      {"track1", 85.0, 60.0, false}, {"track2", 62.0, 45.0, false},
    {"track3", 60.0, 45.0, false},   {"track4", 190.0, 150.0, false}, {"track5", 145.0, 110.0, false},
};

void PrintTo(const Piece& piece, std::ostream* os) { *os << piece.name; }

class MusicFile : public testing::TestWithParam<Piece> {
protected:
  static void SetUpTestSuite() { mpg123_init(); }
};

TEST_P(MusicFile, DecodesToQuietStereoOfItsLength) {
  const Piece& piece = GetParam();
  const auto path = resource(std::string("audio/") + piece.name + ".mp3");
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  Decoded d;
  ASSERT_TRUE(decode(path.string(), d));
  EXPECT_EQ(d.rate, 44100);
  ASSERT_EQ(d.channels, 2);
  const double seconds = static_cast<double>(d.samples.size()) / 2.0 / 44100.0;
  EXPECT_LE(seconds, piece.longest);
  EXPECT_GE(seconds, piece.shortest);

  double peak = 0.0;
  for (auto v : d.samples) peak = std::max(peak, std::abs(static_cast<double>(v)));
  EXPECT_GT(dbfs(peak), -15.0) << "too quiet";
  EXPECT_LT(dbfs(peak), -9.0) << "too loud to sit under the effects";
  EXPECT_GT(dbfs(rms(d.samples, 0, d.samples.size())), -40.0) << "mostly silence";

  const std::size_t tenMs = 441 * 2;
  const std::size_t n = d.samples.size();
  if (!piece.loops) {
    EXPECT_LT(dbfs(rms(d.samples, n - tenMs, n)), -50.0) << "stops while still sounding";
    return;
  }
  // Across the seam the music neither drops out (untrimmed padding) nor jumps (a click): the
  // step from the last sample to the first is no larger than the steps just before it.
  EXPECT_GT(dbfs(rms(d.samples, 0, tenMs)), -60.0) << "the loop starts with a gap";
  EXPECT_GT(dbfs(rms(d.samples, n - tenMs, n)), -60.0) << "the loop ends with a gap";
  for (std::size_t c = 0; c < 2; ++c) {
    double local = 0.0;
    for (std::size_t i = n - tenMs + c; i + 2 < n; i += 2)
      local = std::max(local, std::abs(static_cast<double>(d.samples[i + 2]) - d.samples[i]));
    const double seam = std::abs(static_cast<double>(d.samples[c]) - d.samples[n - 2 + c]);
    EXPECT_LE(seam, 2.0 * local + 64.0) << "a step of " << seam << " at the seam, channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Playlist, MusicFile, testing::ValuesIn(kPieces),
                         [](const testing::TestParamInfo<Piece>& param) { return std::string(param.param.name); });

}  // namespace
