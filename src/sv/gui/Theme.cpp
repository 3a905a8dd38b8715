#include "sv/gui/Theme.h"

namespace sv::Theme {

const ThemeSet& defaultTheme() {
    static const ThemeSet theme = [] {
        const List white{1, 1, 1, 1};
        const List grey{0.5, 0.5, 0.5, 1};
        ThemeSet t;
        t["Button"] = {
            {"normal",
             {{"skin", "skins/button-normal.png"},
              {"skinClass", "NinePatch"},
              {"skinColor", white},
              {"font", "VL-PGothic"},
              {"textSize", 24},
              {"textColor", List{0, 0, 0, 1}},
              {"textPadding", List{10, 5, 10, 8}}}},
            {"selected", {{"skin", "skins/button-selected.png"}}},
            {"over", {{"skin", "skins/button-over.png"}}},
            {"disabled", {{"skin", "skins/button-disabled.png"}, {"textColor", grey}}},
        };
        t["Joystick"] = {
            {"normal",
             {{"baseSkin", "skins/joystick_base.png"},
              {"knobSkin", "skins/joystick_knob.png"},
              {"baseColor", white},
              {"knobColor", white}}},
            {"disabled", {{"baseColor", grey}, {"knobColor", grey}}},
        };
        t["Panel"] = {
            {"normal",
             {{"backgroundSkin", "skins/panel.png"}, {"backgroundSkinClass", "NinePatch"}, {"backgroundColor", white}}},
            {"disabled", {{"backgroundColor", grey}}},
        };
        t["MessageBox"] = {
            {"normal",
             {{"backgroundSkin", "skins/panel.png"},
              {"backgroundSkinClass", "NinePatch"},
              {"backgroundColor", white},
              {"font", "VL-PGothic"},
              {"textPadding", List{20, 20, 15, 15}},
              {"textSize", 20},
              {"textColor", List{0, 0, 0, 1}}}},
            {"disabled", {{"backgroundColor", grey}, {"textColor", List{0.2, 0.2, 0.2, 1}}}},
        };
        return t;
    }();
    return theme;
}

}  // namespace sv::Theme
