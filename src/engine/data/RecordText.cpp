/*
 * Turns a Record into text of the form "return { key = value, ... }" and reads such text back.
 * Parser is a recursive descent over one cursor: parseRecord and parseValue call each other for
 * nested records, and the first fault stops the whole parse with its line and column. Writer walks
 * the record the same way and appends to one string. Both hold to the same depth and size limits,
 * and quote emits only escapes that parseString understands, so the two halves must change
 * together.
 */
#include "engine/data/RecordText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// Words that cannot stand bare as a field name: the parser refuses them before '=', and isName
// makes the writer put them in brackets and quotes.
constexpr std::array<std::string_view, 22> kReservedWords = {
    "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
    "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};

bool isReservedWord(std::string_view word) {
    // Every reserved word has 2 to 8 letters; most field names are longer.
    if (word.size() < 2 || word.size() > 8) return false;
    return std::find(kReservedWords.begin(), kReservedWords.end(), word) != kReservedWords.end();
}

// Plain ASCII ranges, so the answer depends on no locale and bytes above 0x7f are not letters.
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Decides whether the writer may leave a string key bare. A key such as width is written as it is,
// while end and 2x fail here and become ["end"] and ["2x"].
bool isName(std::string_view text) {
    return !text.empty() && isNameStart(text.front()) && std::all_of(text.begin(), text.end(), isNameChar) &&
           !isReservedWord(text);
}

// How a byte is named in an error: itself when printable, else its code.
std::string describeByte(char c) {
    // Made unsigned first, because a negative char would give a negative index into kHex. Byte
    // 0xc3 indexes 12 and 3 and reads "byte 0xc3"; a space lies below 0x21 and is shown as a code
    // too.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f) return std::string("'") + c + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

// The inverse of parseString. Bytes from 0x80 up are copied unchanged, so UTF-8 text stays
// readable.
std::string quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    // Three digits, so that a digit after it is not read as part of the escape.
                    out += '\\';
                    // The digits are decimal, not octal: byte 27 gives 0, 2 and 7, written \027,
                    // which parseString reads back as 27.
                    out += static_cast<char>('0' + byte / 100);
                    out += static_cast<char>('0' + byte / 10 % 10);
                    out += static_cast<char>('0' + byte % 10);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// The key as error messages show it: [3] for an integer, "name" with its quotes for a string.
std::string describeKey(const RecordKey& key) {
    if (auto index = key.integer()) {
        std::string text(1, '[');
        text += std::to_string(*index);
        text += ']';
        return text;
    }
    return quote(*key.string());
}

// Holds only a view, so the caller's text must outlive the parse. A method that returns false or
// nullopt has already called fail, and its caller must return at once without reading further.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    RecordTextResult<Record> run() {
        // Checked before any parsing, so the work and memory of a parse are bounded by the limit.
        if (text_.size() > kMaxRecordTextSize) {
            fail(0, "text longer than " + std::to_string(kMaxRecordTextSize) + " bytes");
            return takeError();
        }
        skipSpace();
        // The leading "return" is optional. scanName takes the whole word, so "returned" does not
        // match; the cursor then goes back and the missing '{' is reported at the start of that
        // word.
        std::size_t start = pos_;
        if (scanName() == "return") {
            skipSpace();
        } else {
            pos_ = start;
        }
        Record record;
        if (peekAt(0) == '-' && peekAt(1) == '-') {
            fail(pos_, "comments are not allowed");
            return takeError();
        }
        if (atEnd() || peek() != '{') {
            fail(pos_, "expected '{' to begin the record");
            return takeError();
        }
        if (!parseRecord(record, 1)) return takeError();
        skipSpace();
        // Only blanks may follow the closing brace; a second record or a stray semicolon is an
        // error.
        if (!atEnd()) {
            fail(pos_, "unexpected " + describeByte(peek()) + " after the record");
            return takeError();
        }
        return record;
    }

  private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // Needs !atEnd(); peekAt is the form that may look past the end.
    char peek() const { return text_[pos_]; }
    // Gives NUL beyond the text, so a lookahead such as the one for "--" or "==" needs no bounds
    // check of its own.
    char peekAt(std::size_t offset) const {
        return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0';
    }

    void skipSpace() {
        while (!atEnd() && isSpace(peek())) ++pos_;
    }

    // Returns an empty view and leaves the cursor alone when no name starts here. Reserved words
    // are returned like other names; the callers sort them out.
    std::string_view scanName() {
        std::size_t start = pos_;
        if (!atEnd() && isNameStart(peek())) {
            while (!atEnd() && isNameChar(peek())) ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    // Returns false so that a caller can write "return fail(...)". Line and column count from 1,
    // and columns count bytes. For the text "{\nx" and at = 2, one break precedes it, so the line
    // is 2; the break is at 1, so the column is 2 - 2 + 1 = 1.
    bool fail(std::size_t at, std::string what) {
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + at, '\n'));
        // rfind from npos would search the whole text, so a fault at the first byte has no break before it.
        const std::size_t lineBreak = at == 0 ? std::string_view::npos : text_.rfind('\n', at - 1);
        std::size_t column = at - (lineBreak == std::string_view::npos ? 0 : lineBreak + 1) + 1;
        error_ = RecordTextError{
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::move(what),
            line, column};
        return false;
    }

    // Only to be called after fail, since it reads error_ without testing it.
    RecordTextResult<Record> takeError() { return std::move(*error_); }

    // At '{'.
    bool parseRecord(Record& record, int depth) {
        // Bounds the recursion through parseValue, so deeply nested input ends in an error and not
        // in an exhausted stack.
        if (depth > kMaxRecordDepth) {
            return fail(pos_, "records nested deeper than " + std::to_string(kMaxRecordDepth));
        }
        ++pos_;
        // Counts only the values written without a key; explicit keys do not move it. In {10, [2]
        // = 5, 20} the 10 gets key 1 and the 20 gets key 2, which is then refused as a duplicate.
        std::int64_t nextListKey = 1;
        for (;;) {
            skipSpace();
            if (atEnd()) return fail(pos_, "unexpected end of text, expected '}'");
            // Tested at the start of each round, which admits both an empty record and a separator
            // before the closing brace.
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            std::size_t fieldStart = pos_;
            std::optional<RecordKey> key;
            if (peek() == '[') {
                key = parseBracketKey();
                if (!key) return false;
            } else if (isNameStart(peek())) {
                // A name may begin "name = value" or be a value itself, such as true. Only a
                // single '=' after it makes it a key; otherwise the cursor goes back to fieldStart
                // and parseValue reads the word again.
                std::string_view name = scanName();
                skipSpace();
                if (!atEnd() && peek() == '=' && peekAt(1) != '=') {
                    if (isReservedWord(name)) {
                        return fail(fieldStart, "reserved word '" + std::string(name) + "' as a field name");
                    }
                    ++pos_;
                    key = RecordKey(name);
                } else {
                    pos_ = fieldStart;
                }
            }
            if (!key) key = RecordKey(nextListKey++);
            skipSpace();
            // A placeholder, as RecordValue has no default constructor; parseValue replaces it on
            // success.
            RecordValue value(false);
            if (!parseValue(value, depth)) return false;
            // insert refuses a key that is present, so a repeated key is an error here and not a
            // silent overwrite. Because [1.0] becomes the integer 1, it also clashes with [1].
            if (!record.insert(*key, std::move(value))) {
                return fail(fieldStart, "duplicate key " + describeKey(*key));
            }
            skipSpace();
            if (atEnd()) return fail(pos_, "unexpected end of text, expected '}'");
            if (peek() == ',' || peek() == ';') {
                ++pos_;
            } else if (peek() == '-' && peekAt(1) == '-') {
                // Caught apart from the general case so that the message names the real reason.
                return fail(pos_, "comments are not allowed");
            } else if (peek() != '}') {
                // A closing brace is let through without being consumed; the next round of the
                // loop takes it.
                return fail(pos_, "expected ',' or '}' after a value, found " + describeByte(peek()));
            }
        }
    }

    // At '['; leaves the position after the '='.
    std::optional<RecordKey> parseBracketKey() {
        ++pos_;
        skipSpace();
        std::optional<RecordKey> key;
        if (!atEnd() && peek() == '"') {
            std::string name;
            if (!parseString(name)) return std::nullopt;
            key = RecordKey(std::move(name));
        } else if (!atEnd() && startsNumber()) {
            // Kept apart from parseNumber so that large integer keys do not pass through a double.
            auto index = parseIntegerKey();
            if (!index) return std::nullopt;
            key = RecordKey(*index);
        } else {
            fail(pos_, "a key in brackets must be a string or an integer");
            return std::nullopt;
        }
        skipSpace();
        if (atEnd() || peek() != ']') {
            fail(pos_, "expected ']' after the key");
            return std::nullopt;
        }
        ++pos_;
        skipSpace();
        // "==" is refused here as well, so that the second '=' is not taken for the start of a
        // value.
        if (atEnd() || peek() != '=' || peekAt(1) == '=') {
            fail(pos_, "expected '=' after the key");
            return std::nullopt;
        }
        ++pos_;
        return key;
    }

    // Needs !atEnd(). It looks at one character only, so a lone '-' or '.' passes and is rejected
    // by scanNumber.
    bool startsNumber() const {
        char c = peek();
        return isDigit(c) || c == '-' || c == '.';
    }

    // depth is that of the enclosing record, hence the + 1 for a nested one. value is assigned
    // only on success.
    bool parseValue(RecordValue& value, int depth) {
        if (atEnd()) return fail(pos_, "unexpected end of text, expected a value");
        char c = peek();
        if (c == '{') {
            Record nested;
            if (!parseRecord(nested, depth + 1)) return false;
            value = RecordValue(std::move(nested));
            return true;
        }
        if (c == '"') {
            std::string text;
            if (!parseString(text)) return false;
            value = RecordValue(std::move(text));
            return true;
        }
        // Must come before startsNumber, which would take the first '-' for a sign and report a
        // malformed number.
        if (c == '-' && peekAt(1) == '-') return fail(pos_, "comments are not allowed");
        if (startsNumber()) {
            auto number = parseNumber();
            if (!number) return false;
            value = RecordValue(*number);
            return true;
        }
        if (isNameStart(c)) {
            std::size_t start = pos_;
            std::string_view word = scanName();
            if (word == "true" || word == "false") {
                value = RecordValue(word == "true");
                return true;
            }
            if (word == "nil") return fail(start, "nil is not a value");
            return fail(start, "'" + std::string(word) + "' is not a value");
        }
        if (c == '\'') return fail(pos_, "strings are written in double quotes");
        return fail(pos_, "unexpected " + describeByte(c) + ", expected a value");
    }

    // The extent of a number token from the current position; empty when malformed.
    struct NumberToken {
        std::string_view text;
        bool integral = true;  // no fraction and no exponent
    };

    // Accepts an optional '-', digits with an optional point, and an optional exponent. The digits
    // on both sides of the point are counted together, so "5." and ".5" pass while "." fails.
    std::optional<NumberToken> scanNumber() {
        std::size_t start = pos_;
        NumberToken token;
        if (peekAt(0) == '-') ++pos_;
        std::size_t digits = 0;
        while (!atEnd() && isDigit(peek())) ++pos_, ++digits;
        if (!atEnd() && peek() == '.') {
            token.integral = false;
            ++pos_;
            while (!atEnd() && isDigit(peek())) ++pos_, ++digits;
        }
        bool ok = digits > 0;
        if (ok && !atEnd() && (peek() == 'e' || peek() == 'E')) {
            token.integral = false;
            ++pos_;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++pos_;
            std::size_t exponentDigits = 0;
            while (!atEnd() && isDigit(peek())) ++pos_, ++exponentDigits;
            ok = exponentDigits > 0;
        }
        // A number must not run into a name or a second point, which refuses "12ab", "0x10" and
        // "1.2.3" as a whole rather than reading a valid prefix.
        if (ok && !atEnd() && (isNameChar(peek()) || peek() == '.')) ok = false;
        if (!ok) {
            // Moves over the rest of the bad token so that the message can show it, cut to 40
            // bytes.
            while (!atEnd() && (isNameChar(peek()) || peek() == '.' || peek() == '-' || peek() == '+'))
                ++pos_;
            fail(start, "malformed number '" +
                            std::string(text_.substr(start, std::min<std::size_t>(pos_ - start, 40))) + "'");
            return std::nullopt;
        }
        token.text = text_.substr(start, pos_ - start);
        return token;
    }

    std::optional<double> parseNumber() {
        std::size_t start = pos_;
        auto token = scanNumber();
        if (!token) return std::nullopt;
        double number = 0;
        // from_chars ignores the locale, so the point is the decimal sign everywhere. A value such
        // as 1e999 does not fit a double and comes back as an error.
        auto [end, ec] = std::from_chars(token->text.data(), token->text.data() + token->text.size(), number);
        if (ec != std::errc() || end != token->text.data() + token->text.size()) {
            fail(start, "number out of range");
            return std::nullopt;
        }
        return number;
    }

    std::optional<std::int64_t> parseIntegerKey() {
        std::size_t start = pos_;
        auto token = scanNumber();
        if (!token) return std::nullopt;
        const char* first = token->text.data();
        const char* last = first + token->text.size();
        // Read directly as int64_t, because a double cannot hold every integer above 2^53:
        // 9007199254740993 would become 9007199254740992 and name another key.
        if (token->integral) {
            std::int64_t index = 0;
            auto [end, ec] = std::from_chars(first, last, index);
            if (ec != std::errc() || end != last) {
                fail(start, "integer key out of range");
                return std::nullopt;
            }
            return index;
        }
        // A fraction or exponent is allowed when the result is whole: [2.0] is key 2 and [1e3] is
        // key 1000, while [1.5] is refused.
        double number = 0;
        auto [end, ec] = std::from_chars(first, last, number);
        RecordValue asValue(number);
        auto index = asValue.asInteger();
        // ec has to be tested too: from_chars leaves number at 0 when the value is out of range,
        // and asInteger would accept that 0 as a key.
        if (ec != std::errc() || end != last || !index) {
            fail(start, "a key in brackets must be a string or an integer");
            return std::nullopt;
        }
        return index;
    }

    // At '"'.
    bool parseString(std::string& out) {
        // Kept for the error, so that an unterminated string is reported where it opens and not
        // where the text or line ends.
        std::size_t open = pos_;
        ++pos_;
        for (;;) {
            if (atEnd()) return fail(open, "unterminated string");
            char c = peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            // A raw line break ends the string with an error, so one missing quote cannot swallow
            // the lines after it. Breaks inside strings are written \n or \r.
            if (c == '\n' || c == '\r') return fail(open, "unterminated string");
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            // The position of the backslash, where a bad escape is reported.
            std::size_t escape = pos_;
            ++pos_;
            if (atEnd()) return fail(open, "unterminated string");
            char e = peek();
            ++pos_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '\'':
                    out += '\'';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'a':
                    out += '\a';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'v':
                    out += '\v';
                    break;
                case 'x': {
                    // Takes exactly two digits: \x41 gives 4 * 16 + 1 = 65, the letter A, and a
                    // third hex digit is ordinary text.
                    int byte = 0;
                    for (int i = 0; i < 2; ++i) {
                        int digit = atEnd() ? -1 : hexDigit(peek());
                        if (digit < 0) return fail(escape, "invalid escape: \\x needs two hex digits");
                        byte = byte * 16 + digit;
                        ++pos_;
                    }
                    out += static_cast<char>(byte);
                    break;
                }
                default: {
                    if (!isDigit(e)) return fail(escape, "invalid escape \\" + std::string(1, e));
                    // Takes up to three decimal digits, the first already read: \0651 gives byte
                    // 65 and then the character 1. Three digits can reach 999, hence the test
                    // against 255.
                    int byte = e - '0';
                    for (int i = 0; i < 2 && !atEnd() && isDigit(peek()); ++i, ++pos_)
                        byte = byte * 10 + (peek() - '0');
                    if (byte > 255)
                        return fail(escape, "invalid escape: \\" + std::to_string(byte) + " is above 255");
                    out += static_cast<char>(byte);
                }
            }
        }
    }

    static int hexDigit(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // Empty until fail sets it; takeError moves its content out.
    std::optional<RecordTextError> error_;
};

