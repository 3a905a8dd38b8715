/*
 * Checks how the service settings are gathered from a settings file and from environment
 * variables, and what is logged when they are faulty. The tests write a file into a temporary
 * folder, call ServiceSettings::read() with a lookup function in place of the real environment,
 * and compare the values and the fixture's log. Faults must be reported by the setting's name
 * without showing its value, since a value can be a secret. The last test covers only the choice
 * of the file's path.
 */
#include <fstream>

#include "ServicesFixture.h"
#include "support/TemporaryFolder.h"

namespace {

using services::ServiceSettings;

TEST_F(ServicesTest, SettingsComeFromTheFileAndTheEnvironmentWins) {
    engine::testing::TemporaryFolder folder;
    std::ofstream(folder.file("settings.lua")) << "return { twitterUrl = \"http://file.example\", fbUrl = \"http://fb.example\", "
                                                  "facebookAppSecret = \"filesec\" }";
    // The lookup is asked by variable name, BRAMSEL_TWITTER_URL for twitterUrl for instance, and
    // returns nullopt for a variable that is not set.
    const auto settings = ServiceSettings::read(folder.file("settings.lua"), [](const std::string& variable) {
        if (variable == "BRAMSEL_TWITTER_URL") return std::optional<std::string>("http://env.example");
        // An empty variable leaves the file's value.
        if (variable == "BRAMSEL_FB_URL") return std::optional<std::string>("");
        return std::optional<std::string>();
    });
    EXPECT_EQ(settings.get("twitterUrl"), "http://env.example");
    EXPECT_EQ(settings.get("fbUrl"), "http://fb.example");
    EXPECT_EQ(settings.get("amberleafUrl"), std::nullopt);
    // Only the app secret counts as a secret value; the addresses read beside it do not.
    EXPECT_EQ(settings.secretValues(), std::vector<std::string>{"filesec"});
    EXPECT_TRUE(log.empty());
}

TEST_F(ServicesTest, FaultsOfTheSettingsFileAreLoggedByNameNeverByValue) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // A misspelt name, a value of the wrong type and a text that does not parse. The tables stand
    // here without "return", a form the reader accepts as well.
    const Case cases[] = {
        {"{ twiterUrl = \"http://typo.example\" }", "unknown setting twiterUrl"},
        {"{ facebookAppSecret = 1234567 }", "facebookAppSecret is not text"},
        {"{ facebookAppSecret = \"hidden1\" \"hidden2\" }", "does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log belongs to the fixture and lives through all cases, so it is emptied for the
        // count of one line to hold.
        log.clear();
        engine::testing::TemporaryFolder folder;
        std::ofstream(folder.file("settings.lua")) << c.text;
        const auto settings = ServiceSettings::read(folder.file("settings.lua"), {});
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
        // Parts of the values from all three cases are looked for each time; "hidden" catches both
        // hidden1 and hidden2.
        for (const char* value : {"typo", "1234567", "hidden"}) EXPECT_EQ(log[0].find(value), std::string::npos) << log[0];
        // A secret that was refused, such as the number 1234567, is not kept either.
        EXPECT_TRUE(settings.secretValues().empty());
    }
}

// The addresses that settings give are opened as they stand: only web addresses may come from
// there, from the file or the environment alike.
TEST_F(ServicesTest, AnAddressSettingTakesOnlyAWebAddress) {
    // The scheme is matched without regard to case and needs both slashes and something after
    // them. Blanks and line breaks rule an address out even when its start is good.
    const struct {
        const char* value;
        bool kept;
    } cases[] = {
        {"http://maker.example/", true},
        {"https://maker.example/page?id=1", true},
        {"HTTPS://Maker.Example", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"fb://profile/1", false},
        {"http://", false},
        {"https:maker.example", false},
        {"http://maker.example/\nforged", false},
        {"http://maker example", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const bool fromFile : {true, false}) {
            log.clear();
            engine::testing::TemporaryFolder folder;
            std::string text = c.value;
            // A raw line break would end the quoted string in the file, so it is written as a
            // backslash and an n. The search then goes on behind both characters: the break at
            // index 21 of the forged address is replaced and the next search starts at 23.
            for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.replace(at, 1, "\\n");
            // In the environment round no file is written, so a missing file must add no log line
            // of its own.
            if (fromFile) std::ofstream(folder.file("settings.lua")) << "{ amberleafUrl = \"" << text << "\" }";
            const auto settings = ServiceSettings::read(folder.file("settings.lua"), [&](const std::string& variable) {
                if (!fromFile && variable == "BRAMSEL_AMBERLEAF_URL") return std::optional<std::string>(c.value);
                return std::optional<std::string>();
            });
            // A kept address comes back unchanged, capitals included.
            EXPECT_EQ(settings.get("amberleafUrl"), c.kept ? std::optional<std::string>(c.value) : std::nullopt);
            if (c.kept) {
                EXPECT_TRUE(log.empty());
            } else {
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("amberleafUrl is not an http or https address; left unset"), std::string::npos)
                    << log[0];
                EXPECT_EQ(log[0].find(c.value), std::string::npos) << log[0];
            }
        }
    }
}

// A name is logged, so what it holds must not make a line of its own in the log.
TEST_F(ServicesTest, ALoggedSettingNameCannotForgeALogLine) {
    engine::testing::TemporaryFolder folder;
    // The file holds these as escape sequences, and reading it turns them into real control
    // characters inside the name. The log must show them written out as escapes again.
    std::ofstream(folder.file("settings.lua")) << "{ [\"x\\n[info]\\tforged\\r\\x01\"] = \"v\" }";
    const auto settings = ServiceSettings::read(folder.file("settings.lua"), {});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].find_first_of("\n\r\x01"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("unknown setting x\\n[info]\\tforged\\r\\x01"), std::string::npos) << log[0];
}

TEST_F(ServicesTest, AMissingSettingsFileIsNoFault) {
    engine::testing::TemporaryFolder folder;
    // Unlike a file that does not parse, an absent one is a normal state: settings are simply
    // unset.
    const auto settings = ServiceSettings::read(folder.file("none.lua"), {});
    EXPECT_FALSE(settings.has("amberleafUrl"));
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

TEST(ServiceSettingsFile, TheEnvironmentNamesTheFileElseTheDocumentsFolderHoldsIt) {
    const auto none = [](const std::string&) { return std::optional<std::string>(); };
    const auto named = [](const std::string& v) {
        return v == "BRAMSEL_SETTINGS_FILE" ? std::optional<std::string>("/elsewhere/s.lua") : std::nullopt;
    };
    // The variable wins over the documents folder; without it the fixed file name is appended to
    // the folder.
    EXPECT_EQ(services::ServiceSettings::settingsFile("/docs", none), "/docs/service-settings.lua");
    EXPECT_EQ(services::ServiceSettings::settingsFile("/docs", named), "/elsewhere/s.lua");
    EXPECT_EQ(services::ServiceSettings::settingsFile("", none), "");
}

}  // namespace
