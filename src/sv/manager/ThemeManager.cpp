#include "sv/manager/ThemeManager.h"

#include <memory>

namespace sv {
namespace {

// Value has no equality: two sets are the same when every style is the same kind of value
// with the same number, flag, text or list.
bool sameValue(const Value& a, const Value& b);

bool sameList(const List& a, const List& b) {
    if (a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!sameValue(a.items[i], b.items[i])) return false;
    }
    return true;
}

bool sameValue(const Value& a, const Value& b) {
    if (a.isNothing() || b.isNothing()) return a.isNothing() && b.isNothing();
    if (a.number() || b.number()) return a.number() == b.number();
    if (a.flag() || b.flag()) return a.flag() == b.flag();
    if (a.text() || b.text()) return a.text() && b.text() && *a.text() == *b.text();
    if (a.list() || b.list()) return a.list() && b.list() && sameList(*a.list(), *b.list());
    return a.object() && a.object() == b.object();
}

template <class Map, class Same>
bool sameMap(const Map& a, const Map& b, Same same) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !same(i->second, j->second)) return false;
    }
    return true;
}

bool sameTheme(const ThemeSet& a, const ThemeSet& b) {
    return sameMap(a, b, [](const ThemeStyles& x, const ThemeStyles& y) {
        return sameMap(x, y, [](const StyleTable& p, const StyleTable& q) { return sameMap(p, q, sameValue); });
    });
}

}  // namespace

ThemeManager& ThemeManager::instance() {
    static const std::shared_ptr<ThemeManager> manager = std::make_shared<ThemeManager>();
    return *manager;
}

const ThemeStyles* ThemeManager::getComponentTheme(std::string_view name) const {
    const auto it = theme_.find(name);
    return it == theme_.end() ? nullptr : &it->second;
}

void ThemeManager::setTheme(const ThemeSet& value) {
    if (sameTheme(theme_, value)) return;
    theme_ = value;
    dispatchEvent(EVENT_THEME_CHANGED);
}

}  // namespace sv
