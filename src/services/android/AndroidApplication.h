#pragma once

#include <functional>
#include <optional>

#include "services/PhoneShell.h"

namespace services {

// The Android platform's application object: the application coming to and leaving the front,
// the back key (whose handler tells whether it handled it), URL opening and the
// automatic-rendering switch. Simulated: the harness and tests press the key and move the
// application.
class AndroidApplication final : public PhoneShell {
  public:
    // The web and the stores; `amazon` devices have the Amazon store's application instead of
    // Google Play's.
    explicit AndroidApplication(bool amazon)
        : PhoneShell(amazon ? std::set<std::string>{"http", "https", "amzn"}
                            : std::set<std::string>{"http", "https", "market"}) {}

    void setForegroundListener(std::function<void()> listener);
    void setBackgroundListener(std::function<void()> listener);
    void setBackButtonListener(std::function<bool()> listener);

    // The simulation. The back key's handled result; none when nothing listens (the system's
    // own handling applies then, as for false).
    std::optional<bool> pressBackButton();
    bool goToBackground();
    bool comeToForeground();

  private:
    std::function<void()> foreground_, background_;
    std::function<bool()> backButton_;
};

}  // namespace services
