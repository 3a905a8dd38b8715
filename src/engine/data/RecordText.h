#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/data/Record.h"

// The record text: how saved files, cloud strings and atlas descriptions hold a record.
// It is read as data; nothing in it is ever run.
//
//   text    := ['return'] record                       (white space around every token)
//   record  := '{' [field {sep field} [sep]] '}'
//   sep     := ',' | ';'
//   field   := name '=' value                          string key
//            | '[' (string | integer) ']' '=' value    string or integer key
//            | value                                   the next list key: 1, 2, 3, ...
//   value   := record | string | number | 'true' | 'false'
//   name    := [A-Za-z_][A-Za-z0-9_]*, not a reserved word of the Lua language
//   number  := ['-'] (digits ['.' [digits]] | '.' digits) [('e'|'E') ['+'|'-'] digits]
//   string  := '"' {byte | escape} '"'; no raw line break inside
//   escape  := \" \\ \' \n \r \t \a \b \f \v | \xHH | \d, \dd, \ddd (a byte, 0-255)
//
// Refused: anything else (names as values, nil, calls, operators, comments, long or
// single-quoted strings, hex numbers), a key given twice in one record (a list entry
// counts as its key, so { [1] = "a", "b" } is refused too), a bracket key that is not an
// integer in the range of int64_t (an integral [2.0] or [1e3] counts as that integer),
// numbers that overflow or underflow a double, nesting deeper than kMaxRecordDepth and
// text longer than kMaxRecordTextSize.
namespace engine {

// The top record is at depth 1; saved games and atlas descriptions need 4.
inline constexpr int kMaxRecordDepth = 32;
// A saved game is some 10 KB and an atlas description some 60 KB. The cap also bounds
// what a hostile text can cost, since "{}," makes a record node from three bytes.
inline constexpr std::size_t kMaxRecordTextSize = std::size_t{1} << 20;

struct RecordTextError {
    // For a parse error it begins with "line L, column C: ".
    std::string message;
    // 1-based place of a parse error (column in bytes); 0 for errors of writing.
    std::size_t line = 0;
    std::size_t column = 0;
};

template <typename T>
class RecordTextResult {
  public:
    RecordTextResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    RecordTextResult(RecordTextError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    // Only when not ok().
    const RecordTextError& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, RecordTextError> state_;
};

// Parses a record text. Never throws for bad text: every fault is an error.
RecordTextResult<Record> parseRecordText(std::string_view text);

// Writes "return {", one entry a line, indented, in key order; integer keys as [n],
// numbers in their shortest form that reads back to the same bits, strings escaped.
// Refuses NaN and infinities, nesting deeper than kMaxRecordDepth and text that would
// be longer than kMaxRecordTextSize, so whatever it writes parses back to an equal record.
RecordTextResult<std::string> writeRecordText(const Record& record);

// A string as the record text writes it: double-quoted, with every control byte escaped, so it
// can stand in a log line without breaking it.
std::string quoteRecordString(std::string_view text);

}  // namespace engine
