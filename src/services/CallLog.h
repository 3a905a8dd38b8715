#pragma once

#include <string>
#include <vector>

namespace services {

// What the simulated phone layers share: every call made to them, in order, as
// "name(arguments)", so a test or the harness can see what the game asked. No secret is ever
// written into it.
class CallLog {
  public:
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  protected:
    void record(std::string call) { calls_.push_back(std::move(call)); }

  private:
    std::vector<std::string> calls_;
};

}  // namespace services
