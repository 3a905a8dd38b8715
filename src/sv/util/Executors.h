#pragma once

#include <functional>
#include <memory>

#include "engine/core/Action.h"

namespace sv {

// Deferred and repeated calls, as tasks on the running action tree: they advance once per
// frame and freeze with the tree when it is set aside. Each returns the task, which the
// caller may stop; the function (and what it captures) lives as long as the task.
namespace Executors {

// Calls f at the task's first step and again every frame until a call returns true.
std::shared_ptr<engine::Action> callLoop(std::function<bool()> f);
// callLaterFrame(0, f).
std::shared_ptr<engine::Action> callLater(std::function<void()> f);
// Yields n frames, then calls f once.
std::shared_ptr<engine::Action> callLaterFrame(int n, std::function<void()> f);
// Calls f once when a one-shot timer of sec seconds ends.
std::shared_ptr<engine::Action> callLaterTime(double sec, std::function<void()> f);

}  // namespace Executors
}  // namespace sv
