#pragma once

#include <functional>
#include <memory>

#include "engine/core/Timer.h"
#include "sv/lang/Class.h"

namespace sv {

// Logs the frame rate every `sec` seconds while it plays, and hands the figure to onFPS.
class FpsMonitor : public Object {
  public:
    using OnFPS = std::function<void(double)>;
    explicit FpsMonitor(double sec = 1, OnFPS onFPS = {});
    ~FpsMonitor() override;

    // Returns the monitor.
    FpsMonitor& play();
    void stop();
    void onTimer();

    const std::shared_ptr<engine::Timer>& timer() const { return timer_; }

  private:
    std::shared_ptr<engine::Timer> timer_;
    OnFPS onFPS_;
    bool armed_ = false;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace sv
