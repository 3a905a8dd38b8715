/*
 * Checks that creating an object with a misspelt parameter logs one warning naming the key and the
 * class, and that known keys log nothing. Each case creates its object twice through the same
 * function, first with the known keys and then with the typo added to them. The logger is
 * redirected so that the warnings land in a list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Component.h"
#include "sv/gui/View.h"
#include "sv/layout/VBoxLayout.h"
#include "sv/util/Logger.h"

namespace {

using sv::List;
using sv::Params;

// A key that no class of the object takes is told once, with the key and the class; the keys
// the class knows pass in silence.
class UnknownParameterTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        saved = sv::Logger::logTarget();
        // A log call carries its level first and its message last, so only warnings are kept, and
        // of them only the message.
        sv::Logger::logTarget() = [this](const std::vector<std::string>& args) {
            if (!args.empty() && args[0] == "[warn]") warnings.push_back(args.back());
        };
    }
    void TearDown() override {
        // The redirected target holds this fixture, so the saved one returns before the fixture is
        // destroyed.
        sv::Logger::logTarget() = saved;
        WidgetFixture::TearDown();
    }
    std::vector<std::string> warnings;
    sv::Logger::Target saved;
};

TEST_F(UnknownParameterTest, ATypoIsToldOnceNamingTheKeyAndTheClass) {
    struct Case {
        const char* what;
        // Wraps one class's create so that a single loop can serve them all; the object made is
        // dropped at once.
        std::function<void(const Params&)> make;
        Params known;
        const char* typo;
        const char* className;
    };
    const std::vector<Case> cases = {
        {"sprite", [](const Params& p) { sv::Sprite::create(p); }, {{"loc", List{1, 2}}, {"priority", 3}}, "priorty",
         "sv::Sprite"},
        {"group", [](const Params& p) { sv::Group::create(p); }, {{"name", "g"}}, "nmae", "sv::Group"},
        {"component", [](const Params& p) { sv::Component::create(p); }, {{"themeName", "Button"}}, "themName",
         "sv::Component"},
        {"layer", [](const Params& p) { sv::Layer::create(p); }, {{"priority", 2}}, "touchEnabeld", "sv::Layer"},
        {"layout", [](const Params& p) { sv::VBoxLayout::create(p); }, {{"w", 10}, {"h", 20}, {"gap", List{1, 2}}},
         "align2", "sv::VBoxLayout"},
        // The button applies only its own keys, and leaves the others of its chain aside unsaid.
        {"button", [](const Params& p) { sv::Button2::create(p); },
         {{"x", 1}, {"autoPlayButtonSound", false}, {"name", "b"}, {"visible", true}}, "imagePresed", "sv::Button2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        c.make(c.known);
        // The message on the right is built when the check fails, and the test for empty keeps it
        // from reading a warning that is not there.
        EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings[0]);
        // The known keys stay in, so a single warning also shows that they remain silent beside
        // the typo.
        Params withTypo = c.known;
        withTypo.set(c.typo, 1);
        c.make(withTypo);
        ASSERT_EQ(warnings.size(), 1u);
        // For the first case this reads: unknown parameter "priorty" for sv::Sprite.
        EXPECT_EQ(warnings[0], std::string("unknown parameter \"") + c.typo + "\" for " + c.className);
    }
}

}  // namespace
