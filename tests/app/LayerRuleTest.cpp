#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

// The layers of the code, each seeing only those below it: engine <- sv <- kit <- game <-
// screens, effects, services <- app. Inside the engine each subsystem sees only those its library
// links, and the rules engine (game/rules) sees only the kit's lists, timers and sound record and
// the engine's core and data. A file that includes a header of a unit it may not see breaks the
// rule: one above its own, or a peer beside it.
namespace {

namespace fs = std::filesystem;

struct Unit {
    std::string name;
    std::vector<std::string> sees;  // the units directly below it; what those see, it sees too
};

// Kept in step with the libraries' links in the CMakeLists.txt of src/ and its folders.
const std::vector<Unit>& units() {
    static const std::vector<Unit> table = {
        {"engine/core", {}},
        {"engine/animation", {"engine/core"}},
        {"engine/math", {}},
        {"engine/data", {"engine/core"}},
        {"engine/graphics", {"engine/core", "engine/math", "engine/data"}},
        {"engine/render", {"engine/graphics"}},
        {"engine/scene", {"engine/graphics"}},
        {"engine/text", {"engine/scene"}},
        {"engine/particles", {"engine/scene", "engine/animation"}},
        {"engine/audio", {"engine/data"}},
        {"engine/input", {"engine/core", "engine/math"}},
        {"engine/platform", {"engine/render", "engine/scene", "engine/audio", "engine/input"}},
        {"sv", {"engine/platform", "engine/text", "engine/particles"}},
        {"kit_base", {"engine/core"}},
        {"kit", {"sv", "kit_base"}},
        {"game/rules", {"kit_base", "engine/data"}},
        {"game", {"game/rules", "kit"}},
        {"screens", {"game"}},
        {"effects", {"game"}},
        {"services", {"game"}},
        {"app", {"screens", "effects", "services"}},
    };
    return table;
}

// The kit's files that need nothing of the framework (the kit_base library, src/kit/CMakeLists.txt).
const std::set<std::string>& kitBaseFiles() {
    static const std::set<std::string> files = {"kit/KVNList.h",   "kit/LinkedList.h",    "kit/KVNTimer.h",
                                                "kit/KVNTimer.cpp", "kit/SoundRequest.h", "kit/utils/ShuffleArray.h"};
    return files;
}

// Whether `unit` may include a header of `other`: itself, or anything below it.
bool sees(const std::string& unit, const std::string& other) {
    if (unit == other) return true;
    for (const Unit& u : units())
        if (u.name == unit)
            for (const std::string& below : u.sees)
                if (sees(below, other)) return true;
    return false;
}

// The unit that a path below src lies in: the longest folder of the table that holds it.
std::optional<std::string> layerOf(const fs::path& relativeToSrc) {
    const std::string path = relativeToSrc.generic_string();
    if (kitBaseFiles().count(path) != 0) return "kit_base";
    std::optional<std::string> found;
    for (const Unit& u : units())
        if (path.rfind(u.name + "/", 0) == 0 && (!found || u.name.size() > found->size())) found = u.name;
    return found;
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
            if (!other || sees(*own, *other)) continue;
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
    write("engine/text/Label.cpp", "#include \"engine/scene/Prop.h\"\n#include \"engine/render/Renderer.h\"\n");
    write("engine/audio/Sound.cpp", "#include \"engine/data/Loaded.h\"\n#include \"engine/input/Input.h\"\n");
    write("game/rules/Board.cpp",
          "#include \"kit/KVNList.h\"\n#include \"engine/data/Record.h\"\n#include \"kit/KVN.h\"\n"
          "#include \"engine/math/Geometry.h\"\n");
    write("game/Control.cpp", "#include \"game/rules/Board.h\"\n#include \"sv/display/Sprite.h\"\n");
    const std::vector<std::string> expected = {
        "effects/Fx.h:1: includes ../app/Main.h (app is not below effects)",
        "engine/audio/Sound.cpp:2: includes engine/input/Input.h (engine/input is not below engine/audio)",
        "engine/core/Bad.cpp:1: includes sv/display/Sprite.h (sv is not below engine/core)",
        "engine/text/Label.cpp:2: includes engine/render/Renderer.h (engine/render is not below engine/text)",
        "game/Rules.cpp:2: includes screens/GameScene.h (screens is not below game)",
        "game/rules/Board.cpp:3: includes kit/KVN.h (kit is not below game/rules)",
        "game/rules/Board.cpp:4: includes engine/math/Geometry.h (engine/math is not below game/rules)",
        "screens/GameScene.h:2: includes effects/Fx.h (effects is not below screens)",
    };
    EXPECT_EQ(layerRuleBreaches(src), expected);
}

}  // namespace
