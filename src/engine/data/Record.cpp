/*
 * Holds an ordered tree of values: a Record maps keys to RecordValues, and a value may own a
 * further Record through a unique_ptr. Copies duplicate the whole subtree and moves hand over the
 * pointer. The typed getters of Record go through find and then the matching as-method of the
 * value, so a missing key and a wrong kind look the same to the caller.
 */
#include "engine/data/Record.h"

#include <cmath>

namespace engine {

std::optional<std::int64_t> RecordKey::integer() const {
    if (const auto* index = std::get_if<std::int64_t>(&key_)) return *index;
    return std::nullopt;
}

// The variant index decides first: 0 for integers, 1 for strings, so the key 10 sorts before the
// key "2". Record::listSize relies on this order.
std::strong_ordering operator<=>(const RecordKey& a, const RecordKey& b) {
    if (a.key_.index() != b.key_.index()) return a.key_.index() <=> b.key_.index();
    if (a.isInteger()) return std::get<0>(a.key_) <=> std::get<0>(b.key_);
    return std::get<1>(a.key_).compare(std::get<1>(b.key_)) <=> 0;
}

RecordValue::RecordValue(Record record) : value_(std::make_unique<Record>(std::move(record))) {}

RecordValue::RecordValue(const RecordValue& other) : value_(copyOf(other.value_)) {}

RecordValue::RecordValue(RecordValue&& other) noexcept = default;

// Both assignments take the new content out of other before the old content goes,
// because other may live inside this value's own nested record.
RecordValue& RecordValue::operator=(const RecordValue& other) {
    Content copy = copyOf(other.value_);
    value_ = std::move(copy);
    return *this;
}

RecordValue& RecordValue::operator=(RecordValue&& other) noexcept {
    Content taken = std::move(other.value_);
    value_ = std::move(taken);
    return *this;
}

// The variant cannot be copied itself because of its unique_ptr, so each kind is copied by hand. A
// nested value that was moved from holds a null pointer and must be assigned anew before it is
// copied or compared.
RecordValue::Content RecordValue::copyOf(const Content& content) {
    if (const auto* nested = std::get_if<std::unique_ptr<Record>>(&content)) {
        return std::make_unique<Record>(**nested);
    }
    if (const auto* text = std::get_if<std::string>(&content)) return *text;
    if (const auto* number = std::get_if<double>(&content)) return *number;
    return std::get<bool>(content);
}

// Defined here, where Record is complete; the header only declares it before this class, and
// unique_ptr needs the full type to delete it.
RecordValue::~RecordValue() = default;

std::optional<bool> RecordValue::asBool() const {
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
    return std::nullopt;
}

std::optional<double> RecordValue::asNumber() const {
    if (const auto* number = std::get_if<double>(&value_)) return *number;
    return std::nullopt;
}

std::optional<std::int64_t> RecordValue::asInteger() const {
    const auto* number = std::get_if<double>(&value_);
    // 2^63 is exact as a double; every integral double below it fits.
    constexpr double kLimit = 9223372036854775808.0;
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused too. It must come before the cast, which is undefined outside the range. 3.0
    // gives 3, while 3.5 gives nothing.
    if (!number || !(*number >= -kLimit && *number < kLimit) || std::trunc(*number) != *number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*number);
}

const Record* RecordValue::asRecord() const {
    const auto* nested = std::get_if<std::unique_ptr<Record>>(&value_);
    return nested ? nested->get() : nullptr;
}

Record* RecordValue::asRecord() {
    auto* nested = std::get_if<std::unique_ptr<Record>>(&value_);
    return nested ? nested->get() : nullptr;
}

// Nested records are compared by content; comparing the variants directly would compare the
// addresses of their pointers.
bool operator==(const RecordValue& a, const RecordValue& b) {
    if (a.kind() != b.kind()) return false;
    if (const auto* nested = a.asRecord()) return *nested == *b.asRecord();
    return a.value_ == b.value_;
}

Record::Record(std::initializer_list<Entries::value_type> entries) {
    for (const auto& [key, value] : entries) set(key, value);
}

// The pointer leads into the map's own node, so it survives changes to other keys but not the
// erasure of this one.
const RecordValue* Record::find(const RecordKey& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

RecordValue* Record::find(const RecordKey& key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<bool> Record::getBool(const RecordKey& key) const {
    const auto* value = find(key);
    return value ? value->asBool() : std::nullopt;
}

std::optional<double> Record::getNumber(const RecordKey& key) const {
    const auto* value = find(key);
    return value ? value->asNumber() : std::nullopt;
}

std::optional<std::int64_t> Record::getInteger(const RecordKey& key) const {
    const auto* value = find(key);
    return value ? value->asInteger() : std::nullopt;
}

const std::string* Record::getString(const RecordKey& key) const {
    const auto* value = find(key);
    return value ? value->asString() : nullptr;
}

const Record* Record::getRecord(const RecordKey& key) const {
    const auto* value = find(key);
    return value ? value->asRecord() : nullptr;
}

Record* Record::getRecord(const RecordKey& key) {
    auto* value = find(key);
    return value ? value->asRecord() : nullptr;
}

void Record::set(RecordKey key, RecordValue value) {
    entries_.insert_or_assign(std::move(key), std::move(value));
}

// The reference is to the record owned by the stored value; setting the same key again leaves it
// dangling.
Record& Record::setRecord(RecordKey key, Record record) {
    auto [it, added] = entries_.insert_or_assign(std::move(key), RecordValue(std::move(record)));
    return *it->second.asRecord();
}

bool Record::insert(RecordKey key, RecordValue value) {
    return entries_.try_emplace(std::move(key), std::move(value)).second;
}

// Starting at key 1 passes over zero and negative keys. Keys -1, 1, 2, 4 give 2: the walk stops at
// 4 because 3 was expected. A string key has no integer and stops it as well.
std::size_t Record::listSize() const {
    std::size_t n = 0;
    for (auto it = entries_.lower_bound(RecordKey(1)); it != entries_.end(); ++it) {
        if (it->first.integer() != static_cast<std::int64_t>(n + 1)) break;
        ++n;
    }
    return n;
}

// Fills the first gap: with keys 1, 2, 4 the value goes to 3, and the list size then becomes 4.
// Each call walks the list part again.
void Record::append(RecordValue value) { set(RecordKey(listSize() + 1), std::move(value)); }

}  // namespace engine
