#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "services/CallLog.h"

namespace services {

// The maker's native iOS extension for the social network: initialisation, login, the post
// dialog, and the login, logout and dialog-closed events. Simulated: tests and the harness send
// the events and choose what `init` answers; each call is recorded, the secret withheld.
class KVNEXTFacebookIOS : public CallLog {
  public:
    enum Event { DID_LOGIN, DID_LOGOUT, PUBLISH_DIALOG_CLOSED, EVENT_COUNT };
    // The flag is the dialog's success; the login and logout events pass false.
    using Listener = std::function<void(bool success)>;
    struct Post {
        std::string title, message, url, imageUrl, userId;
    };

    void addEventListener(Event event, Listener listener);
    bool init(const std::string& appId, const std::string& appSecret, const std::string& schemeSuffix);
    void login() { record("login()"); }
    void publish(Post post);

    // The simulation.
    bool initAnswer = true;
    bool send(Event event, bool success = false);
    const std::vector<Post>& posts() const { return posts_; }
    // The last init's identifier and secret, for tests; never printed.
    const std::string& appId() const { return appId_; }
    const std::string& appSecret() const { return appSecret_; }

  private:
    std::array<Listener, EVENT_COUNT> listeners_;
    std::vector<Post> posts_;
    std::string appId_, appSecret_;
};

}  // namespace services
