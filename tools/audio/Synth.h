#pragma once
// The synthesiser's building blocks: a seedable noise source, envelopes, oscillator tones,
// filters, a stereo bus with reverb and echo. Everything renders at 44.1 kHz in floats.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

inline constexpr int kSampleRate = 44100;

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Random {
public:
  explicit Random(std::uint64_t seed);
  std::uint64_t next();
  double uniform();  // [0, 1)
  double bipolar();  // [-1, 1)

private:
  std::uint64_t state_;
};

std::uint64_t seedFromName(std::string_view name);

// Linear attack, exponential fall towards the sustain level (decay is the time to fall 60 dB),
// and an exponential release from `duration` on.
struct Envelope {
  double attack = 0.002;
  double hold = 0.0;
  double decay = 0.5;
  double sustain = 0.0;
  double duration = 1e9;
  double release = 0.05;

  double level(double t) const;
  double end() const;  // the time from which the level stays below -80 dB
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// Topology-preserving state-variable filter; stable under fast cutoff sweeps.
class StateVariableFilter {
public:
  void set(double cutoff, double q);
  double process(double x, FilterKind kind);

private:
  double g_ = 0, k_ = 1.4, a1_ = 0, a2_ = 0, a3_ = 0;
  double s1_ = 0, s2_ = 0;
};

struct ToneSpec {
  Wave wave = Wave::Sine;
  double frequency = 440.0;
  double frequencyTo = 0.0;  // 0: the pitch stays
  double glide = 0.1;        // seconds to reach frequencyTo, exponentially in pitch
  double vibratoDepth = 0.0; // semitones
  double vibratoRate = 5.0;
  double vibratoDelay = 0.0;
  double tremoloDepth = 0.0;
  double tremoloRate = 6.0;
  double fmRatio = 0.0;      // modulator frequency / carrier frequency; 0: no modulation
  double fmIndex = 0.0;      // follows the envelope, so the tone mellows as it fades
  FilterKind filter = FilterKind::None;
  double cutoff = 2000.0;
  double cutoffTo = 0.0;     // 0: the cutoff stays
  double sweep = 0.1;
  double q = 0.707;
  double gain = 1.0;
  Envelope envelope;
};

ToneSpec defaultToneSpec();

// Renders one tone, mono, from its start until its envelope has died away.
std::vector<float> renderTone(const ToneSpec& spec, Random& random);

// Constant-power panning; pan -1 is left, 1 right.
struct PanGains {
  double left, right;
};
PanGains panGains(double pan);

struct StereoBuffer {
  std::vector<float> left, right;

  explicit StereoBuffer(std::size_t frames = 0);
  std::size_t frames() const { return left.size(); }
  void ensure(std::size_t frames);
  void add(const std::vector<float>& mono, std::size_t at, double gain, double pan);
  void addBuffer(const StereoBuffer& other, double gain);
  double peak() const;
  void scale(double factor);
};

struct ReverbSettings {
  double room = 0.5;   // 0..1, longer tail
  double damp = 0.5;   // 0..1, darker tail
  double width = 1.0;
};

// Comb and all-pass network in the manner of the classic Schroeder/Moorer reverbs; returns
// the wet signal only.
StereoBuffer reverb(const StereoBuffer& send, const ReverbSettings& settings);

// Feedback echo with a damped repeat, alternating sides; returns the wet signal only.
StereoBuffer echo(const StereoBuffer& send, double delaySeconds, double feedback);

// Removes any steady offset (a one-pole high-pass at a few hertz).
void removeDc(StereoBuffer& buffer);

// Scales the buffer so that its peak sits at `peakDb` dBFS.
void normalise(StereoBuffer& buffer, double peakDb);

// Fades the last `seconds` to silence with a cosine curve.
void fadeOut(StereoBuffer& buffer, double seconds);

}  // namespace audio
