#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sv/lang/Class.h"
#include "sv/util/PropertyUtil.h"

// Operations called by name, and delegation: one object forwarding calls to another.
//
// An object's operations by name are those of its class (its PropertyTable's setters and
// getters, under their full names) and, for an object that keeps OwnOperations, those it was
// given while the program runs; its own ones come first.

namespace sv {

// Called on `self` with the caller's arguments; several results travel as one List.
using Operation = std::function<Value(Object& self, const Arguments& arguments)>;

// Operations an object holds itself, beside its class's: a mixin for framework classes.
class OwnOperations {
  public:
    virtual ~OwnOperations() = default;
    const Operation* findOwnOperation(std::string_view name) const;
    // Replaces whatever the object held under the name.
    void setOwnOperation(std::string name, Operation operation);
    std::vector<std::string> ownOperationNames() const;

  private:
    std::map<std::string, Operation, std::less<>> operations_;
};

// Whether the object answers to the name, by its own operations or its class's.
bool hasOperation(const Object& object, std::string_view name);
// Calls the object's operation of that name on it; an object without one raises an error.
Value callOperation(Object& object, std::string_view name, const Arguments& arguments = {});

// With a name, dest gains an operation of that name that calls src's operation of that name on
// src with the same arguments and returns its results (dest itself is not passed on). Without
// one, dest gains such an operation for every operation src holds itself (not those of its
// class). What dest held under those names is replaced. dest must keep OwnOperations (an
// assertion). The forwarding holds src weakly: once src is gone, a call raises an error.
void delegate(Object& dest, const std::shared_ptr<Object>& src, std::optional<std::string_view> funcName = std::nullopt);

}  // namespace sv
