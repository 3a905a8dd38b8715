#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "sv/tmx/TMXElement.h"

namespace sv {

class TMXMap;
class TMXObject;

class TMXObjectGroup : public TMXElement {
  public:
    explicit TMXObjectGroup(const std::shared_ptr<TMXMap>& tmxMap);

    std::shared_ptr<TMXMap> tmxMap() const { return tmxMap_.lock(); }
    std::string type() const { return text("type"); }
    std::string name() const { return text("name"); }
    double width() const { return number("width"); }
    double height() const { return number("height"); }

    // In document order; changed through addObject and removeObject.
    std::vector<std::shared_ptr<TMXObject>> objects;

    // Appends unless present: true when added. In constant time, so a map of many objects loads
    // in time linear in their number.
    bool addObject(const std::shared_ptr<TMXObject>& object);
    // The former position counted from 1, 0 when absent.
    int removeObject(const std::shared_ptr<TMXObject>& object);

  private:
    std::weak_ptr<TMXMap> tmxMap_;
    std::unordered_set<const TMXObject*> members_;
};

}  // namespace sv
