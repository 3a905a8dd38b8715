#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Record;

// A key of a record: an integer or a string. Integer keys sort before string keys,
// integers ascending, strings by their bytes; that is the order of iteration and of
// the written text, so equal records always give the same text.
class RecordKey {
  public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) RecordKey(T index) : key_(static_cast<std::int64_t>(index)) {}
    RecordKey(std::string name) : key_(std::move(name)) {}
    RecordKey(std::string_view name) : key_(std::string(name)) {}
    RecordKey(const char* name) : key_(std::string(name)) {}

    bool isInteger() const { return key_.index() == 0; }
    bool isString() const { return key_.index() == 1; }
    std::optional<std::int64_t> integer() const;
    const std::string* string() const { return std::get_if<std::string>(&key_); }

    friend bool operator==(const RecordKey&, const RecordKey&) = default;
    friend std::strong_ordering operator<=>(const RecordKey& a, const RecordKey& b);

  private:
    std::variant<std::int64_t, std::string> key_;
};

// A value of a record: a boolean, a number, a string or a nested record. A nested
// record is owned by its value and copied deeply with it.
class RecordValue {
  public:
    enum class Kind { Boolean, Number, String, Record };

    // Only a real bool is a boolean: a stray pointer must not turn into one.
    template <std::same_as<bool> B>
    RecordValue(B flag) : value_(flag) {}
    RecordValue(double number) : value_(number) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) RecordValue(T number) : value_(static_cast<double>(number)) {}
    RecordValue(std::string text) : value_(std::move(text)) {}
    RecordValue(std::string_view text) : value_(std::string(text)) {}
    RecordValue(const char* text) : value_(std::string(text)) {}
    RecordValue(Record record);

    RecordValue(const RecordValue& other);
    RecordValue(RecordValue&& other) noexcept;
    RecordValue& operator=(const RecordValue& other);
    RecordValue& operator=(RecordValue&& other) noexcept;
    ~RecordValue();

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isBool() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isRecord() const { return kind() == Kind::Record; }

    // Typed reads: empty (or null) when the value is of another kind.
    std::optional<bool> asBool() const;
    std::optional<double> asNumber() const;
    // A number that is integral and within the range of int64_t.
    std::optional<std::int64_t> asInteger() const;
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const Record* asRecord() const;
    Record* asRecord();

    // Numbers compare by value (0 equals -0).
    friend bool operator==(const RecordValue& a, const RecordValue& b);

  private:
    using Content = std::variant<bool, double, std::string, std::unique_ptr<Record>>;
    static Content copyOf(const Content& content);

    Content value_;
};

// A nested record as the saved files, cloud strings and atlas descriptions hold it.
// The list part is the run of integer keys 1..n.
class Record {
  public:
    using Entries = std::map<RecordKey, RecordValue>;
    using const_iterator = Entries::const_iterator;

    Record() = default;
    // A key given twice keeps the later value.
    Record(std::initializer_list<Entries::value_type> entries);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool contains(const RecordKey& key) const { return entries_.contains(key); }
    const RecordValue* find(const RecordKey& key) const;
    RecordValue* find(const RecordKey& key);

    // Typed reads: empty (or null) when the key is missing or holds another kind.
    std::optional<bool> getBool(const RecordKey& key) const;
    std::optional<double> getNumber(const RecordKey& key) const;
    std::optional<std::int64_t> getInteger(const RecordKey& key) const;
    const std::string* getString(const RecordKey& key) const;
    const Record* getRecord(const RecordKey& key) const;
    Record* getRecord(const RecordKey& key);

    // Sets or replaces the value of a key.
    void set(RecordKey key, RecordValue value);
    // Sets a nested record and returns the one now stored, for filling in place.
    Record& setRecord(RecordKey key, Record record = {});
    // Adds a key that is not there yet; false (and nothing changed) when it is.
    bool insert(RecordKey key, RecordValue value);
    bool erase(const RecordKey& key) { return entries_.erase(key) > 0; }

    // The list part: n such that the keys 1..n are all present and n + 1 is not.
    std::size_t listSize() const;
    // Sets key listSize() + 1.
    void append(RecordValue value);

    friend bool operator==(const Record& a, const Record& b) { return a.entries_ == b.entries_; }

  private:
    Entries entries_;
};

}  // namespace engine
