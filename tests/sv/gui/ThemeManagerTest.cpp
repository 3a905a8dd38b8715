/*
 * Loads theme files written into a temporary folder and checks what they do to the shared theme
 * manager. A valid file replaces the whole set for components created later, while a malformed one
 * is logged and leaves the current set in place. The resource root and the log target are
 * redirected around each test, since both are shared by the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WidgetFixture.h"
#include "sv/gui/Component.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/ThemeManager.h"
#include "sv/util/Logger.h"

namespace {

using sv::ThemeManager;
namespace fs = std::filesystem;

// Theme files in a folder of the test's own; the default theme set comes back afterwards.
class ThemeManagerTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        root_ = fs::temp_directory_path() / ("theme-test-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(root_);
        savedLog_ = sv::Logger::logTarget();
        // Counts every log call that has arguments, whatever its level. The function holds this,
        // so it must be taken out again before the fixture is gone.
        sv::Logger::logTarget() = [this](const std::vector<std::string>& a) { warnings += a.size() > 0; };
    }
    void TearDown() override {
        // The manager is one shared instance, so a theme loaded here would otherwise reach the
        // tests that follow.
        ThemeManager::instance().setTheme(sv::Theme::defaultTheme());
        sv::Logger::logTarget() = savedLog_;
        sv::ResourceManager::setRoot(savedRoot_);
        fs::remove_all(root_);
        WidgetFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    int warnings = 0;

  private:
    fs::path root_, savedRoot_;
    sv::Logger::Target savedLog_;
};

TEST_F(ThemeManagerTest, ThemeFileReplacesTheSetForComponentsMadeAfterIt) {
    auto before = sv::Component::create({{"themeName", "Panel"}});
    int changes = 0;
    ThemeManager::instance().addEventListener(ThemeManager::EVENT_THEME_CHANGED, [&](sv::Event&) { ++changes; });
    write("dark.theme", R"({ Panel = { normal = { backgroundColor = { 0.1, 0.1, 0.2, 1 }, textSize = 18 },
                                      disabled = { textColor = { 0.5, 0.5, 0.5, 1 }, shaded = true } } })");
    ASSERT_TRUE(ThemeManager::instance().setTheme(std::string_view("dark.theme")));
    // Setting the theme already in use succeeds but announces nothing, so the count stays at 1.
    EXPECT_TRUE(ThemeManager::instance().setTheme(std::string_view("dark.theme")));
    EXPECT_EQ(changes, 1);

    auto after = sv::Component::create({{"themeName", "Panel"}});
    EXPECT_EQ(after->getStyle("textSize").number(), 18);
    // The items count from 0 here, so index 2 is the third number of the colour, 0.2.
    EXPECT_EQ(after->getStyle("backgroundColor").list()->items[2].number(), 0.2);
    EXPECT_EQ(after->getStyle("shaded", "disabled").flag(), true);
    EXPECT_EQ(*before->getStyle("backgroundSkin").text(), "skins/panel.png");
    // The file names Panel alone, and the set is replaced rather than merged, so Button has no
    // theme left.
    EXPECT_EQ(ThemeManager::instance().getComponentTheme("Button"), nullptr);
}

TEST_F(ThemeManagerTest, FileThatHoldsNoThemeSetChangesNothing) {
    // In order: a component that is no table, a number as a component's key, a list inside a list,
    // a list that starts at 2, a style value without a name, and a file that breaks off.
    const char* bad[] = {
        "{ Panel = 3 }",
        "{ [1] = { normal = {} } }",
        "{ Panel = { normal = { c = { { 1 } } } } }",
        "{ Panel = { normal = { c = { [2] = 1 } } } }",
        "{ Panel = { normal = { 7 } } }",
        "{ Panel = ",
    };
    for (const char* text : bad) {
        write("bad.theme", text);
        EXPECT_FALSE(ThemeManager::instance().setTheme(std::string_view("bad.theme"))) << text;
    }
    // Each bad file logs exactly once.
    EXPECT_EQ(warnings, static_cast<int>(std::size(bad)));
    EXPECT_NE(ThemeManager::instance().getComponentTheme("Button"), nullptr);
    // A file that does not exist raises an error, unlike one with bad content, which returns
    // false.
    EXPECT_THROW(ThemeManager::instance().setTheme(std::string_view("missing.theme")), sv::RaisedError);
}

}  // namespace