// Serves one text: begin, then write at depth 1, then end if that succeeded, then finish, which
// moves the result out.
class Writer {
  public:
    // depth is 1 for the outermost record and sets the indent: at depth 2 the fields get 8 spaces
    // and the closing brace 4, level with the line that opened it. On false the text in out_ is
    // incomplete and must not be used.
    bool write(const Record& record, int depth) {
        if (depth > kMaxRecordDepth) {
            return fail("records nested deeper than " + std::to_string(kMaxRecordDepth));
        }
        if (record.empty()) {
            out_ += "{}";
            return true;
        }
        out_ += "{\n";
        for (const auto& [key, value] : record) {
            out_.append(static_cast<std::size_t>(depth) * 4, ' ');
            // Integer keys are written out even in the list part, so the text does not rely on
            // position and gaps or negative keys survive.
            if (auto index = key.integer()) {
                out_ += '[';
                appendNumber(*index);
                out_ += ']';
            } else if (isName(*key.string())) {
                out_ += *key.string();
            } else {
                out_ += '[';
                out_ += quote(*key.string());
                out_ += ']';
            }
            out_ += " = ";
            if (!writeValue(key, value, depth)) return false;
            out_ += ",\n";
            // Checked as it grows, so an oversized record is refused before it fills memory.
            if (out_.size() > kMaxRecordTextSize) return fail(tooLong());
        }
        out_.append(static_cast<std::size_t>(depth - 1) * 4, ' ');
        out_ += '}';
        return true;
    }

