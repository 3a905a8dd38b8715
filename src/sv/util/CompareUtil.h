/*
 * Wraps the six comparison operators as templates and lets a caller choose one at run time, either
 * by its two-letter name or by passing a function.
 */
#pragma once

#include <functional>
#include <string_view>
#include <variant>

// Comparisons chosen by name.
namespace sv::CompareUtil {

inline constexpr std::string_view EQ = "EQ", NE = "NE", LT = "LT", LE = "LE", GT = "GT", GE = "GE";

template <class A, class B>
bool compareEQ(const A& a, const B& b) {
    return a == b;
}
template <class A, class B>
bool compareNE(const A& a, const B& b) {
    return a != b;
}
template <class A, class B>
bool compareLT(const A& a, const B& b) {
    return a < b;
}
template <class A, class B>
bool compareLE(const A& a, const B& b) {
    return a <= b;
}
template <class A, class B>
bool compareGT(const A& a, const B& b) {
    // Written with the operands swapped, so ordering needs only < and <= from the types: 3 > 2 is
    // asked as 2 < 3.
    return b < a;
}
template <class A, class B>
bool compareGE(const A& a, const B& b) {
    return b <= a;
}

// comp names one of the six (EQ by default); an unknown name holds for nothing.
template <class T>
bool compare(const T& a, const T& b, std::string_view comp = EQ) {
    // Names are matched exactly, case included, so "eq" falls through to false.
    if (comp == EQ) return compareEQ(a, b);
    if (comp == NE) return compareNE(a, b);
    if (comp == LT) return compareLT(a, b);
    if (comp == LE) return compareLE(a, b);
    if (comp == GT) return compareGT(a, b);
    if (comp == GE) return compareGE(a, b);
    return false;
}
template <class T>
bool compare(const T& a, const T& b, const std::function<bool(const T&, const T&)>& comp) {
    // An empty function here throws std::bad_function_call.
    return comp(a, b);
}

}  // namespace sv::CompareUtil
