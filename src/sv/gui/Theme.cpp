/*
 * Compares theme data by content and holds the built-in theme set. The comparison descends from
 * set to component theme to state to style, using one map walk at each level, and ends in a
 * comparison of single values that recurses into lists. The built-in set is made on first use and
 * shared by reference afterwards.
 */
#include "sv/gui/Theme.h"

namespace sv::Theme {
namespace {

// Declared ahead because lists and values compare each other recursively: a list may hold lists.
bool sameValue(const Value& a, const Value& b);

bool sameList(const List& a, const List& b) {
    if (a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!sameValue(a.items[i], b.items[i])) return false;
    }
    return true;
}

bool sameValue(const Value& a, const Value& b) {
    // Each test below fires when either side has the kind, so values of different kinds fail there
    // and don't reach a later test.
    if (a.isNothing() || b.isNothing()) return a.isNothing() && b.isNothing();
    // These are optionals: a number against a non-number is unequal, as an empty optional differs
    // from a filled one.
    if (a.number() || b.number()) return a.number() == b.number();
    if (a.flag() || b.flag()) return a.flag() == b.flag();
    // Text comes back as a pointer, so the contents are compared; two equal strings in different
    // values have different addresses.
    if (a.text() || b.text()) return a.text() && b.text() && *a.text() == *b.text();
    if (a.list() || b.list()) return a.list() && b.list() && sameList(*a.list(), *b.list());
    return a.object() && a.object() == b.object();
}

template <class Map, class Same>
bool sameMap(const Map& a, const Map& b, Same same) {
    if (a.size() != b.size()) return false;
    // Walking both maps in step works because they iterate in key order, so equal maps have the
    // same key at each position. The size check above keeps j from running past its end.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !same(i->second, j->second)) return false;
    }
    return true;
}

}  // namespace

bool sameStyles(const ThemeStyles& a, const ThemeStyles& b) {
    return sameMap(a, b, [](const StyleTable& p, const StyleTable& q) { return sameMap(p, q, sameValue); });
}

bool sameThemeSet(const ThemeSet& a, const ThemeSet& b) { return sameMap(a, b, sameStyles); }

const ThemeSet& defaultTheme() {
    static const ThemeSet theme = [] {
        const List white{1, 1, 1, 1};
        const List grey{0.5, 0.5, 0.5, 1};
        ThemeSet t;
        // States other than "normal" list only the styles that differ from it; "over", for
        // instance, changes just the skin.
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
