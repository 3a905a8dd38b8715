#pragma once

#include <optional>
#include <string_view>

#include "sv/event/EventDispatcher.h"
#include "sv/gui/Theme.h"

namespace sv {

// The current theme set, which components look their theme up in once, when they are made.
// Components already made keep their themes.
class ThemeManager : public EventDispatcher {
  public:
    static constexpr std::string_view EVENT_THEME_CHANGED = "themeChanged";

    static ThemeManager& instance();

    const ThemeSet& getTheme() const { return theme_; }
    // Null when the set has no entry of that name.
    const ThemeStyles* getComponentTheme(std::string_view name) const;
    // A different set replaces the current one and dispatches "themeChanged".
    void setTheme(const ThemeSet& value);
    // A theme file: record text of a theme set (theme name to state name to style name to a
    // number, flag, text or list of numbers). A file that does not read as one logs a warning,
    // changes nothing and answers false; a missing file raises "File not found error!".
    bool setTheme(std::string_view path);
    // The theme set a record text holds; none when it holds no theme set.
    static std::optional<ThemeSet> readTheme(std::string_view text);

  private:
    ThemeSet theme_ = Theme::defaultTheme();
};

}  // namespace sv
