#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One element of a parsed XML document: its name, its attributes and children in document
// order, and its text (the first run of character data inside it).
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    const std::string* attribute(std::string_view attributeName) const;
    // The children of one name, in document order.
    std::vector<const XmlElement*> childrenNamed(std::string_view childName) const;
    const XmlElement* firstChild(std::string_view childName) const;
};

struct XmlLimits {
    std::size_t maxBytes = 32u * 1024 * 1024;
    int maxDepth = 64;
    std::size_t maxElements = 4u * 1024 * 1024;
};

struct XmlDocument {
    std::optional<XmlElement> root;
    std::string error;  // empty on success
};

// Parses a whole document. Text past a limit, or that is not well-formed, gives an error.
XmlDocument parseXml(std::string_view text, const XmlLimits& limits = {});

}  // namespace engine
