#pragma once

#include <memory>

// The framework's class model, in C++.
//
// A class with one base and any number of mixins is a C++ class with one public base (a
// framework class, rooted in Object) and, after it, one public base per mixin. A mixin is a
// small class template over the class that takes it in (Mixin<Host>): it holds operations and
// no state, and reaches the host's own operations through host(). Copying members into the
// class is what inheritance already gives: inherited and mixed-in operations are members of
// the class, and a class's own declaration of a name hides the copied one. No two of a
// class's bases share a member name, so no lookup is ambiguous.
//
// Construction is the class's constructor; the construction arguments are its parameters. A
// base is constructed explicitly by its derived class's constructor, as an init calls its
// base's init.
//
// Framework objects are shared: they are made with std::make_shared, and every one can hand
// out shared or weak pointers to itself (sharedFromThis, weakFromThis), which is how a dispatch
// keeps its dispatcher alive and how back links stay weak. Deriving from Object is also what
// tells an instance of a framework class apart from a plain record or list.

namespace sv {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // Empty when the object is not owned by a shared pointer (or is being destroyed).
    template <class Self = Object>
    std::shared_ptr<Self> sharedFromThis() {
        return std::dynamic_pointer_cast<Self>(weak_from_this().lock());
    }
    template <class Self = Object>
    std::shared_ptr<const Self> sharedFromThis() const {
        return std::dynamic_pointer_cast<const Self>(weak_from_this().lock());
    }
    // Still names the object by identity while its destructor runs.
    std::weak_ptr<Object> weakFromThis() { return weak_from_this(); }
    std::weak_ptr<const Object> weakFromThis() const { return weak_from_this(); }
};

template <class Host>
class Mixin {
protected:
    Host& host() { return static_cast<Host&>(*this); }
    const Host& host() const { return static_cast<const Host&>(*this); }
};

}  // namespace sv
