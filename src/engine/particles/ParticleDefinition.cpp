#include "engine/particles/ParticleDefinition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/data/XmlTree.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// The registers of the programs.
enum Register : int {
    kSpeed = 1, kAngle, kCos, kSin, kStartSize, kEndSize,
    kStartRed, kStartGreen, kStartBlue, kStartAlpha, kEndRed, kEndGreen, kEndBlue, kEndAlpha,
    kGravityX, kGravityY, kRegisters = kGravityY,
};

struct Reader {
    const XmlElement& root;
    std::string error;

    // A number of an element's attribute: `fallback` when the element is missing, an error when
    // the element is there and its attribute is missing or not a finite number.
    double number(std::string_view element, std::string_view attribute, double fallback, bool required = false) {
        if (!error.empty()) return fallback;
        const XmlElement* e = root.firstChild(element);
        if (!e) {
            if (required) error = "missing <" + std::string(element) + ">";
            return fallback;
        }
        const std::string* text = e->attribute(attribute);
        if (!text) {
            error = "<" + std::string(element) + "> has no attribute \"" + std::string(attribute) + "\"";
            return fallback;
        }
        double value = 0;
        const char* begin = text->data();
        const char* end = begin + text->size();
        while (begin < end && *begin == ' ') ++begin;
        if (begin < end && *begin == '+') ++begin;
        const auto [stop, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || stop != end || !std::isfinite(value)) {
            error = "<" + std::string(element) + "> " + std::string(attribute) + "=\"" + text->substr(0, 40) +
                    "\" is not a number";
            return fallback;
        }
        return value;
    }
    double value(std::string_view element, double fallback = 0, bool required = false) {
        return number(element, "value", fallback, required);
    }
    void check(bool ok, const std::string& why) {
        if (error.empty() && !ok) error = why;
    }
};

ParticleOperand reg(int n) { return ParticleOperand::reg(n); }
ParticleOperand constant(double v) { return ParticleOperand::constant(static_cast<float>(v)); }
ParticleOperand attr(ParticleAttribute a) { return ParticleOperand::attribute(a); }

BlendMode blendOf(double source, double destination) {
    constexpr int kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
    const int s = static_cast<int>(source), d = static_cast<int>(destination);
    if (d == kOne) return s == kSrcAlpha ? BlendMode::AlphaAdd : BlendMode::Add;
    (void)kOneMinusSrcAlpha;
    return BlendMode::Normal;
}

}  // namespace

ParticleState ParticleDefinition::state() const {
    ParticleState s;
    s.minLife = std::max(0.0f, lifespan - lifespanVariance);
    s.maxLife = std::max(s.minLife, lifespan + lifespanVariance);
    s.init = init;
    s.render = render;
    return s;
}

