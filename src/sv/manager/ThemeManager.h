#pragma once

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

  private:
    ThemeSet theme_ = Theme::defaultTheme();
};

}  // namespace sv
