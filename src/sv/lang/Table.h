#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "sv/lang/ToText.h"

// The framework's additions to the standard containers: arrays are std::vector, maps are any
// std::map-like container. A value "holds nothing" as a Lua field would: a null pointer, an
// empty optional or function.

namespace sv::table {

template <class M>
concept MapLike = requires(M& m, const typename M::key_type& k, const typename M::mapped_type& v) {
    m.find(k) != m.end();
    m.insert_or_assign(k, v);
};

namespace detail {

template <class V>
bool isNothing(const V& v) {
    if constexpr (std::is_pointer_v<V>) {
        return v == nullptr;
    } else if constexpr (requires { typename V::element_type; v.get(); } ||
                         requires { v.target_type(); }) {
        return !v;
    } else if constexpr (requires { v.has_value(); }) {
        return !v.has_value();
    } else {
        return false;
    }
}

template <class V>
bool isNothingOrFalse(const V& v) {
    if constexpr (std::same_as<V, bool>) {
        return !v;
    } else {
        return isNothing(v);
    }
}

template <class M>
bool holdsValue(const M& map, const typename M::key_type& key) {
    const auto it = map.find(key);
    return it != map.end() && !isNothing(it->second);
}

template <class T>
struct SharedMap : std::false_type {};
template <MapLike M>
struct SharedMap<std::shared_ptr<M>> : std::true_type {
    using Map = M;
};

void printDecorateFailure(const std::string& key);

}  // namespace detail

// The first 1-based index holding `value`; 0 when there is none.
template <class T, class U>
int indexOf(const std::vector<T>& array, const U& value) {
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (array[i] == value) return static_cast<int>(i) + 1;
    }
    return 0;
}

// A key whose value is `val`, the first in the map's order; none when there is none.
template <MapLike M, class V>
std::optional<typename M::key_type> keyOf(const M& src, const V& val) {
    for (const auto& [key, value] : src) {
        if (value == val) return key;
    }
    return std::nullopt;
}

// Appends `o` unless the array holds it; true when appended.
template <class T, class U>
bool insertElement(std::vector<T>& t, U&& o) {
    if (indexOf(t, o) != 0) return false;
    t.emplace_back(std::forward<U>(o));
    return true;
}

// Removes the first occurrence of `o`; its former index, 0 when it was absent.
template <class T, class U>
int removeElement(std::vector<T>& t, const U& o) {
    const int index = indexOf(t, o);
    if (index != 0) t.erase(t.begin() + (index - 1));
    return index;
}

// Every key and value of src into dest, shallow: shared values stay shared.
template <MapLike M>
M& copy(const M& src, M& dest) {
    for (const auto& [key, value] : src) dest.insert_or_assign(key, value);
    return dest;
}
template <MapLike M>
M copy(const M& src) {
    M dest;
    copy(src, dest);
    return dest;
}

// As copy, but a value that is itself a shared map is copied the same way into a new map
// (maps held by value are copied whole anyway). A map that holds itself is not supported.
template <MapLike M>
M& deepCopy(const M& src, M& dest);
template <MapLike M>
M deepCopy(const M& src) {
    M dest;
    deepCopy(src, dest);
    return dest;
}
template <MapLike M>
M& deepCopy(const M& src, M& dest) {
    for (const auto& [key, value] : src) {
        using V = std::remove_cvref_t<decltype(value)>;
        if constexpr (detail::SharedMap<V>::value) {
            using Inner = typename detail::SharedMap<V>::Map;
            dest.insert_or_assign(key, value ? std::make_shared<Inner>(deepCopy(*value)) : value);
        } else if constexpr (MapLike<V>) {
            dest.insert_or_assign(key, deepCopy(value));
        } else {
            dest.insert_or_assign(key, value);
        }
    }
    return dest;
}

// Every key of src into dest where dest holds nothing there (false counts as nothing).
template <MapLike M>
M& extend(const M& src, M& dest) {
    for (const auto& [key, value] : src) {
        const auto it = dest.find(key);
        if (it == dest.end() || detail::isNothingOrFalse(it->second)) dest.insert_or_assign(key, value);
    }
    return dest;
}

// Every key of src into dest; with onlyExistingKeys only where dest holds a value already.
template <MapLike M>
M& override(const M& src, M& dest, bool onlyExistingKeys = false) {
    for (const auto& [key, value] : src) {
        if (!onlyExistingKeys || detail::holdsValue(dest, key)) dest.insert_or_assign(key, value);
    }
    return dest;
}

// Adds `extension` under `name` where src holds nothing; where src holds another value, that
// value stays and the failure is printed. Values that cannot be compared count as different.
template <MapLike M>
void decorate(M& src, const typename M::key_type& name, const typename M::mapped_type& extension) {
    const auto it = src.find(name);
    if (it == src.end() || detail::isNothing(it->second)) {
        src.insert_or_assign(name, extension);
        return;
    }
    bool same = false;
    if constexpr (std::equality_comparable<typename M::mapped_type>) same = it->second == extension;
    if (!same) detail::printDecorateFailure(toText(name));
}
template <MapLike M>
void decorate(M& src, const M& extensions) {
    for (const auto& [key, value] : extensions) decorate(src, key, value);
}

}  // namespace sv::table
