// sound-render RECIPE OUT_DIR [--stats]
// Renders every `effect` of a sound recipe to OUT_DIR/<name>.wav. An effect is the sum of its
// layers: `tone` (one synthesiser tone, optionally repeated as a run), `note` (an instrument
// note) and `drum` (a drum of the kit), mixed through an optional reverb and echo, then
// brought to its peak level.

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Instruments.h"
#include "RecipeText.h"
#include "Synth.h"
#include "WavFile.h"

namespace audio {
namespace {

// Echo and reverb are off by default, as their mixes are 0. The echo needs both a delay and a mix
// above 0 to be heard.
struct EffectSettings {
  std::string name;
  double length = 0.5;
  double peakDb = -3.0;
  double reverbMix = 0.0;
  ReverbSettings room;
  double echoDelay = 0.0;
  double echoFeedback = 0.3;
  double echoMix = 0.0;
};

EffectSettings defaultEffectSettings() { return EffectSettings{}; }

// Layers add up in `dry` as their lines are read, and finishEffect turns the sum into the output.
// The layers share one random generator in recipe order; beginEffect replaces its starting value
// with a seed from the effect's name.
struct Effect {
  EffectSettings settings;
  StereoBuffer dry;
  Random random{0};
};

Wave waveNamed(const RecipeLine& line, const std::string& name) {
  static const std::map<std::string, Wave> waves{{"sine", Wave::Sine}, {"triangle", Wave::Triangle},
                                                 {"square", Wave::Square}, {"saw", Wave::Saw},
                                                 {"noise", Wave::Noise}};
  auto it = waves.find(name);
  if (it == waves.end()) line.fail("unknown wave '" + name + "'");
  return it->second;
}

FilterKind filterNamed(const RecipeLine& line, const std::string& name) {
  static const std::map<std::string, FilterKind> filters{{"none", FilterKind::None},
                                                         {"lowpass", FilterKind::Lowpass},
                                                         {"highpass", FilterKind::Highpass},
                                                         {"bandpass", FilterKind::Bandpass}};
  auto it = filters.find(name);
  if (it == filters.end()) line.fail("unknown filter '" + name + "'");
  return it->second;
}

// Takes a note name or a number of hertz, so "A4" and "440" both give 440. Without the key the
// fallback comes back unchecked, which lets callers pass 0 to mean "not given".
double pitchOf(const RecipeLine& line, Params& p, const std::string& key, double fallback) {
  std::string text = p.text(key, "");
  if (text.empty()) return fallback;
  if (auto f = frequencyOfNote(text)) return *f;
  double hz = parseNumber(line, text);
  if (hz <= 0.0) line.fail("'" + key + "' must be above 0");
  return hz;
}

// Rounds to the nearest frame; negative times become 0 before the conversion to an unsigned value.
std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate)); }

