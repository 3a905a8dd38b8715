// Whatever the shader source check lets through must hold no more macro definitions than its
// cap, counted here on its own; whatever it refuses, it refuses with a reason. A source that makes
// the check itself run long shows as a libFuzzer timeout.
//   build/fuzz/bin/shader_source_fuzz fuzz/corpus-work/shader -dict=fuzz/shader.dict
// with fuzz/corpus-work/shader a working copy of fuzz/corpus/shader.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/graphics/ShaderProgram.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "shader_source_fuzz: %s\n", what);
    std::abort();
}

// Lines that begin, after blanks, with "#" and then the word "define": a count that joins no
// lines and skips no comments, so it can only count more than the check does.
std::size_t defineLines(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        std::size_t i = 0;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i < line.size() && line[i] == '#') {
            ++i;
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            const bool word = i + 6 >= line.size() || !(std::isalnum(static_cast<unsigned char>(line[i + 6])) ||
                                                         line[i + 6] == '_');
            if (line.substr(i, 6) == "define" && word) ++count;
        }
        at = end + 1;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const std::string refused = engine::ShaderProgram::sourceFault(text);
    if (!refused.empty()) return 0;
    if (text.empty() || text.size() > engine::ShaderProgram::kMaxSourceBytes) fault("a source of the wrong size passed");
    // Comments and joined lines can hide a "#define" from the simple count, never add one.
    if (text.find("/*") == std::string_view::npos && text.find('\\') == std::string_view::npos &&
        defineLines(text) > engine::ShaderProgram::kMaxMacroDefinitions)
        fault("more macro definitions than the cap passed");
    return 0;
}
