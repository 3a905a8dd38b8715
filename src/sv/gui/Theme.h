#pragma once

#include <map>
#include <string>

#include "sv/util/PropertyUtil.h"

namespace sv {

// Style name to value (colours and paddings are lists of numbers).
using StyleTable = std::map<std::string, Value, std::less<>>;
// State name to its styles: a component's theme or its own styles.
using ThemeStyles = std::map<std::string, StyleTable, std::less<>>;
// Component theme name to its theme.
using ThemeSet = std::map<std::string, ThemeStyles, std::less<>>;

namespace Theme {

// The theme set the program starts with; only the skinned widgets find entries in it.
const ThemeSet& defaultTheme();

// Value has no equality: two tables are the same when every style is the same kind of value
// with the same number, flag, text or list (an object: the same object).
bool sameStyles(const ThemeStyles& a, const ThemeStyles& b);
bool sameThemeSet(const ThemeSet& a, const ThemeSet& b);

}  // namespace Theme
}  // namespace sv
