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
    kStartSize = 1, kEndSize,
    kStartRed, kStartGreen, kStartBlue, kStartAlpha, kEndRed, kEndGreen, kEndBlue, kEndAlpha,
    // The emitter's centre at the particle's birth, the age at the previous update and the
    // seconds since it.
    kOriginX, kOriginY, kPreviousAge, kStep,
    // Gravity emitters: the launch, the accelerations towards and around the centre, scratch.
    kSpeed, kAngle, kCos, kSin, kRadialAcceleration, kTangentialAcceleration, kLength, kScratch,
    // Radial emitters: the radius at birth and at death, the turn in degrees a second.
    kStartRadius, kEndRadius, kDegreesPerSecond,
    kRegisters = kDegreesPerSecond,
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

// GL blend factors are small enumerants; the caller has checked both are whole and in range.
BlendMode blendOf(int source, int destination) {
    constexpr int kOne = 1, kSrcAlpha = 0x0302;
    if (destination == kOne) return source == kSrcAlpha ? BlendMode::AlphaAdd : BlendMode::Add;
    return BlendMode::Normal;
}

bool isBlendFactor(double v) { return v >= 0 && v <= 0xffff && v == std::floor(v); }

// A path that never leaves the folder it starts in: no component steps up.
bool climbs(const std::filesystem::path& relative) {
    for (const auto& part : relative)
        if (part == "..") return true;
    return false;
}

// How the particles move, as the file gives it.
struct Motion {
    bool radial = false;
    double varianceX = 0, varianceY = 0;
    double speed = 0, speedVariance = 0, angle = 0, angleVariance = 0, gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelVariance = 0, tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;

    bool accelerates() const {
        return radialAcceleration != 0 || radialAccelVariance != 0 || tangentialAcceleration != 0 ||
               tangentialAccelVariance != 0;
    }
    // Whether the init program needs the emitter's centre and so spreads the births itself.
    bool placesItself() const { return radial || accelerates(); }
};

using A = ParticleAttribute;
using Op = ParticleOpCode;

void randomAround(ParticleProgram& p, int target, double middle, double variance) {
    p.add(particleOp(Op::Random, reg(target), constant(middle - variance), constant(middle + variance)));
}

// Notes the centre the particle is born at (before any spread).
void noteOrigin(ParticleProgram& init) {
    init.add(particleOp(Op::Set, reg(kOriginX), attr(A::X)));
    init.add(particleOp(Op::Set, reg(kOriginY), attr(A::Y)));
}

// The seconds since the previous update, from the particle's age.
void measureStep(ParticleProgram& render) {
    render.add(particleOp(Op::Age, reg(kScratch)));
    render.add(particleOp(Op::Subtract, reg(kStep), reg(kScratch), reg(kPreviousAge)));
    render.add(particleOp(Op::Set, reg(kPreviousAge), reg(kScratch)));
}

// velocity += acceleration * step, one axis.
void accelerate(ParticleProgram& render, A velocity, ParticleOperand acceleration) {
    render.add(particleOp(Op::Multiply, reg(kScratch), acceleration, reg(kStep)));
    render.add(particleOp(Op::Add, attr(velocity), attr(velocity), reg(kScratch)));
}

