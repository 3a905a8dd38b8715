#pragma once

#include <memory>

#include "sv/layout/BoxLayout.h"

namespace sv {

// A box layout that stacks vertically: the layout of the scrolling lists.
class VBoxLayout : public BoxLayout {
  public:
    static std::shared_ptr<VBoxLayout> create(const Params& params);

  protected:
    void initInternal(const Params& params) override;
};

}  // namespace sv
