/*
 * Checks the event dispatcher: the order listeners run in, what makes two registrations the same,
 * how stopping and event reuse work, and what happens when listeners change or destroy things in
 * the middle of a dispatch. Callbacks made by the fixture append their name to a shared list, and
 * most tests compare that list with the expected calls. Handler objects do the same for listeners
 * that are member functions with a source object. Dispatchers, sources and events are held by
 * shared pointers so that a listener can drop the last owner while a dispatch is running.
 */
#include "sv/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sv/util/Failure.h"

namespace {

using sv::Event;
using sv::EventCallback;
using sv::EventDispatcher;

using Calls = std::vector<std::string>;

// A listener object whose operations record their calls.
struct Handler : sv::Object {
    // Keeps a pointer to the caller's list, so the list has to outlive the handler; the tests
    // declare it first.
    explicit Handler(Calls& c, std::string n) : calls(&c), name(std::move(n)) {}
    void onEvent(Event&) { calls->push_back(name); }
    // The suffix tells the two operations apart when both are registered on one source.
    void onOther(Event&) { calls->push_back(name + "/other"); }
    Calls* calls;
    std::string name;
};

class DispatcherTest : public ::testing::Test {
public:
    // Builds a callback that logs its name and then runs the optional extra action. Each result
    // has its own identity: two made with the same name are different listeners, so a test that
    // wants to remove one has to keep it.
    EventCallback record(const std::string& name, std::function<void(Event&)> then = {}) {
        return EventCallback([this, name, then](Event& e) {
            calls.push_back(name);
            if (then) then(e);
        });
    }

    std::shared_ptr<EventDispatcher> dispatcher = std::make_shared<EventDispatcher>();
    Calls calls;
    // Members rather than locals, so that the table of actions in ListenersChangedDuringADispatch
    // can reach them through the fixture.
    EventCallback a, b, c, z;
};

// Lower numbers run first and equal ones keep their order of registration: 3, 3, 1, 2, 3 runs as
// listeners 2, 3, 0, 1, 4. The last case shows that PRIORITY_MIN is no floor, since -7 runs ahead
// of it.
TEST_F(DispatcherTest, ListenersRunByPriorityThenRegistrationOrder) {
    struct Case {
        std::vector<int> priorities;
        Calls order;
    };
    const Case cases[] = {
        {{1000, 5, 1000}, {"1", "0", "2"}},
        {{3, 3, 1, 2, 3}, {"2", "3", "0", "1", "4"}},
        {{Event::PRIORITY_MAX, Event::PRIORITY_MIN, -7}, {"2", "1", "0"}},
    };
    for (const Case& c : cases) {
        auto d = std::make_shared<EventDispatcher>();
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            d->addEventListener("ping", record(std::to_string(i)), {}, c.priorities[i]);
        }
        // Has a low priority but another type, so it must not turn up when "ping" is dispatched.
        d->addEventListener("pong", record("pong"), {}, 0);
        calls.clear();
        d->dispatchEvent("ping");
        EXPECT_EQ(calls, c.order);
    }
}

