#pragma once

#include <memory>

#include "sv/event/EventDispatcher.h"

namespace sv {

class Component;

// The one focused component, held weakly. The old focus gets "focusOut" and the new one
// "focusIn"; a component whose focus is not enabled is refused.
class FocusManager : public EventDispatcher {
  public:
    static FocusManager& instance();
    // The same; null once the program's statics are being destroyed.
    static std::shared_ptr<FocusManager> current();

    std::shared_ptr<Component> getFocus() const { return focus_.lock(); }
    // Null clears the focus.
    void setFocus(const std::shared_ptr<Component>& component);

  private:
    std::weak_ptr<Component> focus_;
};

}  // namespace sv