void addTone(Effect& effect, const RecipeLine& line) {
  Params p(line);
  ToneSpec spec = defaultToneSpec();
  spec.wave = waveNamed(line, p.text("wave", "sine"));
  spec.frequency = pitchOf(line, p, "freq", spec.frequency);
  spec.frequencyTo = pitchOf(line, p, "to", 0.0);
  spec.glide = p.number("glide", spec.glide, 0.0005, 10);
  spec.vibratoDepth = p.number("vibrato", spec.vibratoDepth, 0, 12);
  spec.vibratoRate = p.number("vibrato-rate", spec.vibratoRate, 0, 100);
  spec.tremoloDepth = p.number("tremolo", spec.tremoloDepth, 0, 1);
  spec.tremoloRate = p.number("tremolo-rate", spec.tremoloRate, 0, 200);
  spec.fmRatio = p.number("fm", spec.fmRatio, 0, 16);
  spec.fmIndex = p.number("index", spec.fmIndex, 0, 20);
  spec.filter = filterNamed(line, p.text("filter", "none"));
  spec.cutoff = p.number("cutoff", spec.cutoff, 10, 20000);
  spec.cutoffTo = p.number("cutoff-to", spec.cutoffTo, 0, 20000);
  spec.sweep = p.number("sweep", spec.sweep, 0.0005, 10);
  spec.q = p.number("q", spec.q, 0.1, 20);
  spec.gain = p.number("gain", spec.gain, 0, 4);
  spec.envelope.attack = p.number("attack", spec.envelope.attack, 0, 5);
  spec.envelope.hold = p.number("hold", spec.envelope.hold, 0, 10);
  spec.envelope.decay = p.number("decay", spec.envelope.decay, 0.0005, 30);
  spec.envelope.sustain = p.number("sustain", spec.envelope.sustain, 0, 1);
  spec.envelope.duration = p.number("dur", spec.envelope.duration, 0, 60);
  spec.envelope.release = p.number("release", spec.envelope.release, 0.0005, 10);
  const double at = p.number("at", 0.0, 0, 10);
  const double pan = p.number("pan", 0.0, -1, 1);
  // The fraction is cut off, so 2.9 gives 2 tones; the lower bound of 1 ensures at least one.
  const auto repeat = static_cast<int>(p.number("repeat", 1, 1, 64));
  const double spacing = p.number("spacing", 0.1, 0, 2);
  const double step = p.number("step", 0.0, -24, 24);     // semitones between repeats
  const double fall = p.number("fall", 1.0, 0, 2);     // gain factor between repeats
  const double spread = p.number("spread", 0.0, -1, 1); // pan swing between repeats
  p.finish();
  // A given 'dur' is at most 60, so only an untouched default can reach 1e9.
  if (spec.envelope.sustain > 0.0 && spec.envelope.duration >= 1e9)
    line.fail("a sustained tone needs 'dur'");
  // Each repeat starts from the unshifted tone, so its changes depend on i alone. With freq=440
  // step=12 fall=0.5 spacing=0.1 repeat=3 the tones are 440, 880 and 1760 Hz at gains 1, 0.5 and
  // 0.25 of the given one, starting 0.1 s apart.
  for (int i = 0; i < repeat; ++i) {
    ToneSpec s = spec;
    const double shift = std::exp2(step * i / 12.0);
    s.frequency *= shift;
    // The end pitch moves along with the start, which keeps the interval of a glide. An absent
    // 'to' stays 0 under any shift.
    s.frequencyTo *= shift;
    // With fall=0 the first tone still sounds, as pow(0, 0) is 1, and the later ones are silent.
    s.gain *= std::pow(fall, i);
    // Even repeats go to one side and odd ones to the other: spread=0.3 around the centre gives
    // 0.3, -0.3, 0.3.
    const double side = (i % 2 == 0 ? 1.0 : -1.0) * spread;
    effect.dry.add(renderTone(s, effect.random), frameAt(at + spacing * i), 1.0, pan + side);
  }
}

void addNote(Effect& effect, const RecipeLine& line) {
  Params p(line);
  const std::string name = p.text("instrument", "");
  auto instrument = instrumentNamed(name);
  // The kit is refused here because its hits have no pitch; they are written as `drum` lines.
  if (!instrument || *instrument == Instrument::Drums) line.fail("unknown instrument '" + name + "'");
  const double frequency = pitchOf(line, p, "pitch", 0.0);
  if (frequency <= 0.0) line.fail("a note needs 'pitch'");
  const double at = p.number("at", 0.0, 0, 10);
  const double duration = p.number("dur", 0.2, 0, 60);
  const double velocity = p.number("velocity", 1.0, 0, 1);
  const double gain = p.number("gain", 1.0, 0, 4);
  const double pan = p.number("pan", 0.0, -1, 1);
  p.finish();
  effect.dry.add(renderNote(*instrument, frequency, duration, velocity, effect.random), frameAt(at), gain, pan);
}

void addDrum(Effect& effect, const RecipeLine& line) {
  Params p(line);
  const std::string letter = p.text("kind", "");
  // The size is tested first, so the letter is read only when there is exactly one.
  auto drum = letter.size() == 1 ? drumOfLetter(letter[0]) : std::nullopt;
  if (!drum) line.fail("unknown drum '" + letter + "'");
  const double at = p.number("at", 0.0, 0, 10);
  const double velocity = p.number("velocity", 1.0, 0, 1);
  const double gain = p.number("gain", 1.0, 0, 4);
  const double pan = p.number("pan", 0.0, -1, 1);
  p.finish();
  effect.dry.add(renderDrum(*drum, velocity, effect.random), frameAt(at), gain, pan);
}

