/*
 * Turns XML text into a tree of XmlElement values with strings of its own, so it outlives the
 * pugixml document it came from. parseXml checks the size, has pugixml parse, then lets a Copier
 * walk the elements under the depth and count limits; the first failure ends the work with an
 * error and no root. The lookups scan in document order and return pointers into the tree, which
 * hold only while it stays unchanged.
 */
#include "engine/data/XmlTree.h"

#include <pugixml.hpp>

namespace engine {
namespace {

struct Copier {
    const XmlLimits& limits;
    std::size_t elements = 0;
    std::string error;

    bool copy(const pugi::xml_node& from, XmlElement& to, int depth) {
        // The root is depth 1, so a maxDepth of 64 admits 64 levels. Refusing here also bounds
        // this function's own recursion.
        if (depth > limits.maxDepth) {
            error = "elements nested deeper than " + std::to_string(limits.maxDepth);
            return false;
        }
        if (++elements > limits.maxElements) {
            error = "more than " + std::to_string(limits.maxElements) + " elements";
            return false;
        }
        to.name = from.name();
        for (const pugi::xml_attribute& a : from.attributes())
            to.attributes.emplace_back(a.name(), a.value());
        to.text = from.text().get();
        for (const pugi::xml_node& child : from.children()) {
            if (child.type() != pugi::node_element) continue;
            // The child is built in place and filled by reference. The recursion grows only the
            // child's own vector, so that reference stays good.
            to.children.emplace_back();
            if (!copy(child, to.children.back(), depth + 1)) return false;
        }
        return true;
    }
};

}  // namespace

// With a repeated name the first wins. Null means absent; an attribute with an empty value still
// gives a pointer.
const std::string* XmlElement::attribute(std::string_view attributeName) const {
    for (const auto& [name, value] : attributes)
        if (name == attributeName) return &value;
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::childrenNamed(std::string_view childName) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children)
        if (child.name == childName) found.push_back(&child);
    return found;
}

const XmlElement* XmlElement::firstChild(std::string_view childName) const {
    for (const XmlElement& child : children)
        if (child.name == childName) return &child;
    return nullptr;
}

XmlDocument parseXml(std::string_view text, const XmlLimits& limits) {
    XmlDocument result;
    if (text.size() > limits.maxBytes) {
        result.error = "document larger than " + std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " +
                       parsed.description();
        return result;
    }
    const pugi::xml_node root = document.document_element();
    if (!root) {
        result.error = "no element";
        return result;
    }
    Copier copier{limits, 0, {}};
    XmlElement element;
    if (!copier.copy(root, element, 1)) {
        result.error = copier.error;
        return result;
    }
    result.root = std::move(element);
    return result;
}

}  // namespace engine