// Type, callback and source together identify a listener. The same callback with and without a
// source counts as two, and so do two member functions of one source. Adding an existing
// combination returns false, even with another priority.
TEST_F(DispatcherTest, AListenerIsItsTypeCallbackAndSource) {
    Calls handled;
    auto source = std::make_shared<Handler>(handled, "h");
    EventCallback callback = record("cb");

    EXPECT_TRUE(dispatcher->addEventListener("ping", callback));
    EXPECT_FALSE(dispatcher->addEventListener("ping", callback, {}, 1)) << "priority is not compared";
    EXPECT_TRUE(dispatcher->addEventListener("ping", callback, source));
    EXPECT_TRUE(dispatcher->addEventListener("ping", &Handler::onEvent, source));
    EXPECT_FALSE(dispatcher->addEventListener("ping", &Handler::onEvent, source));
    EXPECT_TRUE(dispatcher->addEventListener("ping", &Handler::onOther, source));

    std::vector<std::shared_ptr<sv::Object>> sourcesSeen;
    // The event's source is set for each listener in turn: null for the one without a source, then
    // the object given at registration.
    dispatcher->addEventListener("pong", [&](Event& e) { sourcesSeen.push_back(e.source.lock()); });
    dispatcher->addEventListener("pong", [&](Event& e) { sourcesSeen.push_back(e.source.lock()); }, source);

    dispatcher->dispatchEvent("ping");
    EXPECT_EQ(calls, (Calls{"cb", "cb"}));
    EXPECT_EQ(handled, (Calls{"h", "h/other"}));
    dispatcher->dispatchEvent("pong");
    EXPECT_EQ(sourcesSeen, (std::vector<std::shared_ptr<sv::Object>>{nullptr, source}));

    EXPECT_TRUE(dispatcher->hasEventListener("ping", callback));
    EXPECT_TRUE(dispatcher->hasEventListener("ping", &Handler::onEvent, source));
    EXPECT_FALSE(dispatcher->hasEventListener("ping", &Handler::onEvent)) << "no source matches no source only";
    EXPECT_FALSE(dispatcher->hasEventListener("ping", record("cb")));
    // This callback is registered for "ping" only, so removing it from "pong" finds nothing and
    // returns false.
    EXPECT_FALSE(dispatcher->removeEventListener("pong", callback));

    EXPECT_TRUE(dispatcher->removeEventListener("ping", callback));
    EXPECT_TRUE(dispatcher->removeEventListener("ping", callback, source));
    EXPECT_TRUE(dispatcher->removeEventListener("ping", &Handler::onEvent, source));
    // Three of the four "ping" listeners are gone by now; the type counts as listened to until the
    // last one goes.
    EXPECT_TRUE(dispatcher->hasEventListener("ping"));
    EXPECT_TRUE(dispatcher->removeEventListener("ping", &Handler::onOther, source));
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
    EXPECT_TRUE(dispatcher->hasEventListener("pong"));
}

// The stop flag belongs to one dispatch and is reset when the same event is sent again. The first
// run ends at a; the second, with stopping switched off, reaches b as well, which gives a, a, b.
TEST_F(DispatcherTest, StopEndsOnlyTheDispatchUnderWay) {
    bool stopping = true;
    dispatcher->addEventListener("ping", record("a", [&](Event& e) {
                                     if (stopping) e.stop();
                                 }));
    dispatcher->addEventListener("ping", record("b"));
    auto event = std::make_shared<Event>("ping");
    dispatcher->dispatchEvent(event);
    EXPECT_TRUE(event->stoped);
    EXPECT_EQ(event->target.lock(), dispatcher);
    stopping = false;
    dispatcher->dispatchEvent(event);
    EXPECT_FALSE(event->stoped);
    EXPECT_EQ(calls, (Calls{"a", "a", "b"}));
}

TEST_F(DispatcherTest, EventsByNameKeepTheirLastDataAndNestedOnesGetTheirOwn) {
    std::vector<int> seen;
    std::vector<const Event*> events;
    auto other = std::make_shared<EventDispatcher>();
    other->addEventListener("start", [&](Event& e) { events.push_back(&e); });
    dispatcher->addEventListener("start", [&](Event& e) {
        seen.push_back(std::any_cast<int>(e.data));
        events.push_back(&e);
        // During the second dispatch the cached "start" event is in use, so sending the same name
        // from here has to produce another event rather than overwrite the one being handled.
        if (seen.size() == 2) other->dispatchEvent("start");
    });

    dispatcher->dispatchEvent("start", 7);
    // Sent without data, the reused event still carries the 7 from the call before.
    dispatcher->dispatchEvent("start");
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
    ASSERT_EQ(events.size(), 3u);
    // The events list keeps bare addresses, which are compared here but not followed.
    EXPECT_EQ(events[0], events[1]) << "one event per name is reused";
    EXPECT_NE(events[2], events[1]) << "the nested dispatch made its own";
    EXPECT_EQ(EventDispatcher::cachedEvent("start").get(), events[1]) << "the outer one is kept";
}

