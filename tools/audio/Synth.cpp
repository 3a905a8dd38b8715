/*
 * Synthesises tones and mixes them in stereo. renderTone turns a ToneSpec into mono samples by
 * passing oscillator or FM output through the filter, tremolo and envelope, and StereoBuffer::add
 * pans the result into a bus. reverb and echo read a send bus and return a separate wet buffer of
 * the same length, which addBuffer can mix back. removeDc, normalise and fadeOut rework a buffer
 * in place. Noise draws advance the caller's Random, so the order in which noise tones are
 * rendered affects their samples.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kLn1000 = 6.907755278982137;  // ln(1000): a fall of 60 dB
constexpr double kLongestTone = 60.0;

// Smooths a waveform's jump over one sample either side of the phase wrap, which reduces aliasing.
// It rises from -1 to 0 just after the wrap and from 0 to 1 just before it. With dt = 0.01, t =
// 0.005 gives 0.5 + 0.5 - 0.25 - 1 = -0.25.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double oscillator(Wave wave, double phase, double dt, Random& random) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      // The square also jumps at phase 0.5; shifting by half a cycle brings that edge to the wrap,
      // and as it falls, its correction is subtracted.
      double shifted = phase + 0.5;
      if (shifted >= 1.0) shifted -= 1.0;
      return v + polyBlep(phase, dt) - polyBlep(shifted, dt);
    }
    case Wave::Noise: return random.bipolar();
  }
  return 0.0;
}

// Steps an Envelope sample by sample with multipliers in place of an exponential per sample.
class EnvelopeRunner {
public:
  // Multiplying by this step once per sample leaves 1/1000 after the decay or release time. The
  // floor of 0.1 ms keeps a time of 0 from dividing by zero.
  explicit EnvelopeRunner(const Envelope& e)
      : env_(e),
        decayStep_(std::exp(-kLn1000 / (std::max(e.decay, 1e-4) * kSampleRate))),
        releaseStep_(std::exp(-kLn1000 / (std::max(e.release, 1e-4) * kSampleRate))) {}

  // Time comes from the call count, so this must run exactly once per sample, in order. The
  // running factors are used before they are stepped, so decay and release both begin at full
  // level.
  double next() {
    double t = static_cast<double>(n_++) / kSampleRate;
    double v;
    if (t < env_.attack) {
      v = t / env_.attack;
    } else if (t < env_.attack + env_.hold) {
      v = 1.0;
    } else {
      v = env_.sustain + (1.0 - env_.sustain) * fall_;
      fall_ *= decayStep_;
    }
    if (t >= env_.duration) {
      v *= released_;
      released_ *= releaseStep_;
    }
    return v;
  }

private:
  Envelope env_;
  double decayStep_, releaseStep_;
  double fall_ = 1.0, released_ = 1.0;
  std::size_t n_ = 0;
};

}  // namespace

// Xorshift never leaves a state of zero, so a seed of 0 is swapped for a fixed non-zero one.
Random::Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

std::uint64_t Random::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53 and
// never 1.
double Random::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Random::bipolar() { return 2.0 * uniform() - 1.0; }

// 64-bit FNV-1a. Reading the bytes as unsigned char gives the same seed whether or not plain char
// is signed.
std::uint64_t seedFromName(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

double Envelope::level(double t) const {
  if (t < 0.0) return 0.0;
  double v;
  if (t < attack) {
    v = t / attack;
  } else if (t < attack + hold) {
    v = 1.0;
  } else {
    v = sustain + (1.0 - sustain) * std::exp(-kLn1000 * (t - attack - hold) / decay);
  }
  if (t > duration) v *= std::exp(-kLn1000 * (t - duration) / release);
  return v;
}

double Envelope::end() const {
  const double below80 = 4.0 / 3.0;  // -80 dB is 4/3 of a 60 dB fall
  double released = duration + release * below80;
  double end = released;
  // Without sustain the decay alone can reach -80 dB before the release does. The default envelope
  // ends at 0.002 + 0.5 * 4/3 = 0.669 s, although its duration is 1e9.
  if (sustain <= 0.0) end = std::min(end, attack + hold + decay * below80);
  return std::clamp(end, 0.0, kLongestTone);
}

void StateVariableFilter::set(double cutoff, double q) {
  // The tangent grows without bound towards half the sample rate, so the cutoff stops at 19845 Hz.
  cutoff = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
  g_ = std::tan(std::numbers::pi * cutoff / kSampleRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// s1_ and s2_ carry the signal history, and set leaves them alone, so the cutoff can move in
// mid-tone. The coefficients start at zero, so set has to run first.
double StateVariableFilter::process(double x, FilterKind kind) {
  double v3 = x - s2_;
  double v1 = a1_ * s1_ + a2_ * v3;
  double v2 = s2_ + a2_ * s1_ + a3_ * v3;
  s1_ = 2.0 * v1 - s1_;
  s2_ = 2.0 * v2 - s2_;
  switch (kind) {
    case FilterKind::Lowpass: return v2;
    case FilterKind::Bandpass: return v1;
    case FilterKind::Highpass: return x - k_ * v1 - v2;
    case FilterKind::None: return x;
  }
  return x;
}

ToneSpec defaultToneSpec() { return ToneSpec{}; }

std::vector<float> renderTone(const ToneSpec& spec, Random& random) {
  const auto frames = static_cast<std::size_t>(spec.envelope.end() * kSampleRate) + 1;
  std::vector<float> out(frames);
  EnvelopeRunner env(spec.envelope);
  StateVariableFilter filter;
  const bool sweeping = spec.filter != FilterKind::None && spec.cutoffTo > 0.0;
  const bool gliding = spec.frequencyTo > 0.0;
  if (spec.filter != FilterKind::None) filter.set(spec.cutoff, spec.q);
  double phase = 0.0, fmPhase = 0.0;
  for (std::size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    double f = spec.frequency;
    // Interpolates the ratio, so the pitch moves evenly: from 440 to 880 Hz, half the glide gives
    // 440 * 2^0.5 = 622 Hz. The min holds the target afterwards.
    if (gliding) f *= std::pow(spec.frequencyTo / spec.frequency, std::min(t / spec.glide, 1.0));
    if (spec.vibratoDepth > 0.0 && t > spec.vibratoDelay) {
      // Vibrato swells in over 0.2 s after its delay; the division by 12 turns semitones into
      // octaves for exp2.
      double ramp = std::min((t - spec.vibratoDelay) / 0.2, 1.0);
      f *= std::exp2(spec.vibratoDepth * ramp * std::sin(kTwoPi * spec.vibratoRate * t) / 12.0);
    }
    const double dt = f / kSampleRate;
    const double level = env.next();
    double v;
    if (spec.fmRatio > 0.0) {
      v = std::sin(kTwoPi * phase + spec.fmIndex * level * std::sin(kTwoPi * fmPhase));
      fmPhase += dt * spec.fmRatio;
      fmPhase -= std::floor(fmPhase);
    } else {
      v = oscillator(spec.wave, phase, dt, random);
    }
    phase += dt;
    // The oscillator and polyBlep need a phase in [0, 1); floor also copes with steps longer than
    // a cycle.
    phase -= std::floor(phase);
    if (spec.filter != FilterKind::None) {
      if (sweeping) {
        double c = spec.cutoff * std::pow(spec.cutoffTo / spec.cutoff, std::min(t / spec.sweep, 1.0));
        filter.set(c, spec.q);
      }
      v = filter.process(v, spec.filter);
    }
    if (spec.tremoloDepth > 0.0)
      v *= 1.0 - spec.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * spec.tremoloRate * t));
    out[n] = static_cast<float>(v * level * spec.gain);
  }
  return out;
}

PanGains panGains(double pan) {
  // Pan becomes an angle from 0 to a quarter turn. The sqrt2 makes the centre neutral: cos(pi/4) *
  // sqrt2 = 1 on both sides, while hard left gives 1.414 and 0.
  double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
  return {std::cos(a) * std::numbers::sqrt2, std::sin(a) * std::numbers::sqrt2};
}

StereoBuffer::StereoBuffer(std::size_t frames) : left(frames), right(frames) {}

// Grows but never shrinks, and new samples are silent. Both channels change together because
// frames() looks at the left one alone.
void StereoBuffer::ensure(std::size_t frames) {
  if (left.size() < frames) {
    left.resize(frames);
    right.resize(frames);
  }
}

void StereoBuffer::add(const std::vector<float>& mono, std::size_t at, double gain, double pan) {
  ensure(at + mono.size());
  const PanGains g = panGains(pan);
  const auto gl = static_cast<float>(g.left * gain), gr = static_cast<float>(g.right * gain);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    left[at + i] += mono[i] * gl;
    right[at + i] += mono[i] * gr;
  }
}

void StereoBuffer::addBuffer(const StereoBuffer& other, double gain) {
  ensure(other.frames());
  const auto g = static_cast<float>(gain);
  for (std::size_t i = 0; i < other.frames(); ++i) {
    left[i] += other.left[i] * g;
    right[i] += other.right[i] * g;
  }
}

double StereoBuffer::peak() const {
  float p = 0.0f;
  for (std::size_t i = 0; i < frames(); ++i) p = std::max({p, std::abs(left[i]), std::abs(right[i])});
  return p;
}

void StereoBuffer::scale(double factor) {
  const auto f = static_cast<float>(factor);
  for (auto& v : left) v *= f;
  for (auto& v : right) v *= f;
}

namespace {

class Comb {
public:
  explicit Comb(std::size_t size) : buffer_(size) {}
  float process(float input, float feedback, float damp) {
    float out = buffer_[index_];
    // One-pole low-pass in the feedback path, so high frequencies die away sooner than low ones.
    store_ = out * (1.0f - damp) + store_ * damp;
    buffer_[index_] = input + store_ * feedback;
    if (++index_ == buffer_.size()) index_ = 0;
    return out;
  }

private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
  float store_ = 0.0f;
};

class AllPass {
public:
  explicit AllPass(std::size_t size) : buffer_(size) {}
  float process(float input) {
    float delayed = buffer_[index_];
    buffer_[index_] = input + delayed * 0.5f;
    if (++index_ == buffer_.size()) index_ = 0;
    return delayed - input;
  }

private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
};

constexpr std::array<std::size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPassLengths{556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;

struct ReverbChannel {
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;

  explicit ReverbChannel(std::size_t spread) {
    for (auto n : kCombLengths) combs.emplace_back(n + spread);
    for (auto n : kAllPassLengths) allPasses.emplace_back(n + spread);
  }
  float process(float input, float feedback, float damp) {
    float sum = 0.0f;
    for (auto& c : combs) sum += c.process(input, feedback, damp);
    for (auto& a : allPasses) sum = a.process(sum);
    return sum;
  }
};

}  // namespace

StereoBuffer reverb(const StereoBuffer& send, const ReverbSettings& settings) {
  // The wet buffer ends with the send, so the tail is cut there unless the send has silence at its
  // end.
  StereoBuffer wet(send.frames());
  ReverbChannel left(0), right(kStereoSpread);
  const auto feedback = static_cast<float>(0.7 + 0.28 * std::clamp(settings.room, 0.0, 1.0));
  const auto damp = static_cast<float>(0.4 * std::clamp(settings.damp, 0.0, 1.0));
  // Width 1 gives 1 and 0, which keeps the channels apart; width 0 gives 0.5 and 0.5, which makes
  // them equal.
  const auto wet1 = static_cast<float>(0.5 + 0.5 * settings.width);
  const auto wet2 = static_cast<float>(0.5 - 0.5 * settings.width);
  constexpr float kInputGain = 0.015f * 3.0f;
  for (std::size_t i = 0; i < send.frames(); ++i) {
    float input = (send.left[i] + send.right[i]) * kInputGain;
    float l = left.process(input, feedback, damp);
    float r = right.process(input, feedback, damp);
    wet.left[i] = l * wet1 + r * wet2;
    wet.right[i] = r * wet1 + l * wet2;
  }
  return wet;
}

StereoBuffer echo(const StereoBuffer& send, double delaySeconds, double feedback) {
  StereoBuffer wet(send.frames());
  const auto d = static_cast<std::size_t>(std::max(delaySeconds, 0.001) * kSampleRate);
  const auto fb = static_cast<float>(std::clamp(feedback, 0.0, 0.95));
  float dampL = 0.0f, dampR = 0.0f;
  // Reads go back d samples, so the loop starts there, and a send shorter than the delay stays
  // silent. The input enters on the left only and each side feeds the other, so repeats fall left,
  // right, left.
  for (std::size_t i = d; i < send.frames(); ++i) {
    float mono = 0.5f * (send.left[i - d] + send.right[i - d]);
    dampR += 0.5f * (wet.right[i - d] - dampR);
    dampL += 0.5f * (wet.left[i - d] - dampL);
    wet.left[i] = mono + fb * dampR;
    wet.right[i] = fb * dampL;
  }
  return wet;
}

void removeDc(StereoBuffer& buffer) {
  const double r = 1.0 - kTwoPi * 5.0 / kSampleRate;
  for (auto* channel : {&buffer.left, &buffer.right}) {
    double x1 = 0.0, y1 = 0.0;
    for (auto& v : *channel) {
      double y = v - x1 + r * y1;
      x1 = v;
      y1 = y;
      v = static_cast<float>(y);
    }
  }
}

void normalise(StereoBuffer& buffer, double peakDb) {
  const double p = buffer.peak();
  // A silent buffer is left alone, as its peak of 0 cannot be scaled. For -6 dB the target is
  // 10^(-0.3) = 0.501.
  if (p > 0.0) buffer.scale(std::pow(10.0, peakDb / 20.0) / p);
}

void fadeOut(StereoBuffer& buffer, double seconds) {
  const auto n = std::min(buffer.frames(), static_cast<std::size_t>(seconds * kSampleRate));
  const std::size_t start = buffer.frames() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // Counting from i + 1 makes the last sample's gain 0.5 + 0.5 * cos(pi) = 0.
    auto g = static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(i + 1) / static_cast<double>(n)));
    buffer.left[start + i] *= g;
    buffer.right[start + i] *= g;
  }
}

}  // namespace audio
