#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "sv/lang/Class.h"

// Parameter tables and the setters they call.
//
// A parameter table is a list of named values; each name k calls the object's setter "set" + K
// (k with its first letter upper-cased). A value that is a plain List is spread over the
// setter's arguments, so a setter that takes one list gets it wrapped in a second List; an
// instance of a framework class is always passed whole.

namespace sv {

class Value;

// A plain list of values, as a parameter's value or a setter's argument.
struct List {
    std::vector<Value> items;

    List() = default;
    List(std::initializer_list<Value> values);
    // Defined once Value is complete: a vector of an incomplete type cannot be moved from yet.
    explicit List(std::vector<Value> values);
};

// One value of a parameter table or one argument of a setter: nothing, a flag, a number, a
// text, an instance of a framework class, a plain list, or any other value (a texture, a
// function) kept as it is.
class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) {}  // NOLINT: implicit by design, as every constructor here
    Value(bool flag) : v_(flag) {}
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) Value(N number)
        : v_(static_cast<double>(number)) {}
    Value(const char* text) : v_(std::string(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(std::string text) : v_(std::move(text)) {}
    template <class T>
    requires std::is_base_of_v<Object, T> Value(std::shared_ptr<T> object)
        : v_(std::shared_ptr<Object>(std::move(object))) {}
    Value(List list) : v_(std::move(list)) {}
    // Other shared values (a texture) travel as they are.
    template <class T>
    requires(!std::is_base_of_v<Object, T>) Value(std::shared_ptr<T> value)
        : v_(std::any(std::move(value))) {}
    // Any other value (a function) travels as it is.
    template <class T>
    static Value of(T value) {
        Value v;
        v.v_ = std::any(std::move(value));
        return v;
    }

    bool isNothing() const { return std::holds_alternative<std::monostate>(v_); }
    bool isList() const { return std::holds_alternative<List>(v_); }
    const List* list() const { return std::get_if<List>(&v_); }
    std::optional<double> number() const;
    std::optional<bool> flag() const;
    const std::string* text() const { return std::get_if<std::string>(&v_); }
    // The instance, cast to the class asked for; null when it is none or of another class.
    template <class T = Object>
    std::shared_ptr<T> object() const {
        const auto* o = std::get_if<std::shared_ptr<Object>>(&v_);
        return o ? std::dynamic_pointer_cast<T>(*o) : nullptr;
    }
    // The instances of the class asked for in a plain list, in order; empty for any other value.
    template <class T = Object>
    std::vector<std::shared_ptr<T>> objects() const;
    // A value kept as it is: null when it is of another type.
    template <class T>
    const T* as() const {
        const auto* a = std::get_if<std::any>(&v_);
        return a ? std::any_cast<T>(a) : nullptr;
    }

  private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Object>, List, std::any> v_;
};

inline List::List(std::vector<Value> values) : items(std::move(values)) {}
inline List::List(std::initializer_list<Value> values) : items(values) {}

template <class T>
std::vector<std::shared_ptr<T>> Value::objects() const {
    std::vector<std::shared_ptr<T>> result;
    if (const auto* l = list()) {
        for (const Value& item : l->items) {
            if (auto o = item.object<T>()) result.push_back(std::move(o));
        }
    }
    return result;
}

// The arguments a setter is called with.
class Arguments {
  public:
    Arguments() = default;
    explicit Arguments(std::vector<Value> values) : values_(std::move(values)) {}

    std::size_t size() const { return values_.size(); }
    // Nothing for an argument past the end.
    const Value& operator[](std::size_t i) const;
    std::optional<double> number(std::size_t i) const { return (*this)[i].number(); }
    double number(std::size_t i, double missing) const { return number(i).value_or(missing); }

  private:
    std::vector<Value> values_;
};

// A parameter table, in the order it was written.
class Params {
  public:
    using Entry = std::pair<std::string, Value>;

    Params() = default;
    Params(std::initializer_list<Entry> entries) : entries_(entries) {}

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The value of a key; null when the table lacks it.
    const Value* find(std::string_view key) const;
    // Sets a key, replacing its value when it is there.
    void set(std::string key, Value value);
    // Takes a key out of the table; its value, or nothing when it was absent.
    std::optional<Value> take(std::string_view key);

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
};

// The setters and getters of a class, by their full names ("setTexture", "getName"). A class's
// table starts as a copy of its base's and adds or replaces its own.
class PropertyTable {
  public:
    using Setter = std::function<Value(Object&, const Arguments&)>;
    using Getter = std::function<Value(Object&)>;

    PropertyTable() = default;

    template <class C, class F>
    PropertyTable& setter(std::string name, F f) {
        setters_[std::move(name)] = [f = std::move(f)](Object& o, const Arguments& a) -> Value {
            C& self = dynamic_cast<C&>(o);
            if constexpr (std::is_void_v<std::invoke_result_t<F&, C&, const Arguments&>>) {
                f(self, a);
                return {};
            } else {
                return Value(f(self, a));
            }
        };
        return *this;
    }
    template <class C, class F>
    PropertyTable& getter(std::string name, F f) {
        getters_[std::move(name)] = [f = std::move(f)](Object& o) -> Value {
            return Value(f(dynamic_cast<C&>(o)));
        };
        return *this;
    }

    const Setter* findSetter(std::string_view name) const;
    const Getter* findGetter(std::string_view name) const;

  private:
    std::map<std::string, Setter, std::less<>> setters_;
    std::map<std::string, Getter, std::less<>> getters_;
};

// What an object answers parameter tables with.
class HasProperties {
  public:
    virtual ~HasProperties() = default;
    virtual const PropertyTable& properties() const = 0;
};

// The plain functions of parameter tables. An object that is not a HasProperties has no setter.
namespace PropertyUtil {

// setProperty for every key, in the table's order. A key that no setter of the object's class
// takes is dropped with one warning naming the key and the class, so that a typo shows.
void setProperties(Object& obj, const Params& params, bool unpackFlag);
// Whether the object's class (with its bases) has a setter for the key.
bool hasSetter(const Object& obj, std::string_view name);
// The warning for a key that the object's class does not know.
void warnUnknownKey(const Object& obj, std::string_view name);
// The object's class as the program names it ("sv::Sprite").
std::string className(const Object& obj);
// Calls the setter named by getSetterName(name) and returns its result; nothing when the
// object has no such setter. With unpackFlag a List value is spread over the arguments, its
// elements up to the last before the first nothing.
Value setProperty(Object& obj, std::string_view name, const Value& value, bool unpackFlag);
// The getter's result, nothing when there is no such getter.
Value getProperty(Object& obj, std::string_view name);
std::string getSetterName(std::string_view name);
std::string getGetterName(std::string_view name);

}  // namespace PropertyUtil

}  // namespace sv
