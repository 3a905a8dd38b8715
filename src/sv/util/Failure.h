#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// The two ways a programming error stops the program. A raised error is logged first ("error: "
// and the message, then where it was raised) and thrown as RaisedError with the same message;
// a failed assertion is thrown as AssertionFailed without a log line. Neither is meant to be
// caught on the way: they end the operation that met the error.

namespace sv {

class RaisedError : public std::runtime_error {
public:
    explicit RaisedError(const std::string& message, std::string subject = {})
        : std::runtime_error(message), subject_(std::move(subject)) {}
    // What the error is about (the file that was not found) when the fixed message does not say.
    const std::string& subject() const { return subject_; }
    // The message followed by its subject, for the one line that reports why the program stopped.
    std::string describe() const { return subject_.empty() ? what() : std::string(what()) + " (" + subject_ + ")"; }

private:
    std::string subject_;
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

// Raises the fixed `message` as an error about `subject`, which the log and RaisedError carry.
[[noreturn]] void raiseErrorAbout(std::string_view message, std::string_view subject,
                                  const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                  const char* function = __builtin_FUNCTION());

inline void assertThat(bool condition, std::string_view message = kAssertionFailed) {
    if (!condition) throw AssertionFailed(std::string(message));
}

}  // namespace sv
