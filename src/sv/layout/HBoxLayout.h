#pragma once

#include <memory>

#include "sv/layout/BoxLayout.h"

namespace sv {

// A box layout that stacks horizontally.
class HBoxLayout : public BoxLayout {
  public:
    static std::shared_ptr<HBoxLayout> create(const Params& params = {});

  protected:
    void initInternal(const Params& params) override;
};

}  // namespace sv
