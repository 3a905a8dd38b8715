#pragma once

#include <algorithm>
#include <vector>

// List operations; positions count from 1, 0 meaning absent.
namespace sv::array {

template <class T>
int indexOf(const std::vector<T>& array, const T& value) {
    const auto it = std::find(array.begin(), array.end(), value);
    return it == array.end() ? 0 : static_cast<int>(it - array.begin()) + 1;
}

template <class T, class... More>
std::vector<T> concat(const std::vector<T>& first, const More&... more) {
    std::vector<T> all = first;
    (all.insert(all.end(), more.begin(), more.end()), ...);
    return all;
}

template <class T>
std::vector<T> reverse(const std::vector<T>& t) {
    return std::vector<T>(t.rbegin(), t.rend());
}

// False when t holds o already; otherwise appends it.
template <class T>
bool insertElement(std::vector<T>& t, const T& o) {
    if (indexOf(t, o) != 0) return false;
    t.push_back(o);
    return true;
}

// Removes the first occurrence; its former position, or 0.
template <class T>
int removeElement(std::vector<T>& t, const T& o) {
    const int at = indexOf(t, o);
    if (at != 0) t.erase(t.begin() + (at - 1));
    return at;
}

}  // namespace sv::array
