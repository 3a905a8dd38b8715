#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sv/lang/Delegate.h"
#include "sv/util/Failure.h"

namespace {

using sv::Arguments;
using sv::Object;
using sv::Value;

// An object with a class operation pair (setName, getName) and room for operations of its own.
class Thing : public Object, public sv::HasProperties, public sv::OwnOperations {
  public:
    std::string name;
    const sv::PropertyTable& properties() const override {
        static const sv::PropertyTable table = sv::PropertyTable()
                                                   .setter<Thing>("setName",
                                                                  [](Thing& t, const Arguments& a) {
                                                                      t.name = *a[0].text();
                                                                      return std::string("named");
                                                                  })
                                                   .getter<Thing>("getName", [](Thing& t) { return t.name; });
        return table;
    }
    // An operation of its own that answers who it ran on and what it was given, as a List.
    void giveEcho(const std::string& operation) {
        setOwnOperation(operation, [](Object& self, const Arguments& a) {
            std::vector<Value> results{Value(dynamic_cast<Thing&>(self).name)};
            for (std::size_t i = 0; i < a.size(); ++i) results.push_back(a[i]);
            return Value(sv::List(std::move(results)));
        });
    }
};

std::shared_ptr<Thing> thing(const std::string& name) {
    auto t = std::make_shared<Thing>();
    t->name = name;
    return t;
}

std::vector<std::string> texts(const Value& v) {
    std::vector<std::string> out;
    if (const auto* list = v.list())
        for (const Value& item : list->items) out.push_back(item.text() ? *item.text() : std::to_string(*item.number()));
    return out;
}

TEST(Delegate, ANamedOperationForwardsItsArgumentsToTheSourceAndReturnsItsResults) {
    auto dest = thing("dest"), src = thing("src");
    src->giveEcho("echo");
    sv::delegate(*dest, src, "echo");
    // Run on src, not on dest, with the same arguments, all results back.
    EXPECT_EQ(texts(sv::callOperation(*dest, "echo", Arguments({Value("a"), Value(2)}))),
              (std::vector<std::string>{"src", "a", "2.000000"}));
    // A class operation of src forwards as well.
    sv::delegate(*dest, src, "setName");
    EXPECT_EQ(*sv::callOperation(*dest, "setName", Arguments({Value("renamed")})).text(), "named");
    EXPECT_EQ(src->name, "renamed");
    EXPECT_EQ(dest->name, "dest");
    // The source's operation is looked up at the call: a later one answers.
    src->setOwnOperation("echo", [](Object&, const Arguments&) { return Value("later"); });
    EXPECT_EQ(*sv::callOperation(*dest, "echo").text(), "later");
}

TEST(Delegate, WithoutANameEveryOperationOfTheSourcesOwnIsForwardedAndNoneOfItsClass) {
    auto dest = thing("dest"), src = thing("src");
    src->giveEcho("first");
    src->giveEcho("second");
    sv::delegate(*dest, src);
    EXPECT_EQ(dest->ownOperationNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(texts(sv::callOperation(*dest, "second", Arguments({Value("x")}))), (std::vector<std::string>{"src", "x"}));
    // dest's class operations stay its own.
    EXPECT_EQ(*sv::callOperation(*dest, "getName").text(), "dest");
    // A source with no operations of its own gives nothing.
    auto plain = thing("plain");
    sv::delegate(*plain, thing("bare"));
    EXPECT_TRUE(plain->ownOperationNames().empty());
}

TEST(Delegate, WhatTheDestinationHadUnderTheNamesIsReplaced) {
    auto dest = thing("dest"), src = thing("src");
    dest->setOwnOperation("echo", [](Object&, const Arguments&) { return Value("dest's own"); });
    src->giveEcho("echo");
    sv::delegate(*dest, src);
    EXPECT_EQ(texts(sv::callOperation(*dest, "echo")), (std::vector<std::string>{"src"}));
    // Even an operation of dest's class: the delegated one answers under the name.
    sv::delegate(*dest, src, "getName");
    EXPECT_EQ(*sv::callOperation(*dest, "getName").text(), "src");
}

TEST(Delegate, MisuseAndAGoneSourceAreErrors) {
    std::vector<std::string> log;
    auto previous = engine::setLogSink([&](std::string_view line) { log.emplace_back(line); });
    auto dest = thing("dest");
    {
        auto src = thing("src");
        src->giveEcho("echo");
        sv::delegate(*dest, src, "echo");
    }
    EXPECT_THROW(sv::callOperation(*dest, "echo"), sv::RaisedError) << "the source is gone";
    EXPECT_THROW(sv::callOperation(*dest, "fly"), sv::RaisedError) << "no such operation";
    EXPECT_FALSE(sv::hasOperation(*dest, "fly"));
    EXPECT_TRUE(sv::hasOperation(*dest, "echo"));
    EXPECT_TRUE(sv::hasOperation(*dest, "setName"));
    Object noOperations;
    EXPECT_THROW(sv::delegate(noOperations, thing("src"), "echo"), sv::AssertionFailed);
    engine::setLogSink(previous);
}

}  // namespace
