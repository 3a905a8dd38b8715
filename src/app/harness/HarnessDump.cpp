/*
 * Builds a plain text picture of the screen, so a script can read what is drawn without looking at
 * pixels. The scene names come first, then a walk through the scene manager's nested render lists
 * numbers the layers and writes a line for each visible prop. A prop's line comes from the class
 * of the prop or of its deck, with texture paths and atlas frames turned into short names. Nothing
 * is kept between calls.
 */
#include "app/harness/HarnessDump.h"

#include <cstdio>
#include <functional>
#include <sstream>

#include "engine/graphics/Texture.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextBox.h"
#include "kit/TexturePacker.h"
#include "sv/display/Scene.h"
#include "sv/manager/ResourceManager.h"
#include "sv/manager/SceneManager.h"

namespace app {
namespace {

// Negative zero compares equal to 0, so it prints as 0.00 and not as -0.00.
std::string fixed(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v == 0 ? 0.0 : v);
    return buffer;
}

// A texture by its path under the resource root, when it has one there.
std::string textureName(const engine::Texture* texture) {
    if (texture == nullptr) return "-";
    std::string path = texture->path();
    if (path.empty()) return "(pixels)";
    // The slash belongs to the prefix, so a folder whose name merely starts like the root's is
    // left whole.
    const std::string root = sv::ResourceManager::getRoot().string() + "/";
    if (path.rfind(root, 0) == 0) path.erase(0, root.size());
    return path;
}

// The atlas frame a prop shows: "<atlas id>:<frame name>".
std::string frameName(const engine::QuadList& deck, int index) {
    // Atlases are matched by the deck's address, not by content. A deck outside the maps, or an
    // index without a name, falls through to the texture's name and number, as in "a.png#3".
    for (const auto& [id, map] : kit::tpMaps()) {
        if (map.deck.get() != &deck) continue;
        for (const auto& [name, i] : map.names) {
            if (i == index) return id + ":" + name;
        }
    }
    return textureName(deck.texture().get()) + "#" + std::to_string(index);
}

std::string describe(const engine::Prop& prop, const engine::Layer& layer) {
    std::string kind = "prop", what = "-";
    // The text test looks at the prop itself, the later ones at its deck. A cast from a null deck
    // gives null, so a prop without one stays "prop -".
    if (const auto* text = dynamic_cast<const engine::TextBox*>(&prop)) {
        kind = "text";
        what = "\"" + text->string() + "\"";
    } else if (const auto* frames = dynamic_cast<const engine::QuadList*>(prop.deck().get())) {
        kind = "frame";
        what = frameName(*frames, prop.index());
    } else if (const auto* quad = dynamic_cast<const engine::Quad*>(prop.deck().get())) {
        kind = "image";
        what = textureName(quad->texture().get());
    } else if (dynamic_cast<const engine::ScriptDeck*>(prop.deck().get()) != nullptr) {
        kind = "drawing";
    }
    const engine::Vec2 at = prop.worldLoc();
    const engine::Vec3 scale = prop.scl();
    // The layer passes on its scene's colour (a fade) to everything it draws.
    const engine::Color own = prop.worldColor(), passed = layer.worldColor();
    // Channels multiply, so a prop at alpha 0.50 in a layer at 0.50 is listed with 0.25.
    const engine::Color c{own.r * passed.r, own.g * passed.g, own.b * passed.b, own.a * passed.a};
    std::ostringstream line;
    line << kind << " " << what << " at " << fixed(at.x) << " " << fixed(at.y) << " scale " << fixed(scale.x) << " "
         << fixed(scale.y) << " colour " << fixed(c.r) << " " << fixed(c.g) << " " << fixed(c.b) << " " << fixed(c.a)
         << " priority " << prop.priority();
    return line.str();
}

}  // namespace

std::string dumpScreen() {
    const auto& manager = sv::SceneManager::instance();
    std::ostringstream out;
    out << "scenes:";
    for (const auto& scene : manager->getScenes()) out << " " << scene->getName();
    if (manager->isTransitioning()) out << " (transitioning)";
    out << "\n";
    int layerNumber = 0;
    // A std::function, because the lambda has to call itself by name for nested lists.
    std::function<void(const engine::RenderList&)> walk = [&](const engine::RenderList& list) {
        for (const auto& entry : list.entries) {
            if (entry.list) walk(*entry.list);
            if (!entry.layer) continue;
            // Counted before visibility is tested, so a layer with nothing visible still uses up a
            // number.
            ++layerNumber;
            for (const auto& prop : entry.layer->propsInDrawOrder()) {
                if (prop->visible()) out << "layer " << layerNumber << " " << describe(*prop, *entry.layer) << "\n";
            }
        }
    };
    walk(*manager->getRenderList());
    return out.str();
}

}  // namespace app