// Launched at a speed and angle, then pulled by gravity and pushed away from and around the
// emitter's centre, each update adding what the accelerations give over its step. The
// format's angles and accelerations turn with y up; the layers' y runs down.
void addGravityMotion(ParticleProgram& init, ParticleProgram& render, const Motion& m) {
    randomAround(init, kSpeed, m.speed, m.speedVariance);
    randomAround(init, kAngle, m.angle, m.angleVariance);
    init.add(particleOp(Op::Cosine, reg(kCos), reg(kAngle)));
    init.add(particleOp(Op::Sine, reg(kSin), reg(kAngle)));
    init.add(particleOp(Op::Multiply, attr(A::DX), reg(kCos), reg(kSpeed)));
    init.add(particleOp(Op::Multiply, attr(A::DY), reg(kSin), reg(kSpeed)));
    init.add(particleOp(Op::Multiply, attr(A::DY), attr(A::DY), constant(-1)));
    if (m.accelerates()) {
        noteOrigin(init);
        init.add(particleOp(Op::Random, reg(kScratch), constant(-m.varianceX), constant(m.varianceX)));
        init.add(particleOp(Op::Add, attr(A::X), attr(A::X), reg(kScratch)));
        init.add(particleOp(Op::Random, reg(kScratch), constant(-m.varianceY), constant(m.varianceY)));
        init.add(particleOp(Op::Add, attr(A::Y), attr(A::Y), reg(kScratch)));
        randomAround(init, kRadialAcceleration, m.radialAcceleration, m.radialAccelVariance);
        randomAround(init, kTangentialAcceleration, m.tangentialAcceleration, m.tangentialAccelVariance);
    }

    measureStep(render);
    accelerate(render, A::DX, constant(m.gravityX));
    accelerate(render, A::DY, constant(-m.gravityY));
    if (!m.accelerates()) return;
    // The unit vector from the centre (none at the centre itself: a division by 0 gives 0).
    render.add(particleOp(Op::Subtract, reg(kCos), attr(A::X), reg(kOriginX)));
    render.add(particleOp(Op::Subtract, reg(kSin), attr(A::Y), reg(kOriginY)));
    render.add(particleOp(Op::VectorLength, reg(kLength), reg(kCos), reg(kSin)));
    render.add(particleOp(Op::Divide, reg(kCos), reg(kCos), reg(kLength)));
    render.add(particleOp(Op::Divide, reg(kSin), reg(kSin), reg(kLength)));
    // Radial along it; tangential a quarter turn from it, anticlockwise with y up: (y, -x) here.
    render.add(particleOp(Op::Multiply, reg(kLength), reg(kCos), reg(kRadialAcceleration)));
    accelerate(render, A::DX, reg(kLength));
    render.add(particleOp(Op::Multiply, reg(kLength), reg(kSin), reg(kRadialAcceleration)));
    accelerate(render, A::DY, reg(kLength));
    render.add(particleOp(Op::Multiply, reg(kLength), reg(kSin), reg(kTangentialAcceleration)));
    accelerate(render, A::DX, reg(kLength));
    render.add(particleOp(Op::Multiply, reg(kLength), reg(kCos), reg(kTangentialAcceleration)));
    render.add(particleOp(Op::Multiply, reg(kLength), reg(kLength), constant(-1)));
    accelerate(render, A::DY, reg(kLength));
}

