/*
 * Sets and reads an object's properties by name at run time. A key such as "alpha" becomes the
 * accessor name "setAlpha" or "getAlpha", which is looked up in the table the object offers
 * through HasProperties; the function found there is then called on the object. Params carries the
 * named values in order, and Arguments hands a setter its values by position.
 */
#include "sv/util/PropertyUtil.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "sv/util/Logger.h"

namespace sv {

std::optional<double> Value::number() const {
    // No conversion takes place: a flag or a text gives none here, even if it looks like a number.
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    return std::nullopt;
}

std::optional<bool> Value::flag() const {
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

const Value& Arguments::operator[](std::size_t i) const {
    // Static, so the reference returned for an index past the end stays valid; a setter can thus
    // read an argument that was not passed and get nothing.
    static const Value nothing;
    return i < values_.size() ? values_[i] : nothing;
}

const Value* Params::find(std::string_view key) const {
    for (const auto& [k, v] : entries_) {
        // The pointer refers into the entries, so it must not be used after that key is taken.
        if (k == key) return &v;
    }
    return nullptr;
}

void Params::set(std::string key, Value value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            // Replaced in place, so the key stays unique and keeps its position, which
            // setProperties follows when it applies the values.
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

std::optional<Value> Params::take(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Moved out first, because erase destroys the entry.
            Value v = std::move(it->second);
            entries_.erase(it);
            return v;
        }
    }
    return std::nullopt;
}

const PropertyTable::Setter* PropertyTable::findSetter(std::string_view name) const {
    const auto it = setters_.find(name);
    return it == setters_.end() ? nullptr : &it->second;
}

const PropertyTable::Getter* PropertyTable::findGetter(std::string_view name) const {
    const auto it = getters_.find(name);
    return it == getters_.end() ? nullptr : &it->second;
}

namespace PropertyUtil {
namespace {

std::string accessorName(std::string_view prefix, std::string_view name) {
    std::string result(prefix);
    result += name;
    if (!name.empty()) {
        // Only the first letter changes: "posZ" gives "setPosZ". The cast to unsigned char is
        // needed because toupper is undefined for negative values. An empty name yields the bare
        // prefix.
        result[prefix.size()] = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    }
    return result;
}

}  // namespace

void setProperties(Object& obj, const Params& params, bool unpackFlag) {
    for (const auto& [name, value] : params) {
        // Checked beforehand because setProperty returns an empty Value for an unknown name, which
        // a setter may return too. An unknown key is only warned about and the rest still apply.
        if (hasSetter(obj, name)) {
            setProperty(obj, name, value, unpackFlag);
        } else {
            warnUnknownKey(obj, name);
        }
    }
}

bool hasSetter(const Object& obj, std::string_view name) {
    // The pointer form of dynamic_cast gives null, not an exception, for an object without a
    // property table.
    const auto* holder = dynamic_cast<const HasProperties*>(&obj);
    return holder != nullptr && holder->properties().findSetter(getSetterName(name)) != nullptr;
}

void warnUnknownKey(const Object& obj, std::string_view name) {
    Logger::warn("PropertyUtil", "setProperties()",
                 "unknown parameter \"" + std::string(name) + "\" for " + className(obj));
}

std::string className(const Object& obj) {
    const char* mangled = typeid(obj).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the std::free deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
    // If demangling fails, the raw type name is used instead.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

Value setProperty(Object& obj, std::string_view name, const Value& value, bool unpackFlag) {
    const auto* holder = dynamic_cast<const HasProperties*>(&obj);
    if (holder == nullptr) return {};
    const auto* setter = holder->properties().findSetter(getSetterName(name));
    if (setter == nullptr) return {};
    std::vector<Value> arguments;
    // Unpacking spreads a list over the setter's parameters; otherwise the list arrives whole as
    // one argument.
    if (unpackFlag && value.isList()) {
        for (const Value& item : value.list()->items) {
            // The list ends at its first nothing: 1, 2, nothing, 4 passes just 1 and 2.
            if (item.isNothing()) break;
            arguments.push_back(item);
        }
    } else {
        arguments.push_back(value);
    }
    return (*setter)(obj, Arguments(std::move(arguments)));
}

Value getProperty(Object& obj, std::string_view name) {
    const auto* holder = dynamic_cast<const HasProperties*>(&obj);
    if (holder == nullptr) return {};
    const auto* getter = holder->properties().findGetter(getGetterName(name));
    // An object without a table and a name without a getter both give an empty Value, with no
    // warning.
    return getter == nullptr ? Value() : (*getter)(obj);
}

std::string getSetterName(std::string_view name) { return accessorName("set", name); }
std::string getGetterName(std::string_view name) { return accessorName("get", name); }

}  // namespace PropertyUtil
}  // namespace sv