// What a listener does to the dispatcher while it is being called, and what the rest of that
// dispatch and the next one then call.
TEST_F(DispatcherTest, ListenersChangedDuringADispatch) {
    // A removal or a clear takes effect at once, so later listeners are skipped in the running
    // dispatch. An addition waits for the next one, whatever its priority. In "clears and adds", b
    // empties the list, so c is not called and z is first heard in the second dispatch.
    struct Case {
        const char* what;
        std::function<void(EventDispatcher&, DispatcherTest&)> act;
        Calls during;
        Calls next;
    };
    const Case cases[] = {
        {"removes a later one", [](EventDispatcher& d, DispatcherTest& t) { d.removeEventListener("ping", t.c); },
         {"a", "b"}, {"a", "b"}},
        {"removes itself", [](EventDispatcher& d, DispatcherTest& t) { d.removeEventListener("ping", t.b); },
         {"a", "b", "c"}, {"a", "c"}},
        {"adds one before all", [](EventDispatcher& d, DispatcherTest& t) { d.addEventListener("ping", t.z, {}, 1); },
         {"a", "b", "c"}, {"z", "a", "b", "c"}},
        {"adds one and removes it",
         [](EventDispatcher& d, DispatcherTest& t) {
             d.addEventListener("ping", t.z);
             d.removeEventListener("ping", t.z);
         },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"clears the list", [](EventDispatcher& d, DispatcherTest&) { d.clearEventListeners(); }, {"a", "b"}, {}},
        {"clears and adds", [](EventDispatcher& d, DispatcherTest& t) {
             d.clearEventListeners();
             d.addEventListener("ping", t.z);
         },
         {"a", "b"}, {"z"}},
    };
    for (const Case& k : cases) {
        dispatcher = std::make_shared<EventDispatcher>();
        bool acted = false;
        a = record("a");
        b = record("b", [&](Event&) {
            // The action runs once, so the second dispatch shows the list it left behind and does
            // not change it again.
            if (acted) return;
            acted = true;
            k.act(*dispatcher, *this);
        });
        c = record("c");
        z = record("z");
        // The loop registers copies, and removing t.b or t.c still finds them: a copy of a
        // callback keeps its identity.
        for (const EventCallback& callback : {a, b, c}) dispatcher->addEventListener("ping", callback);

        calls.clear();
        dispatcher->dispatchEvent("ping");
        EXPECT_EQ(calls, k.during) << k.what;
        calls.clear();
        dispatcher->dispatchEvent("ping");
        EXPECT_EQ(calls, k.next) << k.what;
    }
}

TEST_F(DispatcherTest, ANestedDispatchSeesRemovalsAndTheOuterOneHonoursThem) {
    int depth = 0;
    EventCallback second = record("second");
    // At depth 1 the first listener dispatches again, and that inner run calls first and second.
    // Only then is second removed, so the outer run, resuming after first, skips it. That leaves
    // first, first, second in the log.
    dispatcher->addEventListener("ping", record("first", [&](Event&) {
                                     if (++depth == 1) {
                                         dispatcher->dispatchEvent("ping");
                                         dispatcher->removeEventListener("ping", second);
                                     }
                                 }));
    dispatcher->addEventListener("ping", second);
    dispatcher->dispatchEvent("ping");
    EXPECT_EQ(calls, (Calls{"first", "first", "second"}));
    EXPECT_FALSE(dispatcher->hasEventListener("ping", second));
}

