#pragma once

#include <memory>
#include <string>

namespace engine {

// What a loader of outside files gives back: the object, or an error that names the file.
template <class T>
struct Loaded {
    std::shared_ptr<T> value;
    std::string error;

    explicit operator bool() const { return value != nullptr; }
};

}  // namespace engine
