#include "sv/util/FpsMonitor.h"

#include "engine/core/FrameRate.h"
#include "sv/util/Logger.h"

namespace sv {

FpsMonitor::FpsMonitor(double sec, OnFPS onFPS)
    : timer_(std::make_shared<engine::Timer>(sec, engine::Timer::Mode::Loop)), onFPS_(std::move(onFPS)) {}

FpsMonitor::~FpsMonitor() { timer_->stop(); }

FpsMonitor& FpsMonitor::play() {
    if (!armed_) {
        // The monitor need not be shared: a token that dies with it guards the callback.
        std::weak_ptr<const bool> alive = alive_;
        timer_->onSpanEnd([this, alive] {
            if (alive.lock()) onTimer();
        });
        armed_ = true;
    }
    timer_->start();
    return *this;
}

void FpsMonitor::stop() { timer_->stop(); }

void FpsMonitor::onTimer() {
    const double fps = engine::frameRate().fps();
    Logger::debug("FpsMonitor:onTimer", "FPS:", fps);
    if (onFPS_) onFPS_(fps);
}

}  // namespace sv
