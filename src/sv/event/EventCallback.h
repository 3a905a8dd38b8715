#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "sv/lang/Class.h"
#include "sv/util/Failure.h"

namespace sv {

class Event;

// A listener's callback, which has an identity, so that a registration can be found again
// and removed. Two callbacks are the same when they are made from the same plain function,
// from the same operation of a source's class, or when one is a copy of the other; every other
// callable (a lambda, a bound object) makes a callback of its own, which its copies share.
//
// An operation of a class (&TouchProcessor::touchDownHandler) is called on the listener's
// source, so it needs one; any other callback receives the event alone and finds its source,
// when it has one, in the event's `source`.
class EventCallback {
public:
    EventCallback() = default;

    EventCallback(void (*function)(Event&)) {
        if (function != nullptr) target_ = std::make_shared<PlainFunction>(function);
    }

    template <std::derived_from<Object> S>
    EventCallback(void (S::*operation)(Event&)) {
        if (operation != nullptr) target_ = std::make_shared<Operation<S>>(operation);
    }

    template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_member_pointer_v<std::decay_t<F>> &&
                 !std::same_as<std::decay_t<F>, EventCallback> && std::invocable<std::decay_t<F>&, Event&>)
    EventCallback(F&& function) {
        // An empty std::function is no callback at all.
        if constexpr (requires { function.target_type(); }) {
            if (!function) return;
        }
        target_ = std::make_shared<Callable<std::decay_t<F>>>(std::forward<F>(function));
    }

    explicit operator bool() const { return target_ != nullptr; }
    bool needsSource() const { return target_ && target_->needsSource(); }

    // `source` is the listener's source, or null for a listener without one.
    void operator()(Object* source, Event& event) const { target_->call(source, event); }

    friend bool operator==(const EventCallback& a, const EventCallback& b) {
        if (a.target_ == b.target_) return true;
        return a.target_ && b.target_ && a.target_->sameAs(*b.target_);
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual void call(Object* source, Event& event) const = 0;
        virtual bool sameAs(const Target&) const { return false; }
        virtual bool needsSource() const { return false; }
    };

    struct PlainFunction final : Target {
        explicit PlainFunction(void (*f)(Event&)) : function(f) {}
        void call(Object*, Event& event) const override { function(event); }
        bool sameAs(const Target& other) const override {
            const auto* same = dynamic_cast<const PlainFunction*>(&other);
            return same != nullptr && same->function == function;
        }
        void (*function)(Event&);
    };

    template <class S>
    struct Operation final : Target {
        explicit Operation(void (S::*o)(Event&)) : operation(o) {}
        void call(Object* source, Event& event) const override {
            S* self = dynamic_cast<S*>(source);
            assertThat(self != nullptr);
            (self->*operation)(event);
        }
        bool sameAs(const Target& other) const override {
            const auto* same = dynamic_cast<const Operation*>(&other);
            return same != nullptr && same->operation == operation;
        }
        bool needsSource() const override { return true; }
        void (S::*operation)(Event&);
    };

    template <class F>
    struct Callable final : Target {
        template <class G>
        explicit Callable(G&& g) : function(std::forward<G>(g)) {}
        void call(Object*, Event& event) const override { function(event); }
        mutable F function;
    };

    std::shared_ptr<const Target> target_;
};

}  // namespace sv