Loaded<ParticleDefinition> ParticleDefinition::parse(std::string_view text, std::string_view name,
                                                     std::string_view folder) {
    Loaded<ParticleDefinition> result;
    const auto fail = [&](const std::string& why) {
        result.value.reset();
        result.error = std::string(name) + ": " + why;
        return result;
    };
    if (text.size() > kMaxFileBytes) return fail("larger than 1 MiB");
    XmlLimits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxDepth = 8;
    limits.maxElements = 4096;
    const XmlDocument doc = parseXml(text, limits);
    if (!doc.root) return fail(doc.error.empty() ? "not XML" : doc.error);
    if (doc.root->name != "particleEmitterConfig") return fail("the root element is not <particleEmitterConfig>");
    Reader r{*doc.root, {}};

    auto def = std::make_shared<ParticleDefinition>();
    const XmlElement* texture = doc.root->firstChild("texture");
    const std::string* textureName = texture ? texture->attribute("name") : nullptr;
    if (!textureName || textureName->empty()) return fail("no texture name");
    if (textureName->find('\0') != std::string::npos) return fail("the texture name holds a zero byte");
    // A texture is found beside the file, never anywhere on the disk.
    if (std::filesystem::path(*textureName).is_absolute()) return fail("the texture path is absolute");
    def->texture = folder.empty() ? *textureName : (std::filesystem::path(folder) / *textureName).lexically_normal().string();

    const double maxParticles = r.value("maxParticles", 0, true);
    r.check(maxParticles >= 1 && maxParticles <= kMaxParticles, "maxParticles is not between 1 and 10000");
    const double life = r.value("particleLifeSpan", 0, true);
    const double lifeVariance = r.value("particleLifespanVariance");
    // Checked as the system keeps it: a life above 0 as written may be none in a float.
    r.check(static_cast<float>(life) > 0 && life <= kMaxSeconds, "particleLifeSpan is not above 0 and at most 3600 s");
    r.check(lifeVariance >= 0 && lifeVariance <= kMaxSeconds, "particleLifespanVariance is not between 0 and 3600 s");
    const double duration = r.value("duration", -1);
    r.check(duration == -1 || (duration >= 0 && duration <= kMaxSeconds), "duration is neither -1 nor 0 to 3600 s");
    const double varianceX = r.number("sourcePositionVariance", "x", 0);
    const double varianceY = r.number("sourcePositionVariance", "y", 0);
    const double speed = r.value("speed"), speedVariance = r.value("speedVariance");
    const double angle = r.value("angle"), angleVariance = r.value("angleVariance");
    const double gravityX = r.number("gravity", "x", 0), gravityY = r.number("gravity", "y", 0);
    const double startSize = r.value("startParticleSize", 1), startSizeVariance = r.value("startParticleSizeVariance");
    const double endSize = r.value("finishParticleSize", startSize),
                 endSizeVariance = r.value("FinishParticleSizeVariance");
    const double rotationStart = r.value("rotationStart"), rotationEnd = r.value("rotationEnd");
    double colours[4][4] = {};
    const char* colourNames[4] = {"startColor", "startColorVariance", "finishColor", "finishColorVariance"};
    const char* parts[4] = {"red", "green", "blue", "alpha"};
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) colours[c][p] = r.number(colourNames[c], parts[p], c % 2 == 0 ? 1 : 0);
    const double blendSource = r.value("blendFuncSource", 770), blendDestination = r.value("blendFuncDestination", 771);
    for (double v : {varianceX, varianceY, speed, speedVariance, angle, angleVariance, gravityX, gravityY, startSize,
                     startSizeVariance, endSize, endSizeVariance, rotationStart, rotationEnd})
        r.check(std::fabs(v) <= 1e7, "a value lies beyond 10000000");
    if (!r.error.empty()) return fail(r.error);

    def->maxParticles = static_cast<int>(maxParticles);
    def->stateSize = kRegisters;
    def->lifespan = static_cast<float>(life);
    def->lifespanVariance = static_cast<float>(lifeVariance);
    def->duration = static_cast<float>(duration);
    def->blend = blendOf(blendSource, blendDestination);
    def->emitterRect = {static_cast<float>(-varianceX), static_cast<float>(-varianceY), static_cast<float>(varianceX),
                        static_cast<float>(varianceY)};
    // The system holds maxParticles living a lifespan each: that many births a lifespan, at most
    // one emission a frame.
    const double rate = maxParticles / life;
    const double period = std::max(1.0 / 60, 1.0 / rate);
    def->frequency = static_cast<float>(period);
    def->emission = std::clamp(static_cast<int>(std::lround(rate * period)), 1, def->maxParticles);

    using A = ParticleAttribute;
    using Op = ParticleOpCode;
    auto init = std::make_shared<ParticleProgram>();
    init->add(particleOp(Op::Random, reg(kSpeed), constant(speed - speedVariance), constant(speed + speedVariance)));
    init->add(particleOp(Op::Random, reg(kAngle), constant(angle - angleVariance), constant(angle + angleVariance)));
    init->add(particleOp(Op::Cosine, reg(kCos), reg(kAngle)));
    init->add(particleOp(Op::Sine, reg(kSin), reg(kAngle)));
    init->add(particleOp(Op::Multiply, attr(A::DX), reg(kCos), reg(kSpeed)));
    // The format's angles and gravity turn with y up; the layers' y runs down.
    init->add(particleOp(Op::Multiply, attr(A::DY), reg(kSin), reg(kSpeed)));
    init->add(particleOp(Op::Multiply, attr(A::DY), attr(A::DY), constant(-1)));
    init->add(particleOp(Op::Random, reg(kStartSize), constant(startSize - startSizeVariance),
                         constant(startSize + startSizeVariance)));
    init->add(particleOp(Op::Random, reg(kEndSize), constant(endSize - endSizeVariance), constant(endSize + endSizeVariance)));
    for (int p = 0; p < 4; ++p) {
        init->add(particleOp(Op::Random, reg(kStartRed + p), constant(colours[0][p] - colours[1][p]),
                             constant(colours[0][p] + colours[1][p])));
        init->add(particleOp(Op::Random, reg(kEndRed + p), constant(colours[2][p] - colours[3][p]),
                             constant(colours[2][p] + colours[3][p])));
    }
    init->add(particleOp(Op::Set, reg(kGravityX), constant(gravityX * life)));
    init->add(particleOp(Op::Set, reg(kGravityY), constant(-gravityY * life)));

    auto render = std::make_shared<ParticleProgram>();
    // Gravity as the velocity it adds over the particle's life, a frame's share at a time.
    render->add(particleOp(Op::EaseDelta, reg(kCos), constant(0), reg(kGravityX)));
    render->add(particleOp(Op::Add, attr(A::DX), attr(A::DX), reg(kCos)));
    render->add(particleOp(Op::EaseDelta, reg(kSin), constant(0), reg(kGravityY)));
    render->add(particleOp(Op::Add, attr(A::DY), attr(A::DY), reg(kSin)));
    render->add(particleOp(Op::EmitSprite));
    render->add(particleOp(Op::Ease, attr(A::SpriteScaleX), reg(kStartSize), reg(kEndSize)));
    render->add(particleOp(Op::Set, attr(A::SpriteScaleY), attr(A::SpriteScaleX)));
    const A colourAttributes[4] = {A::SpriteRed, A::SpriteGreen, A::SpriteBlue, A::SpriteOpacity};
    for (int p = 0; p < 4; ++p)
        render->add(particleOp(Op::Ease, attr(colourAttributes[p]), reg(kStartRed + p), reg(kEndRed + p)));
    render->add(particleOp(Op::Ease, attr(A::SpriteRotation), constant(rotationStart), constant(rotationEnd)));
    def->init = init;
    def->render = render;
    result.value = def;
    return result;
}

Loaded<ParticleDefinition> ParticleDefinition::load(const std::string& path) {
    Loaded<ParticleDefinition> result;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = path + ": cannot be read";
        return result;
    }
    if (size > kMaxFileBytes) {
        result.error = path + ": larger than 1 MiB";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        result.error = path + ": cannot be read";
        return result;
    }
    result = parse(text.str(), path, std::filesystem::path(path).parent_path().string());
    if (result && !std::filesystem::is_regular_file(result.value->texture, ec)) {
        result.error = path + ": the texture " + result.value->texture + " is missing";
        result.value.reset();
    }
    return result;
}

}  // namespace engine
