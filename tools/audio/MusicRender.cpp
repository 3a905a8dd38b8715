// music-render SONG OUT_WAV [--stats] [--solo PART]
// A small step sequencer. A song names its instruments, defines sections of whole 4/4 bars
// (16 steps a bar) with one line of notes or drum letters per instrument, and plays the
// sections in the order of its `form`. A looping song wraps its ringing tail onto its start,
// so the end runs into the beginning without a seam; any other song ends with its tail and a
// fade and must fit within its `limit`.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Instruments.h"
#include "RecipeText.h"
#include "Synth.h"
#include "WavFile.h"

namespace audio {
namespace {

// A step is a sixteenth note, four to the quarter that `tempo` counts. Positions and lengths are
// kept in steps until renderSong turns them into seconds.
constexpr int kStepsPerBar = 16;

struct SongSettings {
  double tempo = 100.0;   // quarter notes a minute
  double limit = 60.0;    // seconds the file may last at most
  bool loop = false;
  double swing = 0.0;     // share of a step that off-beat eighths come late
  double tail = 3.0;      // seconds rendered after the last bar
  double fade = 1.5;      // seconds of the closing fade (songs that do not loop)
  double peakDb = -12.0;
  ReverbSettings room;
  double humanise = 0.004; // seconds of timing scatter
};

SongSettings defaultSongSettings() { return SongSettings{}; }

struct Part {
  std::string name;
  Instrument instrument = Instrument::Marimba;
  double gain = 0.5;
  double pan = 0.0;
  double send = 0.25;  // share sent to the reverb
  double arp = 0.0;    // steps per note when a chord is broken up; 0: chords sound together
};

Part defaultPart() { return Part{}; }

// One hit or one tuned note. `part` indexes Song::parts, and the instrument of that part decides
// whether renderSong reads `drum` or `frequency`; the other field holds only a filler value.
struct Event {
  std::size_t part = 0;
  double step = 0.0;      // within the section
  double length = 0.0;    // steps
  double frequency = 0.0; // tuned instruments
  Drum drum = Drum::Kick; // drums
  double velocity = 1.0;
};

struct Section {
  std::string name;
  int steps = 0;
  std::vector<Event> events;
  std::map<std::size_t, double> filled;  // steps written so far per part
};

// Both the section and the muted parts are held as indices. They stay right because parts and
// sections are only ever appended while a song is read.
struct FormEntry {
  std::size_t section = 0;
  std::vector<std::size_t> muted;
};

struct Song {
  std::string name;
  SongSettings settings = defaultSongSettings();
  std::vector<Part> parts;
  std::vector<Section> sections;
  std::vector<FormEntry> form;
};

std::optional<std::size_t> partIndex(const Song& song, const std::string& name) {
  for (std::size_t i = 0; i < song.parts.size(); ++i)
    if (song.parts[i].name == name) return i;
  return std::nullopt;
}

std::optional<std::size_t> sectionIndex(const Song& song, const std::string& name) {
  for (std::size_t i = 0; i < song.sections.size(); ++i)
    if (song.sections[i].name == name) return i;
  return std::nullopt;
}

// Each fallback is the value already in the song, so a second `song` line changes only the keys it
// names.
void readSettings(Song& song, const RecipeLine& line) {
  Params p(line);
  SongSettings& s = song.settings;
  s.tempo = p.number("tempo", s.tempo, 30, 240);
  s.limit = p.number("limit", s.limit, 1, 600);
  const std::string loop = p.text("loop", s.loop ? "yes" : "no");
  if (loop != "yes" && loop != "no") line.fail("'loop' is yes or no");
  s.loop = loop == "yes";
  s.swing = p.number("swing", s.swing, 0, 0.5);
  s.tail = p.number("tail", s.tail, 0, 30);
  s.fade = p.number("fade", s.fade, 0, 10);
  s.peakDb = p.number("peak", s.peakDb, -40, -0.5);
  s.room.room = p.number("room", s.room.room, 0, 1);
  s.room.damp = p.number("damp", s.room.damp, 0, 1);
  s.humanise = p.number("humanise", s.humanise, 0, 0.05);
  p.finish();
}

void readPart(Song& song, const RecipeLine& line) {
  if (line.words.size() != 3) line.fail("an instrument line is: instrument NAME KIND ...");
  auto kind = instrumentNamed(line.words[2]);
  if (!kind) line.fail("unknown instrument '" + line.words[2] + "'");
  if (partIndex(song, line.words[1])) line.fail("instrument '" + line.words[1] + "' is given twice");
  Params p(line);
  Part part = defaultPart();
  part.name = line.words[1];
  part.instrument = *kind;
  part.gain = p.number("gain", part.gain, 0, 4);
  part.pan = p.number("pan", part.pan, -1, 1);
  part.send = p.number("reverb", part.send, 0, 2);
  part.arp = p.number("arp", part.arp, 0, 64);
  p.finish();
  // readNoteLine advances by `arp` through a chord, so a tiny value would flood the section with
  // events. A quarter step caps it at four notes a step.
  if (part.arp > 0.0 && part.arp < 0.25) line.fail("'arp' is 0 or at least a quarter step");
  song.parts.push_back(part);
}

// The new section goes to the back of the list, and readPartLine writes into that one until the
// next section line. Without `bars` it gets 4 bars, which is 64 steps.
void readSection(Song& song, const RecipeLine& line) {
  if (line.words.size() != 2) line.fail("a section line is: section NAME bars=N");
  if (sectionIndex(song, line.words[1])) line.fail("section '" + line.words[1] + "' is given twice");
  Params p(line);
  const double bars = p.number("bars", 4, 1, 64);
  p.finish();
  if (bars != std::floor(bars)) line.fail("'bars' must be a whole number");
  song.sections.push_back(Section{line.words[1], static_cast<int>(bars) * kStepsPerBar, {}, {}});
}

// The position counts from the start of the section, so 0, 16 and 32 pass and 24 fails. The
// comparison is exact: fractional lengths must add up to precisely a multiple of 16.
void checkBarLine(const RecipeLine& line, double position) {
  if (std::fmod(position, kStepsPerBar) != 0.0) {
    std::ostringstream message;
    message << "a bar line falls at step " << position << ", not on a whole bar";
    line.fail(message.str());
  }
}

// Each character other than '|' takes one step, and blanks between words take none, so "k.h. s.h."
// fills 8 steps. The section's end is not checked here; readPartLine does that once the line is
// read.
void readDrumLine(const Part& part, std::size_t partNo, Section& section, const RecipeLine& line) {
  // The first use of a part in a section creates its entry at 0. Being a reference, it carries the
  // position over to the part's next line, so a long passage can be split across several lines.
  double& pos = section.filled[partNo];
  for (std::size_t w = 1; w < line.words.size(); ++w) {
    for (char c : line.words[w]) {
      if (c == '|') {
        checkBarLine(line, pos);
        continue;
      }
      if (c != '.') {
        auto drum = drumOfLetter(c);
        if (!drum) line.fail(std::string("unknown drum letter '") + c + "' for " + part.name);
        // An upper-case letter is an accent at full velocity; a lower-case one plays at 0.7.
        const double velocity = std::isupper(static_cast<unsigned char>(c)) ? 1.0 : 0.7;
        section.events.push_back(Event{partNo, pos, 1.0, 0.0, *drum, velocity});
      }
      pos += 1.0;
    }
  }
}

// Tokens: NOTE[:steps][@velocity], chords as NOTE+NOTE+..., rests as '.' or 'r', '|' a bar line.
// A token without a length takes the length of the one before it (two steps at first).
void readNoteLine(const Part& part, std::size_t partNo, Section& section, const RecipeLine& line) {
  double& pos = section.filled[partNo];
  double length = 2.0;
  for (std::size_t w = 1; w < line.words.size(); ++w) {
    std::string token = line.words[w];
    if (token == "|") {
      checkBarLine(line, pos);
      continue;
    }
    double velocity = 0.85;
    if (auto at = token.find('@'); at != std::string::npos) {
      velocity = parseNumber(line, token.substr(at + 1));
      if (velocity < 0.0 || velocity > 1.0) line.fail("a velocity lies between 0 and 1");
      token.erase(at);
    }
    if (auto colon = token.find(':'); colon != std::string::npos) {
      length = parseNumber(line, token.substr(colon + 1));
      if (length <= 0.0) line.fail("a length must be above 0");
      token.erase(colon);
    }
    // Checked before any event is stored, and for rests as well, since they move the position too.
    if (pos + length > section.steps) line.fail(part.name + " runs past the end of section " + section.name);
    if (token != "." && token != "r") {
      std::vector<double> chord;
      // The `<=` gives an empty token, as left by ":4", one lookup as a note name instead of
      // letting it through as a chord without notes. A trailing '+' likewise leads to a lookup of
      // the empty name after it.
      for (std::size_t start = 0; start <= token.size();) {
        std::size_t plus = token.find('+', start);
        std::string name = token.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        auto f = frequencyOfNote(name);
        if (!f) line.fail("'" + name + "' is not a note");
        chord.push_back(*f);
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
      // A broken chord runs upwards from its lowest note and starts over when it runs out,
      // whatever order it was written in. With arp=1.5 a chord of length 4 gives notes at 0, 1.5
      // and 3, the last cut to 1 step. The 1e-9 margin keeps rounding in the sum from adding a
      // sliver of a note at the end.
      if (part.arp > 0.0 && chord.size() > 1) {
        std::sort(chord.begin(), chord.end());
        std::size_t i = 0;
        for (double s = 0.0; s < length - 1e-9; s += part.arp, ++i)
          section.events.push_back(Event{partNo, pos + s, std::min(part.arp, length - s), chord[i % chord.size()], Drum::Kick, velocity});
      } else {
        for (double f : chord) section.events.push_back(Event{partNo, pos, length, f, Drum::Kick, velocity});
      }
    }
    pos += length;
  }
}

// readSong sends every line here whose first word is not a keyword, so a misspelt keyword is
// reported as an unknown instrument. The notes go to the section opened last.
void readPartLine(Song& song, const RecipeLine& line) {
  auto partNo = partIndex(song, line.words[0]);
  if (!partNo) line.fail("unknown statement or instrument '" + line.words[0] + "'");
  if (song.sections.empty()) line.fail("notes before the first section");
  if (!line.params.empty()) line.fail("a line of notes takes no parameters");
  Section& section = song.sections.back();
  const Part& part = song.parts[*partNo];
  if (part.instrument == Instrument::Drums) readDrumLine(part, *partNo, section, line);
  else readNoteLine(part, *partNo, section, line);
  // This is the only end check that drum lines get. Falling short is allowed: the part is silent
  // for the rest, because renderSong advances by the section's full length.
  if (section.filled[*partNo] > section.steps)
    line.fail(part.name + " runs past the end of section " + section.name);
}

// Form entries: NAME or NAME[-part,-part] to leave parts out.
void readForm(Song& song, const RecipeLine& line) {
  // Entries are appended, so a form may be spread over several lines. Sections and instruments
  // must already have been read when they are named here.
  for (std::size_t w = 1; w < line.words.size(); ++w) {
    const std::string& token = line.words[w];
    std::string name = token.substr(0, token.find('['));
    auto section = sectionIndex(song, name);
    if (!section) line.fail("unknown section '" + name + "'");
    FormEntry entry{*section, {}};
    if (auto open = token.find('['); open != std::string::npos) {
      // A lone "A[" ends in '[' and fails here, so at least two characters follow from `open` on
      // and the subtraction below cannot wrap. "A[-bass,-hat]" yields the list "-bass,-hat"; "A[]"
      // mutes nothing.
      if (token.back() != ']') line.fail("'" + token + "' lacks its ']'");
      std::string list = token.substr(open + 1, token.size() - open - 2);
      for (std::size_t start = 0; start < list.size();) {
        // Taking the smaller value turns "no comma found" into the end of the list, so the last
        // item needs no case of its own and the loop then stops.
        std::size_t comma = std::min(list.find(',', start), list.size());
        std::string item = list.substr(start, comma - start);
        if (item.size() < 2 || item[0] != '-') line.fail("'" + item + "' must be -PART");
        auto part = partIndex(song, item.substr(1));
        if (!part) line.fail("unknown instrument '" + item.substr(1) + "'");
        entry.muted.push_back(*part);
        start = comma + 1;
      }
    }
    song.form.push_back(entry);
  }
}

// A single pass in file order, so an instrument must come before its notes and a section before
// the form that uses it. The song's name is the file's stem, and renderSong seeds its random
// numbers from it.
Song readSong(const std::string& path) {
  Song song;
  song.name = std::filesystem::path(path).stem().string();
  const auto lines = readRecipe(path);
  for (const RecipeLine& line : lines) {
    if (line.words.empty()) line.fail("a line needs a statement");
    const std::string& kind = line.words[0];
    if (kind == "song") readSettings(song, line);
    else if (kind == "instrument") readPart(song, line);
    else if (kind == "section") readSection(song, line);
    else if (kind == "form") readForm(song, line);
    else readPartLine(song, line);
  }
  if (song.form.empty()) throw RecipeError(path + ": the song has no form");
  return song;
}

// Notes are rendered once per instrument, pitch and length and then scaled by velocity;
// drums keep a few takes each so repeated hits do not sound identical.
class NoteCache {
public:
  // The length is keyed in whole milliseconds, so lengths that round to the same one share a
  // rendering. The note is rendered at full velocity and the caller scales it. The returned
  // reference stays valid as the cache grows, because a std::map does not move its elements.
  const std::vector<float>& note(Instrument instrument, double frequency, double seconds, Random& random) {
    auto key = std::make_tuple(static_cast<int>(instrument), frequency, std::lround(seconds * 1000.0));
    auto it = notes_.find(key);
    if (it == notes_.end())
      it = notes_.emplace(key, renderNote(instrument, frequency, seconds, 1.0, random)).first;
    return it->second;
  }
  // The take is drawn anew for each hit and rendered the first time its number comes up; later
  // draws of the same number reuse it.
  const std::vector<float>& drum(Drum drum, Random& random) {
    constexpr int kTakes = 4;
    int take = static_cast<int>(random.uniform() * kTakes);
    auto key = std::make_pair(static_cast<int>(drum), take);
    auto it = drums_.find(key);
    if (it == drums_.end()) it = drums_.emplace(key, renderDrum(drum, 1.0, random)).first;
    return it->second;
  }

private:
  std::map<std::tuple<int, double, long>, std::vector<float>> notes_;
  std::map<std::pair<int, int>, std::vector<float>> drums_;
};

// Renders the song, or one part of it alone (`solo`), before its level is set.
StereoBuffer renderSong(const Song& song, std::optional<std::size_t> solo = std::nullopt) {
  const SongSettings& s = song.settings;
  // A quarter of a beat: at tempo 100 a step lasts 0.15 s and a bar 2.4 s.
  const double stepSeconds = 60.0 / s.tempo / 4.0;
  Random random(seedFromName(song.name));
  NoteCache cache;
  StereoBuffer dry, send;
  double sectionStart = 0.0;  // steps
  for (const FormEntry& entry : song.form) {
    const Section& section = song.sections[entry.section];
    for (const Event& e : section.events) {
      // Both random values are drawn before the mute and solo checks, so a skipped event still
      // uses up its two draws.
      const double jitter = s.humanise * random.bipolar();
      const double velocity = std::clamp(e.velocity * (1.0 + 0.08 * random.bipolar()), 0.0, 1.0);
      if (std::find(entry.muted.begin(), entry.muted.end(), e.part) != entry.muted.end()) continue;
      if (solo && e.part != *solo) continue;
      const Part& part = song.parts[e.part];
      const double absolute = sectionStart + e.step;
      // Only events exactly on the second eighth of a beat are swung, that is steps 2, 6, 10 and
      // 14 of a bar. With swing 0.2 at tempo 100 they come 0.03 s late.
      const bool offBeat = std::fmod(absolute, 4.0) == 2.0;
      double seconds = absolute * stepSeconds + (offBeat ? s.swing * stepSeconds : 0.0);
      if (absolute > 0.0) seconds += jitter;  // the first note of a loop stays on the seam
      // Timing scatter can pull an early event below zero, which must be clamped before the
      // conversion to an unsigned frame.
      const auto at = static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
      const std::vector<float>& mono = part.instrument == Instrument::Drums
                                           ? cache.drum(e.drum, random)
                                           : cache.note(part.instrument, e.frequency, e.length * stepSeconds, random);
      dry.add(mono, at, part.gain * velocity, part.pan);
      if (part.send > 0.0) send.add(mono, at, part.gain * velocity * part.send, part.pan);
    }
    sectionStart += section.steps;
  }
  // The musical length without the tail, also the exact length of a looping file. It cannot be 0,
  // since the form has an entry and a section has at least one bar, so the modulo below is well
  // defined.
  const auto body = static_cast<std::size_t>(std::lround(sectionStart * stepSeconds * kSampleRate));
  const auto withTail = body + static_cast<std::size_t>(s.tail * kSampleRate);
  dry.ensure(withTail);
  send.ensure(withTail);
  dry.addBuffer(reverb(send, s.room), 1.0);
  removeDc(dry);
  StereoBuffer out(s.loop ? body : withTail);
  // In a loop, frame i is added at i modulo `body`: with a body of 9.6 s, sound ringing at 10.6 s
  // lands at 1.0 s. Without a loop, whatever rings beyond the tail is dropped by the range check.
  for (std::size_t i = 0; i < dry.frames(); ++i) {
    const std::size_t j = s.loop ? i % body : i;
    if (j >= out.frames()) continue;
    out.left[j] += dry.left[i];
    out.right[j] += dry.right[i];
  }
  // A fade would break the seam of a loop, so only songs that end get one.
  if (!s.loop) fadeOut(out, s.fade);
  return out;
}

// Returns 2 for wrong usage and 1 for a song that is too long or a file that cannot be written.
// The limit is checked before writing, so an overlong song leaves the output untouched.
int run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: music-render SONG OUT_WAV [--stats] [--solo PART]\n";
    return 2;
  }
  const Song song = readSong(argv[1]);
  bool stats = false;
  std::optional<std::size_t> solo;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--stats") {
      stats = true;
    } else if (option == "--solo" && i + 1 < argc) {
      solo = partIndex(song, argv[++i]);
      if (!solo) throw RecipeError(std::string(argv[1]) + ": no instrument '" + argv[i] + "'");
    } else {
      throw RecipeError("unknown option '" + option + "'");
    }
  }
  // The whole mix is rendered even for a solo, because its peak sets the gain. That peak must be
  // above 0, as it is divided by further down.
  StereoBuffer out = renderSong(song);
  const double fullPeak = out.peak();
  if (fullPeak <= 0.0) throw RecipeError(std::string(argv[1]) + ": the song is silent");
  // A part alone keeps the level it has in the whole mix, so parts can be compared.
  if (solo) out = renderSong(song, solo);
  // A peak of -12 dB is a factor of about 0.251, so a mix peaking at 0.5 is scaled by about 0.502.
  // A solo part gets the same factor and therefore usually peaks lower.
  out.scale(std::pow(10.0, song.settings.peakDb / 20.0) / fullPeak);
  const double seconds = static_cast<double>(out.frames()) / kSampleRate;
  if (seconds > song.settings.limit) {
    std::cerr << argv[1] << ": the song lasts " << seconds << " s, longer than its limit of "
              << song.settings.limit << " s\n";
    return 1;
  }
  if (!writeWav(argv[2], out)) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  if (stats)
    printLevels(song.name + ".mp3", out, song.settings.loop ? "  (loop)" : "");
  return 0;
}

}  // namespace
}  // namespace audio

int main(int argc, char** argv) { return audio::runReportingRecipeErrors(audio::run, argc, argv); }
