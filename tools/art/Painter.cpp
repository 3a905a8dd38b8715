/*
 * Keeps one table of painters for the whole process, looked up by name. Registering a name again
 * replaces its painter, and names are listed in sorted order.
 */
#include "art/Painter.h"

#include <map>

namespace art {
namespace {

// Built on first use, so painters can be registered during static initialisation in any order.
std::map<std::string, Painter>& registry() {
    static std::map<std::string, Painter> painters;
    return painters;
}

}  // namespace

void registerPainter(const std::string& name, Painter painter) { registry()[name] = std::move(painter); }

// The pointer stays valid when more painters are added, since map entries don't move.
const Painter* findPainter(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> painterNames() {
    std::vector<std::string> names;
    for (const auto& [name, painter] : registry()) names.push_back(name);
    return names;
}

}  // namespace art