// Circling the emitter's centre: the radius runs from maxRadius at birth to minRadius at death
// while the angle turns rotatePerSecond degrees a second; the particle stands at
// centre - (cos, sin) * radius, as the format's tools place it (y up).
void addRadialMotion(ParticleProgram& init, ParticleProgram& render, const Motion& m) {
    noteOrigin(init);
    init.add(particleOp(Op::Set, attr(A::DX), constant(0)));
    init.add(particleOp(Op::Set, attr(A::DY), constant(0)));
    randomAround(init, kStartRadius, m.maxRadius, m.maxRadiusVariance);
    randomAround(init, kEndRadius, m.minRadius, m.minRadiusVariance);
    randomAround(init, kAngle, m.angle, m.angleVariance);
    randomAround(init, kDegreesPerSecond, m.rotatePerSecond, m.rotatePerSecondVariance);

    render.add(particleOp(Op::Age, reg(kScratch)));
    render.add(particleOp(Op::Multiply, reg(kScratch), reg(kScratch), reg(kDegreesPerSecond)));
    render.add(particleOp(Op::Add, reg(kScratch), reg(kScratch), reg(kAngle)));
    render.add(particleOp(Op::Ease, reg(kLength), reg(kStartRadius), reg(kEndRadius)));
    render.add(particleOp(Op::Cosine, reg(kCos), reg(kScratch)));
    render.add(particleOp(Op::Sine, reg(kSin), reg(kScratch)));
    render.add(particleOp(Op::Multiply, reg(kCos), reg(kCos), reg(kLength)));
    render.add(particleOp(Op::Multiply, reg(kSin), reg(kSin), reg(kLength)));
    render.add(particleOp(Op::Subtract, attr(A::X), reg(kOriginX), reg(kCos)));
    render.add(particleOp(Op::Add, attr(A::Y), reg(kOriginY), reg(kSin)));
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
    if (climbs(*textureName)) return fail("the texture path climbs out of the file's folder");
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
    const double emitterType = r.value("emitterType", 0);
    r.check(emitterType == 0 || emitterType == 1, "emitterType is neither 0 (gravity) nor 1 (radial)");
    Motion motion;
    motion.radial = emitterType == 1;
    motion.varianceX = varianceX;
    motion.varianceY = varianceY;
    motion.speed = r.value("speed"), motion.speedVariance = r.value("speedVariance");
    motion.angle = r.value("angle"), motion.angleVariance = r.value("angleVariance");
    motion.gravityX = r.number("gravity", "x", 0), motion.gravityY = r.number("gravity", "y", 0);
    motion.radialAcceleration = r.value("radialAcceleration");
    motion.radialAccelVariance = r.value("radialAccelVariance");
    motion.tangentialAcceleration = r.value("tangentialAcceleration");
    motion.tangentialAccelVariance = r.value("tangentialAccelVariance");
    motion.maxRadius = r.value("maxRadius"), motion.maxRadiusVariance = r.value("maxRadiusVariance");
    motion.minRadius = r.value("minRadius"), motion.minRadiusVariance = r.value("minRadiusVariance");
    motion.rotatePerSecond = r.value("rotatePerSecond");
    motion.rotatePerSecondVariance = r.value("rotatePerSecondVariance");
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
    for (double v : {varianceX, varianceY, motion.speed, motion.speedVariance, motion.angle, motion.angleVariance,
                     motion.gravityX, motion.gravityY, motion.radialAcceleration, motion.radialAccelVariance,
                     motion.tangentialAcceleration, motion.tangentialAccelVariance, motion.maxRadius,
                     motion.maxRadiusVariance, motion.minRadius, motion.minRadiusVariance, motion.rotatePerSecond,
                     motion.rotatePerSecondVariance, startSize, startSizeVariance, endSize, endSizeVariance,
                     rotationStart, rotationEnd})
        r.check(std::fabs(v) <= 1e7, "a value lies beyond 10000000");
    r.check(isBlendFactor(blendSource), "blendFuncSource is not a whole number from 0 to 65535");
    r.check(isBlendFactor(blendDestination), "blendFuncDestination is not a whole number from 0 to 65535");
    if (!r.error.empty()) return fail(r.error);

    def->maxParticles = static_cast<int>(maxParticles);
    def->stateSize = kRegisters;
    def->lifespan = static_cast<float>(life);
    def->lifespanVariance = static_cast<float>(lifeVariance);
    def->duration = static_cast<float>(duration);
    def->blend = blendOf(static_cast<int>(blendSource), static_cast<int>(blendDestination));
    // Programs that move relative to the emitter's centre place the particles around it themselves.
    if (!motion.placesItself())
        def->emitterRect = {static_cast<float>(-varianceX), static_cast<float>(-varianceY),
                            static_cast<float>(varianceX), static_cast<float>(varianceY)};
    // The system holds maxParticles living a lifespan each: that many births a lifespan, at most
    // one emission a frame.
    const double rate = maxParticles / life;
    const double period = std::max(1.0 / 60, 1.0 / rate);
    def->frequency = static_cast<float>(period);
    def->emission = std::clamp(static_cast<int>(std::lround(rate * period)), 1, def->maxParticles);

    auto init = std::make_shared<ParticleProgram>();
    auto render = std::make_shared<ParticleProgram>();
    if (motion.radial)
        addRadialMotion(*init, *render, motion);
    else
        addGravityMotion(*init, *render, motion);
    randomAround(*init, kStartSize, startSize, startSizeVariance);
    randomAround(*init, kEndSize, endSize, endSizeVariance);
    for (int p = 0; p < 4; ++p) {
        randomAround(*init, kStartRed + p, colours[0][p], colours[1][p]);
        randomAround(*init, kEndRed + p, colours[2][p], colours[3][p]);
    }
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
