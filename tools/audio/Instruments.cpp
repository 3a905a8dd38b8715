/*
 * Synthesises single notes and drum hits as buffers of float samples. renderNote picks one
 * function per instrument: most add up a few tones from renderTone, while pluck simulates a string
 * sample by sample. renderDrum layers tones and filtered noise in the same way. The lookup
 * functions turn names, letters and note text into the arguments for these. One Random is passed
 * through everything, so what is rendered earlier can change the noise in what follows.
 */
#include "Instruments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace audio {

namespace {

// Starts in at sample at and lengthens out with silence where needed, never shortening it. Samples
// are summed without clipping.
void mixInto(std::vector<float>& out, const std::vector<float>& in, std::size_t at = 0) {
  if (out.size() < at + in.size()) out.resize(at + in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[at + i] += in[i];
}

// Whatever isn't set here, the waveform included, comes from defaultToneSpec.
ToneSpec sine(double frequency, double gain, double attack, double decay) {
  ToneSpec s = defaultToneSpec();
  s.frequency = frequency;
  s.gain = gain;
  s.envelope.attack = attack;
  s.envelope.decay = decay;
  return s;
}

ToneSpec noise(FilterKind filter, double cutoff, double q, double gain, double decay) {
  ToneSpec s = defaultToneSpec();
  s.wave = Wave::Noise;
  s.filter = filter;
  s.cutoff = cutoff;
  s.q = q;
  s.gain = gain;
  s.envelope.attack = 0.0005;
  s.envelope.decay = decay;
  return s;
}

// Partials above the audible band only alias.
void addPartial(std::vector<float>& out, ToneSpec spec, Random& random) {
  // 0.45 leaves a margin below half the sample rate, where aliasing begins. A partial that is left
  // out adds no samples, so a very high note can come back short or empty.
  if (spec.frequency < 0.45 * kSampleRate) mixInto(out, renderTone(spec, random));
}

// Held notes are damped at their end, as a player's hand would.
void dampAt(ToneSpec& s, double duration, double release) {
  s.envelope.duration = duration;
  s.envelope.release = release;
}

std::vector<float> marimba(double f, double duration, double v, Random& random) {
  // Higher notes ring shorter, by the square root of the pitch: 262 Hz gives 1.3, two octaves up
  // gives 0.65, and the clamp limits both ends.
  const double ring = std::clamp(1.3 * std::sqrt(262.0 / f), 0.3, 1.8);
  // Even the shortest note is held for 0.27, so that the stroke can be heard.
  const double held = std::max(duration, 0.12) + 0.15;
  std::vector<float> out;
  ToneSpec body = sine(f, v, 0.001, ring);
  dampAt(body, held, 0.25);
  addPartial(out, body, random);
  // 3.93 and 9.2 aren't whole multiples of f, which gives the sound of a struck bar and not of a
  // string. The higher the partial, the quieter it is and the sooner it dies.
  ToneSpec second = sine(f * 3.93, 0.16 * v, 0.0008, ring * 0.28);
  dampAt(second, held, 0.1);
  addPartial(out, second, random);
  addPartial(out, sine(f * 9.2, 0.04 * v, 0.0005, ring * 0.1), random);
  addPartial(out, noise(FilterKind::Bandpass, std::min(f * 4.0, 6000.0), 1.2, 0.25 * v, 0.012), random);
  return out;
}

std::vector<float> bell(double f, double duration, double v, Random& random) {
  const double ring = std::clamp(2.2 * std::sqrt(523.0 / f), 0.6, 3.0);
  std::vector<float> out;
  ToneSpec body = sine(f, 0.8 * v, 0.001, ring);
  body.fmRatio = 3.5;
  body.fmIndex = 1.3;
  // Only the body needs damping: the upper partials have a decay of at most 0.9, while the hold
  // here is at least 1.0.
  dampAt(body, std::max(duration, 0.4) + 0.6, 0.8);
  addPartial(out, body, random);
  addPartial(out, sine(f * 2.0, 0.12 * v, 0.001, ring * 0.3), random);
  addPartial(out, sine(f * 5.4, 0.03 * v, 0.0005, ring * 0.08), random);
  return out;
}

// Karplus-Strong: a noise burst circulating in a delay line one period long, averaged
// on each pass so the string darkens as it rings.
std::vector<float> pluck(double f, double duration, double v, Random& random) {
  const double period = static_cast<double>(kSampleRate) / f;
  // The loop's full delay has to equal the period or the note is out of tune. At 44100 samples a
  // second, 441 Hz has a period of 100 and reads 99.5 samples back.
  const double delay = period - 0.5;  // the two-point average delays by half a sample
  const double held = std::max(duration, 0.1) + 0.1;
  const double ring = std::clamp(1.6 * std::sqrt(220.0 / f), 0.4, 2.5);
  // Ends 0.3 s after the hold, or once the string itself has fallen 80 dB, whichever is sooner: 60
  // dB take ring seconds, so 80 dB take four thirds of that.
  const double length = std::min(held + 0.3, ring * 4.0 / 3.0);
  const auto frames = static_cast<std::size_t>(length * kSampleRate);
  // Loss per pass that gives a 60 dB fall over `ring` seconds.
  const double loss = std::pow(10.0, -3.0 / (ring * f));
  const auto burst = static_cast<std::size_t>(period);
  std::vector<float> out(frames);
  double smooth = 0.0;
  // Reads between two samples by linear interpolation, because the delay is rarely whole and
  // rounding it would shift the pitch. Times before the start are silent. The delay must be longer
  // than one sample, so that the loop reads only what it has already written.
  auto at = [&](double pos) -> double {
    if (pos < 0.0) return 0.0;
    auto i = static_cast<std::size_t>(pos);
    double frac = pos - static_cast<double>(i);
    double a = out[i];
    double b = i + 1 < out.size() ? out[i + 1] : 0.0;
    return a + (b - a) * frac;
  };
  const double heldFrames = held * kSampleRate;
  // The factor per sample that makes a released note fall 60 dB in 0.12 s.
  const double releaseStep = std::pow(10.0, -3.0 / (0.12 * kSampleRate));
  double damping = 1.0;
  for (std::size_t n = 0; n < frames; ++n) {
    double x = 0.0;
    if (n < burst) {
      // The string's shape when let go: a triangle with its apex a third along, roughened
      // by a little noise so repeated notes differ.
      const double along = static_cast<double>(n) / static_cast<double>(burst);
      // Rises from 0 to 1 at 0.3 and falls back to 0 at 1, passing 0.5 at 0.65.
      const double shape = along < 0.3 ? along / 0.3 : (1.0 - along) / 0.7;
      // Moves three tenths of the way to each new random value, which takes the harshest highs out
      // of the noise.
      smooth += 0.3 * (random.bipolar() - smooth);
      // Doubling and subtracting 1 centres the triangle on zero. An offset would otherwise
      // circulate in the string along with the tone.
      x = (2.0 * shape - 1.0 + 0.25 * smooth) * v;
    }
    double pos = static_cast<double>(n) - delay;
    double fed = 0.5 * (at(pos) + at(pos - 1.0)) * loss;
    out[n] = static_cast<float>(x + fed);
  }
  // Damping after the loop, so the string's own feedback is not affected by it.
  const double attackFrames = 0.003 * kSampleRate;
  for (std::size_t n = 0; n < frames; ++n) {
    if (static_cast<double>(n) > heldFrames) damping *= releaseStep;
    // The burst starts near its lowest value, so a ramp of 3 ms from 0 hides the jump.
    const double attack = std::min(static_cast<double>(n) / attackFrames, 1.0);
    out[n] = static_cast<float>(out[n] * damping * attack * 2.5);
  }
  // Fades the last samples in a straight line to exactly 0, so that cutting the string off doesn't
  // click. With fewer than 441 frames the fade covers them all, and with none the loop doesn't
  // run.
  const std::size_t tail = std::min<std::size_t>(frames, 441);
  for (std::size_t i = 0; i < tail; ++i) out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
  return out;
}

std::vector<float> pad(double f, double duration, double v, Random& random) {
  std::vector<float> out;
  // A strong centre voice keeps the detuned pair from beating the chord in and out.
  for (auto [cents, gain] : {std::pair{-7.0, 0.5}, std::pair{0.0, 1.0}, std::pair{7.0, 0.5}}) {
    ToneSpec s = defaultToneSpec();
    s.wave = Wave::Saw;
    // Cents are hundredths of a semitone, 1200 to the octave: 7 cents above 440 Hz is about 441.8
    // Hz.
    s.frequency = f * std::exp2(cents / 1200.0);
    // The three gains add up to 0.8 v, which limits the sum when the voices line up.
    s.gain = 0.4 * gain * v;
    s.filter = FilterKind::Lowpass;
    // The filter follows the pitch up to 600 Hz and stays at 2400 above that, so high notes sound
    // duller in proportion.
    s.cutoff = std::min(f * 4.0, 2400.0);
    s.q = 0.6;
    s.envelope.attack = 0.35;
    s.envelope.sustain = 1.0;
    s.envelope.decay = 1.0;
    dampAt(s, std::max(duration, 0.4), 0.9);
    addPartial(out, s, random);
  }
  return out;
}

std::vector<float> bass(double f, double duration, double v, Random& random) {
  std::vector<float> out;
  ToneSpec body = sine(f, v, 0.004, 0.9);
  body.envelope.sustain = 0.55;
  dampAt(body, std::max(duration, 0.08), 0.08);
  addPartial(out, body, random);
  // Copied after the body is damped, so both layers share one envelope and end together.
  ToneSpec edge = body;
  edge.wave = Wave::Triangle;
  edge.gain = 0.22 * v;
  addPartial(out, edge, random);
  addPartial(out, sine(f * 2.0, 0.25 * v, 0.002, 0.12), random);
  return out;
}

std::vector<float> flute(double f, double duration, double v, Random& random) {
  std::vector<float> out;
  // The harmonics share envelope and vibrato, so they move as one voice and aren't heard as
  // separate notes.
  auto voice = [&](double multiple, double gain) {
    ToneSpec s = sine(f * multiple, gain * v, 0.05, 0.4);
    s.envelope.sustain = 0.8;
    s.vibratoDepth = 0.12;
    s.vibratoRate = 5.2;
    s.vibratoDelay = 0.25;
    dampAt(s, std::max(duration, 0.1), 0.14);
    return s;
  };
  addPartial(out, voice(1.0, 1.0), random);
  addPartial(out, voice(2.0, 0.14), random);
  addPartial(out, voice(3.0, 0.05), random);
  // Starts as a voice to take over its envelope, then becomes noise around the octave above. Its
  // frequency stays f, which is what addPartial tests.
  ToneSpec breath = voice(1.0, 0.05);
  breath.wave = Wave::Noise;
  breath.vibratoDepth = 0.0;
  breath.filter = FilterKind::Bandpass;
  breath.cutoff = f * 2.0;
  breath.q = 2.5;
  addPartial(out, breath, random);
  return out;
}

}  // namespace

std::optional<Instrument> instrumentNamed(std::string_view name) {
  if (name == "marimba") return Instrument::Marimba;
  if (name == "bell") return Instrument::Bell;
  if (name == "pluck") return Instrument::Pluck;
  if (name == "pad") return Instrument::Pad;
  if (name == "bass") return Instrument::Bass;
  if (name == "flute") return Instrument::Flute;
  if (name == "drums") return Instrument::Drums;
  return std::nullopt;
}

std::optional<Drum> drumOfLetter(char letter) {
  // The cast is needed because tolower is undefined for negative char values. Letters of either
  // case are accepted.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'k': return Drum::Kick;
    case 's': return Drum::Snare;
    case 'h': return Drum::Hat;
    case 'o': return Drum::OpenHat;
    case 'r': return Drum::Rim;
    case 'x': return Drum::Shaker;
    case 'c': return Drum::Clap;
    case 'w': return Drum::WoodBlock;
    default: return std::nullopt;
  }
}

