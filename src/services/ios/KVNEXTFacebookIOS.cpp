/*
 * Stands in for the social network's native side: it logs the calls, keeps the posts and the last
 * init's values for inspection, and hands simulated events to one listener per event.
 */
#include "services/ios/KVNEXTFacebookIOS.h"

namespace services {

void KVNEXTFacebookIOS::addEventListener(Event event, Listener listener) {
    record("addEventListener(" + std::to_string(event) + ")");
    listeners_[event] = std::move(listener);
}

bool KVNEXTFacebookIOS::init(const std::string& appId, const std::string& appSecret, const std::string& schemeSuffix) {
    record("init(" + appId + ", (secret), " + schemeSuffix + ")");
    appId_ = appId;
    appSecret_ = appSecret;
    return initAnswer;
}

void KVNEXTFacebookIOS::publish(Post post) {
    // Logged before the move, which empties the post's strings.
    record("publish(" + post.title + ", " + post.message + ", " + post.url + ", " + post.imageUrl + ", " + post.userId + ")");
    posts_.push_back(std::move(post));
}

bool KVNEXTFacebookIOS::send(Event event, bool success) {
    // A copy, so a listener may replace itself while it runs.
    const Listener listener = listeners_[event];
    if (listener) listener(success);
    return static_cast<bool>(listener);
}

}  // namespace services
