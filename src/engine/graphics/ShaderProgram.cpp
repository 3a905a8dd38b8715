#include "engine/graphics/ShaderProgram.h"

#include <atomic>
#include <memory>

namespace engine {
namespace {

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{1};
    return serial++;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)),
      serial_(nextSerial()) {}

Loaded<ShaderProgram> ShaderProgram::make(std::string name, std::string vertexSource, std::string fragmentSource) {
    const auto refuse = [&](const std::string& why) {
        Loaded<ShaderProgram> r;
        r.error = name + ": " + why;
        return r;
    };
    for (const std::string* source : {&vertexSource, &fragmentSource}) {
        if (source->empty()) return refuse("empty shader source");
        if (source->size() > kMaxSourceBytes) return refuse("shader source longer than 64 KiB");
        if (source->find('\0') != std::string::npos) return refuse("shader source holds a zero byte");
    }
    for (const char* word : {"transform", "position", "color"})
        if (vertexSource.find(word) == std::string::npos)
            return refuse(std::string("the vertex shader does not declare \"") + word + "\"");
    if (vertexSource.find("ucolor") == std::string::npos && fragmentSource.find("ucolor") == std::string::npos)
        return refuse("neither shader declares \"ucolor\"");
    Loaded<ShaderProgram> r;
    r.value = std::shared_ptr<ShaderProgram>(
        new ShaderProgram(std::move(name), std::move(vertexSource), std::move(fragmentSource)));
    return r;
}

}  // namespace engine
