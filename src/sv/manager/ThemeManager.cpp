/*
 * Turns record text into a theme set and keeps the current one for components to look up. The text
 * is parsed, then checked level by level, and one bad entry rejects the whole set before the
 * current one is touched. Both ways of setting a theme end in the same comparison, so listeners
 * hear only of a real change.
 */
#include "sv/manager/ThemeManager.h"

#include <memory>

#include "engine/data/RecordText.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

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
        // Keys must come as 1, 2, 3 in that order: 1, 2, 4 fails at 4, when 3 is due. Refusing a
        // nested record keeps lists flat.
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
    // The answer is true even when the set equals the current one and nothing is dispatched.
    setTheme(*theme);
    return true;
}

ThemeManager& ThemeManager::instance() {
    static const std::shared_ptr<ThemeManager> manager = std::make_shared<ThemeManager>();
    return *manager;
}

// The pointer reaches into theme_, so it must not be kept across a setTheme that replaces the set.
const ThemeStyles* ThemeManager::getComponentTheme(std::string_view name) const {
    const auto it = theme_.find(name);
    return it == theme_.end() ? nullptr : &it->second;
}

void ThemeManager::setTheme(const ThemeSet& value) {
    if (Theme::sameThemeSet(theme_, value)) return;
    // Stored before the dispatch, so a listener that asks for a theme gets the new one.
    theme_ = value;
    dispatchEvent(EVENT_THEME_CHANGED);
}

}  // namespace sv