// The caller must have made sure that the line has two words, since the name is taken from the
// second.
Effect beginEffect(const RecipeLine& line) {
  Params p(line);
  EffectSettings s = defaultEffectSettings();
  s.name = line.words[1];
  s.length = p.number("length", s.length, 0.01, 10);
  s.peakDb = p.number("peak", s.peakDb, -40, -0.5);
  s.reverbMix = p.number("reverb", s.reverbMix, 0, 2);
  s.room.room = p.number("room", s.room.room, 0, 1);
  s.room.damp = p.number("damp", s.room.damp, 0, 1);
  s.echoDelay = p.number("echo", s.echoDelay, 0, 2);
  s.echoFeedback = p.number("feedback", s.echoFeedback, 0, 0.95);
  s.echoMix = p.number("echo-mix", s.echoMix, 0, 2);
  p.finish();
  Effect effect;
  effect.settings = s;
  effect.random = Random(seedFromName(s.name));
  return effect;
}

// The order matters: effects are mixed, the result is cut to length, and the offset removal and
// fade come before the level is set, so the peak is measured on what is written.
StereoBuffer finishEffect(Effect& effect) {
  const EffectSettings& s = effect.settings;
  const std::size_t frames = frameAt(s.length);
  effect.dry.ensure(frames);
  StereoBuffer mix = effect.dry;
  if (s.echoDelay > 0.0 && s.echoMix > 0.0) mix.addBuffer(echo(effect.dry, s.echoDelay, s.echoFeedback), s.echoMix);
  // The reverb is fed from the mix and not from `dry`, so the echoes reverberate too.
  if (s.reverbMix > 0.0) mix.addBuffer(reverb(mix, s.room), s.reverbMix);
  // Layers and effect tails that ring past `length` are cut here, and the fade below softens the
  // cut.
  mix.left.resize(frames);
  mix.right.resize(frames);
  removeDc(mix);
  // The fade lasts 20 ms, or a quarter of an effect shorter than 80 ms: one of 40 ms fades over 10
  // ms.
  fadeOut(mix, std::min(0.02, s.length / 4.0));
  if (mix.peak() <= 0.0) throw RecipeError("effect '" + s.name + "' is silent");
  normalise(mix, s.peakDb);
  return mix;
}

// The whole recipe is read and its layers rendered before the directory is made, so a faulty line
// leaves no output. Silence is found only in finishEffect, when earlier effects may already be
// written.
int run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sound-render RECIPE OUT_DIR [--stats]\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[2];
  const bool stats = argc > 3 && std::string(argv[3]) == "--stats";
  std::vector<Effect> effects;
  for (const RecipeLine& line : readRecipe(argv[1])) {
    const std::string& kind = line.words.empty() ? std::string() : line.words[0];
    if (kind == "effect") {
      if (line.words.size() != 2) line.fail("an effect needs one name");
      // The name becomes the file name, so a second effect with the same one would overwrite the
      // first.
      for (const Effect& e : effects)
        if (e.settings.name == line.words.at(1)) line.fail("effect '" + e.settings.name + "' is given twice");
      effects.push_back(beginEffect(line));
      continue;
    }
    // Layers attach to the effect opened last; without this check back() would be called on an
    // empty vector.
    if (effects.empty()) line.fail("'" + kind + "' before the first effect");
    if (kind == "tone") addTone(effects.back(), line);
    else if (kind == "note") addNote(effects.back(), line);
    else if (kind == "drum") addDrum(effects.back(), line);
    else line.fail("unknown statement '" + kind + "'");
  }
  std::filesystem::create_directories(outDir);
  for (Effect& effect : effects) {
    StereoBuffer out = finishEffect(effect);
    const auto path = outDir / (effect.settings.name + ".wav");
    if (!writeWav(path.string(), out)) {
      std::cerr << path.string() << ": cannot be written\n";
      return 1;
    }
    if (stats)
      printLevels(effect.settings.name + ".wav", out);
  }
  return 0;
}

}  // namespace
}  // namespace audio

int main(int argc, char** argv) { return audio::runReportingRecipeErrors(audio::run, argc, argv); }
