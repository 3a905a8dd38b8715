/*
 * Turns recipe text into lines of plain words and key=value parameters, and turns those parameters
 * into checked values. readRecipe splits the text, and a Params object then answers requests for
 * one line while noting each key asked for, so that `finish` can spot the leftovers. Faults are
 * thrown as RecipeError with file and line, and runReportingRecipeErrors catches them around a
 * tool's whole body.
 */
#include "RecipeText.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace audio {

void RecipeLine::fail(const std::string& message) const {
  throw RecipeError(file + ":" + std::to_string(number) + ": " + message);
}

std::vector<RecipeLine> readRecipe(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw RecipeError(path + ": cannot be read");
  std::vector<RecipeLine> lines;
  std::string text;
  // Blank and comment lines are counted too, so messages match the line numbers in an editor.
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // '#' opens a comment at the start of a line or after a blank; elsewhere it is a sharp.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
        text.erase(i);
        break;
      }
    }
    std::istringstream words(text);
    RecipeLine line{path, number, {}, {}};
    for (std::string word; words >> word;) {
      auto eq = word.find('=');
      if (eq == std::string::npos) {
        line.words.push_back(word);
      } else if (eq == 0 || eq + 1 == word.size()) {
        line.fail("'" + word + "' needs a name and a value");
      } else if (!line.params.emplace(word.substr(0, eq), word.substr(eq + 1)).second) {
        line.fail("'" + word.substr(0, eq) + "' is given twice");
      }
    }
    // A line with parameters but no words is kept, so callers must check `words` before using its
    // first entry.
    if (!line.words.empty() || !line.params.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

double parseNumber(const RecipeLine& line, const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, so "4x" fails, and the finite check refuses "inf" and "nan",
  // which from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) line.fail("'" + text + "' is not a number");
  return value;
}

int runReportingRecipeErrors(int (*run)(int, char**), int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const RecipeError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}

double Params::number(const std::string& key, double fallback, double lowest, double highest) {
  // Noted even when the key is absent. The fallback is returned without a range check.
  used_.insert(key);
  auto it = line_.params.find(key);
  if (it == line_.params.end()) return fallback;
  const double value = parseNumber(line_, it->second);
  if (value < lowest || value > highest)
  {
    std::ostringstream message;
    message << "'" << key << "' must lie between " << lowest << " and " << highest;
    line_.fail(message.str());
  }
  return value;
}

std::string Params::text(const std::string& key, const std::string& fallback) {
  used_.insert(key);
  auto it = line_.params.find(key);
  return it == line_.params.end() ? fallback : it->second;
}

// Call it after the last request, or a valid key not yet asked for is reported as unknown.
void Params::finish() const {
  for (const auto& [key, value] : line_.params)
    if (!used_.contains(key)) line_.fail("unknown parameter '" + key + "'");
}

}  // namespace audio
