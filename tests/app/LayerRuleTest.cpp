#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

// The layers of the code, each seeing only those below it: engine <- sv <- kit <- game <-
// screens, effects, services <- app. A file under src/<layer>/ that includes a header of a
// layer above its own, or of a peer beside it, breaks the rule.
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& layerRanks() {
    static const std::map<std::string, int> ranks = {{"engine", 0},  {"sv", 1},       {"kit", 2},      {"game", 3},
                                                     {"screens", 4}, {"effects", 4}, {"services", 4}, {"app", 5}};
    return ranks;
}

// The layer folder that a path below src lies in.
std::optional<std::string> layerOf(const fs::path& relativeToSrc) {
    if (relativeToSrc.empty()) return std::nullopt;
    const std::string first = relativeToSrc.begin()->string();
    if (layerRanks().count(first) == 0) return std::nullopt;
    return first;
}

// The layer of an included header: a path next to the including file when one is there,
// else a path from src.
std::optional<std::string> includedLayer(const fs::path& src, const fs::path& file, const std::string& include) {
    const fs::path beside = (file.parent_path() / include).lexically_normal();
    if (fs::exists(beside)) {
        const fs::path relative = beside.lexically_relative(src);
        if (!relative.empty() && *relative.begin() != "..") return layerOf(relative);
        return std::nullopt;
    }
    return layerOf(fs::path(include).lexically_normal());
}

// "file: includes header (layer above layer)" for every breach, in path order.
std::vector<std::string> layerRuleBreaches(const fs::path& src) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> breaches;
    for (const fs::path& file : files) {
        const std::string extension = file.extension().string();
        if (extension != ".h" && extension != ".hpp" && extension != ".cpp" && extension != ".cc") continue;
        const std::optional<std::string> own = layerOf(file.lexically_relative(src));
        if (!own) continue;
        std::ifstream in(file);
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(text, match, includeLine)) continue;
            const std::optional<std::string> other = includedLayer(src, file, match[1].str());
            if (!other || *other == *own) continue;
            if (layerRanks().at(*other) >= layerRanks().at(*own))
                breaches.push_back(file.lexically_relative(src).string() + ":" + std::to_string(lineNumber) +
                                   ": includes " + match[1].str() + " (" + *other + " is not below " + *own + ")");
        }
    }
    return breaches;
}

TEST(LayerRule, NoFileIncludesALayerAboveItsOwn) {
    const std::vector<std::string> breaches = layerRuleBreaches(fs::path(LINES_SOURCE_DIR) / "src");
    std::string listed;
    for (const std::string& breach : breaches) listed += "\n  " + breach;
    EXPECT_TRUE(breaches.empty()) << "wrong-way includes:" << listed;
}

// The check itself, on a tree of its own: it must see what it is there to see.
TEST(LayerRule, TheCheckFindsWrongWayIncludesOfEveryForm) {
    engine::testing::TemporaryFolder folder;
    const fs::path src = folder.path() / "src";
    const auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((src / name).parent_path());
        std::ofstream(src / name) << text;
    };
    write("engine/core/Clock.h", "#pragma once\n");
    write("sv/display/Sprite.h", "#include \"engine/core/Clock.h\"\n");
    write("kit/Utils.h", "#include <sv/display/Sprite.h>\n#include \"kit/Other.h\"\n");
    write("kit/Other.h", "#pragma once\n");
    write("game/Rules.cpp", "#include \"kit/Utils.h\"\n  #  include \"screens/GameScene.h\"\n");
    write("screens/GameScene.h", "#include \"game/Rules.h\"\n#include \"effects/Fx.h\"\n");
    write("effects/Fx.h", "#include \"../app/Main.h\"\n");
    write("app/Main.h", "#include \"screens/GameScene.h\"\n#include \"effects/Fx.h\"\n");
    write("engine/core/Bad.cpp", "#include \"sv/display/Sprite.h\"\n");
    const std::vector<std::string> expected = {
        "effects/Fx.h:1: includes ../app/Main.h (app is not below effects)",
        "engine/core/Bad.cpp:1: includes sv/display/Sprite.h (sv is not below engine)",
        "game/Rules.cpp:2: includes screens/GameScene.h (screens is not below game)",
        "screens/GameScene.h:2: includes effects/Fx.h (effects is not below screens)",
    };
    EXPECT_EQ(layerRuleBreaches(src), expected);
}

}  // namespace
