#include "sv/manager/ThemeManager.h"

#include <memory>

#include "engine/data/RecordText.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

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

// A style value: a number, flag or text, or a list (a record of the keys 1 to n) of them.
std::optional<Value> styleValue(const engine::RecordValue& v) {
    if (const auto n = v.asNumber()) return Value(*n);
    if (const auto b = v.asBool()) return Value(*b);
    if (const auto* t = v.asString()) return Value(*t);
    const engine::Record* r = v.asRecord();
    if (!r) return std::nullopt;
    List list;
    std::int64_t next = 1;
    for (const auto& [key, item] : *r) {
        if (key.integer() != next++ || item.isRecord()) return std::nullopt;
        list.items.push_back(*styleValue(item));
    }
    return Value(std::move(list));
}

// Each level a record of string keys, down to the style values.
template <class Map, class Read>
std::optional<Map> namedRecords(const engine::Record& record, Read read) {
    Map map;
    for (const auto& [key, value] : record) {
        const auto* name = key.string();
        const auto* inner = value.asRecord();
        if (!name || !inner) return std::nullopt;
        auto entry = read(*inner);
        if (!entry) return std::nullopt;
        map.emplace(*name, std::move(*entry));
    }
    return map;
}

std::optional<StyleTable> styleTable(const engine::Record& record) {
    StyleTable styles;
    for (const auto& [key, value] : record) {
        const auto* name = key.string();
        auto style = styleValue(value);
        if (!name || !style) return std::nullopt;
        styles.emplace(*name, std::move(*style));
    }
    return styles;
}

}  // namespace

std::optional<ThemeSet> ThemeManager::readTheme(std::string_view text) {
    const auto parsed = engine::parseRecordText(text);
    if (!parsed) return std::nullopt;
    return namedRecords<ThemeSet>(parsed.value(), [](const engine::Record& states) {
        return namedRecords<ThemeStyles>(states, styleTable);
    });
}

bool ThemeManager::setTheme(std::string_view path) {
    auto theme = readTheme(ResourceManager::readFile(path));
    if (!theme) {
        Logger::warn("ThemeManager", "setTheme()", "not a theme set:", std::string(path));
        return false;
    }
    setTheme(*theme);
    return true;
}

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
