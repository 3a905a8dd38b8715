/*
 * Checks that a callback list stays consistent when callbacks add or remove entries during a
 * raise, and that a connection may outlive its list.
 */
#include "engine/core/Callbacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(CallbackList, CallbacksChangingTheListWhileItIsRaised) {
    auto list = engine::CallbackList::make();
    std::vector<std::string> log;
    engine::Connection second;
    list->add([&] {
        log.push_back("first");
        second.disconnect();  // removed before its turn: not called
        list->add([&] { log.push_back("added"); });  // from the next raise on
    });
    // The first callback captured this connection by reference, so assigning it any time before
    // the raise is enough.
    second = list->add([&] { log.push_back("second"); });
    list->add([&] { log.push_back("third"); });
    list->raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(second.connected());
    log.clear();
    // This raise adds another "added" callback, which would wait for a third raise, so only one
    // shows in the log.
    list->raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(CallbackList, ScopedConnectionCancelsWithItsOwnerAndOutlivesTheList) {
    auto list = engine::CallbackList::make();
    int calls = 0;
    {
        engine::ScopedConnection owner = list->add([&] { ++calls; });
        EXPECT_TRUE(owner.connected());
        list->raise();
    }
    list->raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(list->empty());

    engine::ScopedConnection late = list->add([&] { ++calls; });
    list.reset();  // the list goes first: disconnecting later does nothing
    EXPECT_FALSE(late.connected());
    late.disconnect();
}

}  // namespace
