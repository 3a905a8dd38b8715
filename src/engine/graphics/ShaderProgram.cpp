#include "engine/graphics/ShaderProgram.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{1};
    return serial++;
}

// A source's preprocessor tokens, enough to follow macros: identifiers, numbers, and every
// other character on its own (so "+=" counts as two, which only overestimates).
struct Line {
    bool directive = false;
    std::vector<std::string_view> tokens;
};

bool identifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Logical lines (a backslash before the line end joins the next), comments left out.
std::vector<Line> tokenize(std::string_view source) {
    std::vector<Line> lines(1);
    bool lineStarted = false;
    for (std::size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '\\' && i + 1 < source.size() && source[i + 1] == '\n') {
            i += 2;
        } else if (c == '\n') {
            lines.emplace_back();
            lineStarted = false;
            ++i;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const std::size_t end = source.find("*/", i + 2);
            i = end == std::string_view::npos ? source.size() : end + 2;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (identifierStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = i;
            const bool number = !identifierStart(c);
            while (i < source.size() && (identifierPart(source[i]) || (number && source[i] == '.'))) ++i;
            lines.back().tokens.push_back(source.substr(start, i - start));
            lineStarted = true;
        } else {
            if (c == '#' && !lineStarted) lines.back().directive = true;
            else lines.back().tokens.push_back(source.substr(i, 1));
            lineStarted = true;
            ++i;
        }
    }
    return lines;
}

struct Macro {
    bool functionLike = false;
    std::vector<std::string_view> parameters;
    std::vector<std::string_view> body;
};

using Macros = std::map<std::string_view, std::vector<Macro>, std::less<>>;

// An upper bound of how many tokens the macros make of a token sequence, as base + per * a for
// arguments of a tokens: a parameter is one copy of its argument, a use of an object-like macro
// is what its body makes, and a call of a function-like one is its body's bound applied to what
// its arguments make. Both parts saturate at `cap`. What the bound cannot follow is a fault of
// its own: a macro that reaches itself, a function-like macro named without its arguments inside
// a macro or an argument (it may be called once substituted), a parameter called as a function,
// a call without its closing parenthesis.
class ExpansionBound {
public:
    ExpansionBound(const Macros& macros, double cap) : macros_(macros), cap_(cap) {}

    double of(const std::vector<std::string_view>& tokens) {
        return sequence(tokens, 0, tokens.size(), nullptr, false).base;
    }
    // Why the bound could not be followed; empty when it could.
    const std::string& fault() const { return fault_; }

private:
    struct Affine {
        double base = 0, per = 0;
    };

    Affine refuse(std::string why) {
        if (fault_.empty()) fault_ = std::move(why);
        return {cap_, cap_};
    }
    Affine saturated(Affine v) const { return {std::min(v.base, cap_), std::min(v.per, cap_)}; }

    Affine sequence(const std::vector<std::string_view>& tokens, std::size_t from, std::size_t to, const Macro* owner,
                    bool inside) {
        // Deeper nesting than any shader needs would cost stack and time here.
        constexpr int kMaxNesting = 256;
        if (nesting_ > kMaxNesting) return refuse("macro calls nested more than 256 deep");
        ++nesting_;
        const Affine total = items(tokens, from, to, owner, inside);
        --nesting_;
        return total;
    }

    Affine items(const std::vector<std::string_view>& tokens, std::size_t from, std::size_t to, const Macro* owner,
                 bool inside) {
        Affine total;
        for (std::size_t i = from; i < to && total.base < cap_ && total.per < cap_ && fault_.empty(); ++i) {
            const std::string_view token = tokens[i];
            const bool call = i + 1 < to && tokens[i + 1] == "(";
            if (owner && std::find(owner->parameters.begin(), owner->parameters.end(), token) != owner->parameters.end()) {
                if (call) return refuse("a macro calls its parameter \"" + std::string(token) + "\" as a function");
                total.per += 1;
                continue;
            }
            const auto found = macros_.find(token);
            if (found == macros_.end()) {
                total.base += 1;
                continue;
            }
            if (active_.count(token)) return refuse("macro \"" + std::string(token) + "\" reaches itself");
            const Affine use = weightOf(token, found->second);
            const bool functionLike = std::any_of(found->second.begin(), found->second.end(),
                                                  [](const Macro& m) { return m.functionLike; });
            if (!functionLike) {
                total.base += use.base;
            } else if (call) {
                const std::size_t close = matching(tokens, i + 1, to);
                if (close == to) return refuse("a call of macro \"" + std::string(token) + "\" is not closed");
                const Affine arguments = sequence(tokens, i + 2, close, owner, true);
                total.base += use.base + use.per * arguments.base;
                total.per += use.per * arguments.per;
                i = close;
            } else if (inside) {
                return refuse("macro \"" + std::string(token) + "\" is named without its arguments inside a macro");
            } else {
                total.base += 1;  // a name only, not expanded
            }
        }
        return saturated(total);
    }

