#pragma once
// Reader of the sound and music recipe texts: one statement per line, '#' starts a comment,
// words separated by blanks, and `key=value` words as named parameters.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio {

// A fault in a recipe; `what()` names the file and line.
class RecipeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct RecipeLine {
  std::string file;
  int number = 0;
  std::vector<std::string> words;
  std::map<std::string, std::string> params;

  [[noreturn]] void fail(const std::string& message) const;
};

std::vector<RecipeLine> readRecipe(const std::string& path);

// Hands out a line's parameters and refuses, at `finish`, any that nobody asked for, so a
// misspelt key is an error rather than a silent default.
class Params {
public:
  explicit Params(const RecipeLine& line) : line_(line) {}
  // A number within [lowest, highest]; anything else is an error.
  double number(const std::string& key, double fallback, double lowest, double highest);
  std::string text(const std::string& key, const std::string& fallback);
  void finish() const;

private:
  const RecipeLine& line_;
  std::set<std::string> used_;
};

double parseNumber(const RecipeLine& line, const std::string& text);

// Runs a tool's body; a RecipeError is printed and becomes exit status 1.
int runReportingRecipeErrors(int (*run)(int, char**), int argc, char** argv);

}  // namespace audio
