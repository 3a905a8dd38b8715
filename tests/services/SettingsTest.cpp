/*
 * Covers how service settings are found and read: which file is chosen, how environment variables
 * override it, and what is logged when the file is faulty. The reader takes the environment as a
 * function, so tests pass lambdas and leave the process's real variables alone.
 */
#include <fstream>

#include "ServicesFixture.h"
#include "support/TemporaryFolder.h"

namespace {

using services::ServiceSettings;

TEST_F(ServicesTest, SettingsComeFromTheFileAndTheEnvironmentWins) {
    engine::testing::TemporaryFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(folder.file("settings.lua")) << "return { twitterUrl = \"http://file.example\", fbUrl = \"http://fb.example\", "
                                                  "facebookAppSecret = \"filesec\" }";
    // A setting's variable is its name in capitals with a prefix: twitterUrl is asked for as
    // BRAMSEL_TWITTER_URL. Here that one overrides the file, the empty BRAMSEL_FB_URL does not,
    // and amberleafUrl, in neither place, stays unset.
    const auto settings = ServiceSettings::read(folder.file("settings.lua"), [](const std::string& variable) {
        if (variable == "BRAMSEL_TWITTER_URL") return std::optional<std::string>("http://env.example");
        // An empty variable leaves the file's value.
        if (variable == "BRAMSEL_FB_URL") return std::optional<std::string>("");
        return std::optional<std::string>();
    });
    EXPECT_EQ(settings.get("twitterUrl"), "http://env.example");
    EXPECT_EQ(settings.get("fbUrl"), "http://fb.example");
    EXPECT_EQ(settings.get("amberleafUrl"), std::nullopt);
    // Only the app secret is listed; the addresses are settings too but are not secret.
    EXPECT_EQ(settings.secretValues(), std::vector<std::string>{"filesec"});
    EXPECT_TRUE(log.empty());
}

TEST_F(ServicesTest, FaultsOfTheSettingsFileAreLoggedByNameNeverByValue) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // One case each for a misspelt name, a number where text is wanted, and a table that does not
    // parse. The tables have no leading "return", unlike the file above, and the first two cases
    // show that this form is read as well.
    const Case cases[] = {
        {"{ twiterUrl = \"http://typo.example\" }", "unknown setting twiterUrl"},
        {"{ facebookAppSecret = 1234567 }", "facebookAppSecret is not text"},
        {"{ facebookAppSecret = \"hidden1\" \"hidden2\" }", "does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        engine::testing::TemporaryFolder folder;
        std::ofstream(folder.file("settings.lua")) << c.text;
        // An empty function stands for an environment with nothing set.
        const auto settings = ServiceSettings::read(folder.file("settings.lua"), {});
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
        // Fragments of all the values are looked for in each case: "typo" is part of the address,
        // and "hidden" matches both halves of the broken secret. The setting's name may be logged,
        // its value may not.
        for (const char* value : {"typo", "1234567", "hidden"}) EXPECT_EQ(log[0].find(value), std::string::npos) << log[0];
        EXPECT_TRUE(settings.secretValues().empty());
    }
}

TEST_F(ServicesTest, AMissingSettingsFileIsNoFault) {
    engine::testing::TemporaryFolder folder;
    // The file was never created. Reading it gives empty settings and no log line, so running
    // without settings is a normal state.
    const auto settings = ServiceSettings::read(folder.file("none.lua"), {});
    EXPECT_FALSE(settings.has("amberleafUrl"));
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

// Works on path text alone, so neither the folders nor the files need to exist. A file named by
// the environment wins over the documents folder; with neither, the result is an empty path.
TEST(ServiceSettingsFile, TheEnvironmentNamesTheFileElseTheDocumentsFolderHoldsIt) {
    const auto none = [](const std::string&) { return std::optional<std::string>(); };
    const auto named = [](const std::string& v) {
        return v == "BRAMSEL_SETTINGS_FILE" ? std::optional<std::string>("/elsewhere/s.lua") : std::nullopt;
    };
    EXPECT_EQ(services::ServiceSettings::settingsFile("/docs", none), "/docs/service-settings.lua");
    EXPECT_EQ(services::ServiceSettings::settingsFile("/docs", named), "/elsewhere/s.lua");
    EXPECT_EQ(services::ServiceSettings::settingsFile("", none), "");
}

}  // namespace