    // What one use makes of its arguments: the heaviest of the name's definitions.
    Affine weightOf(std::string_view name, const std::vector<Macro>& definitions) {
        if (const auto known = weights_.find(name); known != weights_.end()) return known->second;
        active_.insert(name);
        Affine weight;
        for (const Macro& m : definitions) {
            const Affine body = sequence(m.body, 0, m.body.size(), &m, true);
            weight = {std::max(weight.base, body.base), std::max(weight.per, body.per)};
        }
        active_.erase(name);
        weights_[name] = weight;
        return weight;
    }

    static std::size_t matching(const std::vector<std::string_view>& tokens, std::size_t open, std::size_t to) {
        int depth = 0;
        for (std::size_t i = open; i < to; ++i) {
            if (tokens[i] == "(") ++depth;
            if (tokens[i] == ")" && --depth == 0) return i;
        }
        return to;
    }

    const Macros& macros_;
    double cap_;
    std::string fault_;
    int nesting_ = 0;
    std::set<std::string_view, std::less<>> active_;
    std::map<std::string_view, Affine, std::less<>> weights_;
};

}  // namespace

std::string ShaderProgram::sourceFault(std::string_view source) {
    if (source.empty()) return "empty shader source";
    if (source.size() > kMaxSourceBytes) return "shader source longer than 64 KiB";
    if (source.find('\0') != std::string_view::npos) return "shader source holds a zero byte";
    const std::vector<Line> lines = tokenize(source);
    Macros macros;
    std::size_t definitions = 0;
    std::vector<std::string_view> code;
    for (const Line& line : lines) {
        if (!line.directive) {
            code.insert(code.end(), line.tokens.begin(), line.tokens.end());
            continue;
        }
        if (line.tokens.empty() || line.tokens[0] != "define") {
            // Of the other directives only #if and #elif expand macros.
            if (!line.tokens.empty() && (line.tokens[0] == "if" || line.tokens[0] == "elif"))
                code.insert(code.end(), line.tokens.begin() + 1, line.tokens.end());
            continue;
        }
        if (++definitions > kMaxMacroDefinitions)
            return "more than " + std::to_string(kMaxMacroDefinitions) + " macro definitions";
        if (line.tokens.size() < 2 || !identifierStart(line.tokens[1][0])) return "a macro definition without a name";
        Macro macro;
        std::size_t at = 2;
        // Function-like only when the parenthesis follows the name directly.
        const std::string_view name = line.tokens[1];
        if (at < line.tokens.size() && line.tokens[at] == "(" && name.data() + name.size() == line.tokens[at].data()) {
            macro.functionLike = true;
            for (++at; at < line.tokens.size() && line.tokens[at] != ")"; ++at)
                if (line.tokens[at] != ",") macro.parameters.push_back(line.tokens[at]);
            if (at == line.tokens.size()) return "macro \"" + std::string(name) + "\" has no closing parenthesis";
            ++at;
        }
        macro.body.assign(line.tokens.begin() + static_cast<std::ptrdiff_t>(at), line.tokens.end());
        macros[name].push_back(std::move(macro));
    }
    for (const auto& [name, definitions] : macros)
        for (const Macro& m : definitions)
            if (std::find(m.body.begin(), m.body.end(), "#") != m.body.end())
                return "macro \"" + std::string(name) + "\" uses # or ##, which GLSL ES 1.00 does not have";
    ExpansionBound bound(macros, static_cast<double>(kMaxExpandedTokens) + 1);
    const double tokens = bound.of(code);
    if (!bound.fault().empty()) return bound.fault();
    if (tokens > static_cast<double>(kMaxExpandedTokens))
        return "its macros may expand to more than " + std::to_string(kMaxExpandedTokens) + " tokens";
    return {};
}

ShaderProgram::ShaderProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)),
      serial_(nextSerial()) {}

Loaded<ShaderProgram> ShaderProgram::make(std::string name, std::string vertexSource, std::string fragmentSource) {
    const auto refuse = [&](const std::string& why) {
        Loaded<ShaderProgram> r;
        r.error = name + ": " + why;
        return r;
    };
    if (std::string fault = sourceFault(vertexSource); !fault.empty()) return refuse("the vertex shader: " + fault);
    if (std::string fault = sourceFault(fragmentSource); !fault.empty()) return refuse("the fragment shader: " + fault);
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