    // The size is tested again because closing braces and the final newline are added after the
    // last test in write. Line and column are 0, as a fault in writing has no place in a text.
    RecordTextResult<std::string> finish() {
        if (error_) return std::move(*error_);
        if (out_.size() > kMaxRecordTextSize) return RecordTextError{tooLong(), 0, 0};
        return std::move(out_);
    }

    void begin() { out_ = "return "; }
    void end() { out_ += '\n'; }

  private:
    bool writeValue(const RecordKey& key, const RecordValue& value, int depth) {
        switch (value.kind()) {
            case RecordValue::Kind::Boolean:
                out_ += *value.asBool() ? "true" : "false";
                return true;
            case RecordValue::Kind::Number: {
                double number = *value.asNumber();
                // to_chars would write such a value as a word like "inf" or "nan", which
                // parseValue rejects, so the text could not be read back.
                if (!std::isfinite(number)) {
                    return fail("cannot write the number at key " + describeKey(key) + ": NaN or infinite");
                }
                appendNumber(number);
                return true;
            }
            case RecordValue::Kind::String:
                out_ += quote(*value.asString());
                return true;
            case RecordValue::Kind::Record:
                return write(*value.asRecord(), depth + 1);
        }
        return fail("unknown value kind");
    }

    template <typename N>
    void appendNumber(N number) {
        // For a double, to_chars gives the shortest text that reads back as the same value, so 3.0
        // is written as 3 and 0.1 as 0.1. The longest such text has 24 characters and an int64_t
        // needs at most 20, so 32 are enough.
        std::array<char, 32> buffer{};
        auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
        out_.append(buffer.data(), result.ptr);
    }

    static std::string tooLong() {
        return "text longer than " + std::to_string(kMaxRecordTextSize) + " bytes";
    }

    bool fail(std::string message) {
        error_ = RecordTextError{std::move(message), 0, 0};
        return false;
    }

    std::string out_;
    std::optional<RecordTextError> error_;
};

}  // namespace

RecordTextResult<Record> parseRecordText(std::string_view text) { return Parser(text).run(); }

RecordTextResult<std::string> writeRecordText(const Record& record) {
    Writer writer;
    writer.begin();
    // After a failure the newline is skipped, and finish returns the error in place of the partial
    // text.
    if (writer.write(record, 1)) writer.end();
    return writer.finish();
}

// Gives callers outside this namespace the same escaping the writer uses, surrounding quotes
// included.
std::string quoteRecordString(std::string_view text) { return quote(text); }

}  // namespace engine
