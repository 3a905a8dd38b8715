/*
 * Answers shader requests from a cache shared by the program, and on a miss reads the two source
 * files, checks them and builds the program. Failures come back as null and are not stored.
 */
#include "sv/manager/ShaderManager.h"

#include "engine/graphics/ShaderProgram.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

// The transparent comparison lets a string_view be looked up without making a string first.
std::map<std::string, std::shared_ptr<const engine::ShaderProgram>, std::less<>>& shaders() {
    static std::map<std::string, std::shared_ptr<const engine::ShaderProgram>, std::less<>> cache;
    return cache;
}

std::function<bool()>& programmableTest() {
    static std::function<bool()> test;
    return test;
}

}  // namespace

std::shared_ptr<const engine::ShaderProgram> ShaderManager::getShader(std::string_view name) {
    auto& cache = shaders();
    // A hit returns before the device is asked, so a later change of the programmable test does
    // not affect shaders already cached.
    if (const auto found = cache.find(name); found != cache.end()) return found->second;
    std::shared_ptr<const engine::ShaderProgram> shader;
    if (name == BASIC_COLOR_SHADER) {
        shader = simpleColor();
    } else {
        Logger::warn("ShaderManager", "getShader()", "no shader named", name);
    }
    if (shader) cache.emplace(std::string(name), shader);
    return shader;
}

std::shared_ptr<const engine::ShaderProgram> ShaderManager::simpleColor() {
    if (!isProgrammable()) return nullptr;
    const std::string vertex = ResourceManager::readFile(VERTEX_SOURCE);
    const std::string fragment = ResourceManager::readFile(FRAGMENT_SOURCE);
    // Refused here, each by its own file's name, before anything reaches the driver.
    for (const auto& [file, source] : {std::pair{VERTEX_SOURCE, &vertex}, std::pair{FRAGMENT_SOURCE, &fragment}})
        if (const std::string fault = engine::ShaderProgram::sourceFault(*source); !fault.empty()) {
            Logger::error("ShaderManager", "simpleColor()", std::string(file) + ": " + fault);
            return nullptr;
        }
    // Both file names form the program's label, as a fault in joining the two belongs to neither
    // file alone.
    auto made = engine::ShaderProgram::make(std::string(VERTEX_SOURCE) + ", " + std::string(FRAGMENT_SOURCE), vertex,
                                            fragment);
    if (!made) {
        Logger::error("ShaderManager", "simpleColor()", made.error);
        return nullptr;
    }
    return made.value;
}

void ShaderManager::setProgrammableTest(std::function<bool()> isProgrammable) {
    programmableTest() = std::move(isProgrammable);
}

// With no test set the answer is true, so passing an empty function restores the default.
bool ShaderManager::isProgrammable() { return !programmableTest() || programmableTest()(); }

// Users that still hold a shader keep it; the next request builds a new one.
void ShaderManager::clear() { shaders().clear(); }

}  // namespace sv
