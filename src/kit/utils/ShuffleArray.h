#pragma once

#include <concepts>
#include <utility>
#include <vector>

namespace kit {

// A source of uniform whole numbers: the rules and the presentation each inject their own,
// so that a test can script the draws of one without touching the other.
template <class R>
concept RangeRandom = requires(R& random, int lo, int hi) {
    { random.uniformInt(lo, hi) } -> std::convertible_to<int>;
};

// Shuffles `t` in place (Fisher-Yates from the back): for i from the length down to 2 the
// elements at positions i and j swap, j drawn uniformly from 1..i. Returns `t`.
template <class T, RangeRandom R>
std::vector<T>& shuffleArray(std::vector<T>& t, R& random) {
    for (int i = static_cast<int>(t.size()); i >= 2; --i) {
        const int j = random.uniformInt(1, i);
        if (j != i) std::swap(t[static_cast<std::size_t>(i - 1)], t[static_cast<std::size_t>(j - 1)]);
    }
    return t;
}

}  // namespace kit
