#pragma once

#include <memory>

#include "sv/gui/Component.h"

namespace sv {

// A plain skinned background of the theme's "Panel" entry.
class Panel : public Component {
  public:
    static std::shared_ptr<Panel> create(const Params& params = {}) { return make<Panel>(params); }

    const std::shared_ptr<DisplayObject>& background() const { return background_; }

  protected:
    void initInternal() override;
    void createChildren() override;
    void updateDisplay() override;
    void resizeHandler(Event& e) override;

    std::shared_ptr<DisplayObject> background_;
};

}  // namespace sv