// Accepts a capital letter, at most one '#' or 'b', and one octave digit. "A4" gives 9 + 12 * 5 =
// 69 and so 440 Hz, and "Cb4" gives 59, the same as "B3".
std::optional<double> frequencyOfNote(std::string_view name) {
  // Semitones are counted from C because the octave number changes there, which is why A is 9.
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitones[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // The length is tested before the digit is read, so "A#" is refused without reading past its
  // end.
  if (name.size() != i + 1 || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  const int octave = name[i] - '0';
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::vector<float> renderNote(Instrument instrument, double frequency, double duration,
                              double velocity, Random& random) {
  switch (instrument) {
    case Instrument::Marimba: return marimba(frequency, duration, velocity, random);
    case Instrument::Bell: return bell(frequency, duration, velocity, random);
    case Instrument::Pluck: return pluck(frequency, duration, velocity, random);
    case Instrument::Pad: return pad(frequency, duration, velocity, random);
    case Instrument::Bass: return bass(frequency, duration, velocity, random);
    case Instrument::Flute: return flute(frequency, duration, velocity, random);
    // Drums have no pitch, so they give an empty buffer here and are made by renderDrum.
    case Instrument::Drums: return {};
  }
  return {};
}

std::vector<float> renderDrum(Drum drum, double v, Random& random) {
  std::vector<float> out;
  switch (drum) {
    case Drum::Kick: {
      ToneSpec body = sine(150.0, v, 0.0005, 0.32);
      // The pitch drops from 150 to 48 Hz at the start, which turns a plain sine into a thump.
      body.frequencyTo = 48.0;
      body.glide = 0.07;
      mixInto(out, renderTone(body, random));
      mixInto(out, renderTone(noise(FilterKind::Lowpass, 2500.0, 0.7, 0.15 * v, 0.01), random));
      break;
    }
    case Drum::Snare: {
      mixInto(out, renderTone(noise(FilterKind::Bandpass, 1900.0, 0.8, 0.9 * v, 0.16), random));
      ToneSpec tone = sine(200.0, 0.4 * v, 0.0005, 0.08);
      tone.wave = Wave::Triangle;
      tone.frequencyTo = 175.0;
      tone.glide = 0.05;
      mixInto(out, renderTone(tone, random));
      break;
    }
    case Drum::Hat:
      mixInto(out, renderTone(noise(FilterKind::Highpass, 7500.0, 0.7, 0.5 * v, 0.045), random));
      break;
    case Drum::OpenHat:
      mixInto(out, renderTone(noise(FilterKind::Highpass, 7000.0, 0.7, 0.4 * v, 0.28), random));
      break;
    case Drum::Rim:
      mixInto(out, renderTone(sine(1750.0, 0.5 * v, 0.0003, 0.03), random));
      mixInto(out, renderTone(noise(FilterKind::Bandpass, 2600.0, 2.0, 0.5 * v, 0.02), random));
      break;
    case Drum::Shaker: {
      ToneSpec s = noise(FilterKind::Bandpass, 5500.0, 1.4, 0.7 * v, 0.07);
      // Replaces the abrupt attack set by noise, so the sound swells in and isn't struck.
      s.envelope.attack = 0.012;
      mixInto(out, renderTone(s, random));
      break;
    }
    case Drum::Clap:
      // Three bursts start 10 ms apart, at 0, 10 and 20 ms, like hands that don't quite meet
      // together. Only the last has the long decay, so the first two stay distinct.
      for (int i = 0; i < 3; ++i) {
        auto burst = renderTone(noise(FilterKind::Bandpass, 1300.0, 1.1, 0.6 * v, i == 2 ? 0.14 : 0.02), random);
        mixInto(out, burst, static_cast<std::size_t>(i) * kSampleRate / 100);
      }
      break;
    case Drum::WoodBlock: {
      ToneSpec s = sine(820.0, 0.7 * v, 0.0003, 0.07);
      s.frequencyTo = 790.0;
      s.glide = 0.05;
      mixInto(out, renderTone(s, random));
      mixInto(out, renderTone(sine(2300.0, 0.15 * v, 0.0003, 0.02), random));
      break;
    }
  }
  return out;
}

}  // namespace audio
