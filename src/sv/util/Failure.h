#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The two ways a programming error stops the program. A raised error is logged first ("error: "
// and the message, then where it was raised) and thrown as RaisedError with the same message;
// a failed assertion is thrown as AssertionFailed without a log line. Neither is meant to be
// caught on the way: they end the operation that met the error.

namespace sv {

class RaisedError : public std::runtime_error {
public:
    explicit RaisedError(const std::string& message) : std::runtime_error(message) {}
};

class AssertionFailed : public std::logic_error {
public:
    explicit AssertionFailed(const std::string& message) : std::logic_error(message) {}
};

inline constexpr std::string_view kAssertionFailed = "assertion failed!";


// The default arguments name the caller. They are compiler builtins rather than
// std::source_location, which clang 14 cannot provide over this standard library.
[[noreturn]] void raiseError(std::string_view message, const char* file = __builtin_FILE(),
                             int line = __builtin_LINE(), const char* function = __builtin_FUNCTION());

inline void assertThat(bool condition, std::string_view message = kAssertionFailed) {
    if (!condition) throw AssertionFailed(std::string(message));
}

}  // namespace sv