TEST_F(DispatcherTest, ADispatchSurvivesItsDispatcherAndItsObjectsGoing) {
    std::weak_ptr<EventDispatcher> watched = dispatcher;
    Calls handled;
    auto laterSource = std::make_shared<Handler>(handled, "later");
    auto event = std::make_shared<Event>("ping");

    // Drops the only owners of the dispatcher, of a later listener's source and of the event.
    dispatcher->addEventListener("ping", record("disposer", [&](Event&) {
                                     dispatcher.reset();
                                     laterSource.reset();
                                     event.reset();
                                 }));
    dispatcher->addEventListener("ping", &Handler::onEvent, laterSource);
    dispatcher->addEventListener("ping", record("after", [&](Event& e) { e.data = 1; }));
    dispatcher->dispatchEvent(event);

    EXPECT_EQ(calls, (Calls{"disposer", "after"}));
    EXPECT_TRUE(handled.empty()) << "a listener whose source has gone is not called";
    // The dispatcher was held only for the length of the dispatch and is released when that ends.
    EXPECT_TRUE(watched.expired());
}

TEST_F(DispatcherTest, ASourceCanTakeItsListenersBackFromItsDestructor) {
    struct Leaving : sv::Object {
        explicit Leaving(std::shared_ptr<EventDispatcher> d) : on(std::move(d)) {}
        // By the time the destructor runs no shared pointer to the object is left, so locking its
        // weak pointer gives null. The listener has to be found through that expired pointer all
        // the same. The dispatcher is still usable because the member that owns it is destroyed
        // after this body.
        ~Leaving() override { on->removeEventListener("ping", &Leaving::onPing, weakFromThis()); }
        void onPing(Event&) {}
        std::shared_ptr<EventDispatcher> on;
    };
    auto leaving = std::make_shared<Leaving>(dispatcher);
    dispatcher->addEventListener("ping", &Leaving::onPing, leaving);
    leaving.reset();
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
}

TEST_F(DispatcherTest, AListenersErrorEndsTheDispatchAndLeavesTheDispatcherWhole) {
    // Adds a listener and then throws. The addition must survive the exception, although it joins
    // too late to be called in this dispatch.
    dispatcher->addEventListener("ping", record("thrower", [&](Event&) {
                                     dispatcher->addEventListener("ping", record("joined"), {}, 0);
                                     throw std::runtime_error("listener failed");
                                 }));
    dispatcher->addEventListener("ping", record("after"));
    EXPECT_THROW(dispatcher->dispatchEvent("ping"), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"thrower"}));

    calls.clear();
    EventCallback late = record("late");
    // Adding and removing after the failure shows that the dispatcher no longer believes a
    // dispatch is under way.
    dispatcher->addEventListener("ping", late);
    dispatcher->removeEventListener("ping", late);
    EXPECT_THROW(dispatcher->dispatchEvent("ping"), std::runtime_error);
    // The listener added before the first throw has priority 0 and now runs ahead of the thrower,
    // which throws again before "after" is reached.
    EXPECT_EQ(calls, (Calls{"joined", "thrower"}));
}

// An empty type, an empty callback or a member function without a source object raises
// AssertionFailed. The calls are kept in a list so that one loop can check them and print the
// index of the one that fails.
TEST_F(DispatcherTest, MissingTypeOrCallbackIsAProgrammingError) {
    Calls handled;
    auto source = std::make_shared<Handler>(handled, "h");
    const std::vector<std::function<void()>> misuses = {
        [&] { dispatcher->addEventListener("", record("x")); },
        [&] { dispatcher->addEventListener("ping", EventCallback{}); },
        [&] { dispatcher->addEventListener("ping", std::function<void(Event&)>{}); },
        [&] { dispatcher->addEventListener("ping", &Handler::onEvent); },
        [&] { dispatcher->removeEventListener("", record("x")); },
        [&] { dispatcher->removeEventListener("ping", EventCallback{}); },
        [&] { dispatcher->hasEventListener(""); },
        [&] { dispatcher->dispatchEvent(""); },
        [&] {
            // The type is checked on an event object as well as on a name.
            Event untyped{""};
            dispatcher->dispatchEvent(untyped);
        },
    };
    for (std::size_t i = 0; i < misuses.size(); ++i) {
        EXPECT_THROW(misuses[i](), sv::AssertionFailed) << i;
    }
    // The rejected additions must not have left a listener behind.
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
}

}  // namespace
