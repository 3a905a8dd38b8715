/*
 * Compiles small particle scripts, written as C++ expressions, into the engine's particle
 * operations. Operators and functions build a tree of nodes without emitting anything; only an
 * assignment or randVec walks the tree, gives registers to names and intermediate results, and
 * adds operations to the program. Register numbers live in a RegisterTable that several programs
 * can share, so a name means the same register in each of them. Numbers therefore depend on the
 * order in which names are first claimed, which the code fixes as the written order.
 */
#include "effects/ParticleHelper.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sv/util/Failure.h"

namespace effects {
namespace {

using engine::ParticleAttribute;
using engine::ParticleOpCode;
using engine::ParticleOperand;

using Members = std::array<std::pair<std::string_view, ParticleAttribute>, 11>;

constexpr std::array<std::pair<std::string_view, ParticleAttribute>, 4> kParticleMembers{{
    {"x", ParticleAttribute::X},
    {"y", ParticleAttribute::Y},
    {"dx", ParticleAttribute::DX},
    {"dy", ParticleAttribute::DY},
}};

// The array length is part of the type: a removed row would leave an entry with an empty name at
// the end unless the length in Members shrinks too.
constexpr Members kSpriteMembers{{
    {"x", ParticleAttribute::SpriteX},
    {"y", ParticleAttribute::SpriteY},
    {"sx", ParticleAttribute::SpriteScaleX},
    {"sy", ParticleAttribute::SpriteScaleY},
    {"r", ParticleAttribute::SpriteRed},
    {"g", ParticleAttribute::SpriteGreen},
    {"b", ParticleAttribute::SpriteBlue},
    {"glow", ParticleAttribute::SpriteGlow},
    {"idx", ParticleAttribute::SpriteIndex},
    {"opacity", ParticleAttribute::SpriteOpacity},
    {"rot", ParticleAttribute::SpriteRotation},
}};

// Nodes are constant once built and may be shared between expressions; ids are plain text that
// solve must recognise.
std::shared_ptr<const Node> makeNode(std::string id, Value a = {}, Value b = {}, Value c = {},
                                     EaseType curve = EaseType::Linear) {
    auto n = std::make_shared<Node>();
    n->id = std::move(id);
    n->a = std::move(a);
    n->b = std::move(b);
    n->c = std::move(c);
    n->easeType = curve;
    return n;
}

// Two plain numbers are folded at once, so 2 * 3 becomes 6 and costs no operation or register.
// With any other operand a node is built for solve.
Value arithmetic(const char* id, const Value& a, const Value& b, double (*fold)(double, double)) {
    if (a.isNumber() && b.isNumber()) return fold(a.number(), b.number());
    return makeNode(id, a, b);
}

}  // namespace

Value operator+(const Value& a, const Value& b) {
    return arithmetic("add", a, b, [](double x, double y) { return x + y; });
}
Value operator-(const Value& a, const Value& b) {
    return arithmetic("sub", a, b, [](double x, double y) { return x - y; });
}
Value operator*(const Value& a, const Value& b) {
    return arithmetic("mul", a, b, [](double x, double y) { return x * y; });
}
Value operator/(const Value& a, const Value& b) {
    return arithmetic("div", a, b, [](double x, double y) { return x / y; });
}

// Finds or takes a register; an empty name asks for a temporary. Named registers are kept for
// good, while a temporary is busy only as long as its flag equals the current tmpflag.
const RegisterRecord& ParticleScript::getReg(std::string_view name) {
    const unsigned long mark = regs_.tmpflag;
    if (!name.empty()) {
        // Register numbers start at 1, list positions at 0.
        if (auto it = regs_.named.find(name); it != regs_.named.end())
            return regs_.list[static_cast<std::size_t>(it->second - 1)];
    }
    RegisterRecord* found = nullptr;
    // With tmpflag 5, a nameless register flagged 5 is still in use and one flagged 4 is free. A
    // new name may also take over such a free register, since temporaries do not outlast their
    // statement.
    for (RegisterRecord& r : regs_.list)
        if (r.name.empty() && r.flag != mark) {
            found = &r;
            break;
        }
    if (!found) {
        if (static_cast<int>(regs_.list.size()) + 1 > MAXREG) {
            if (name.empty()) sv::raiseError("too many registers..");
            sv::raiseError("too many registers..:" + std::string(name));
        }
        regs_.list.push_back({static_cast<int>(regs_.list.size()) + 1, {}, 0});
        found = &regs_.list.back();
    }
    if (name.empty()) {
        found->flag = mark;
    } else {
        found->name = std::string(name);
        found->flag = 0;
        regs_.named.emplace(found->name, found->number);
    }
    return *found;
}

// C++ leaves the order of an expression's operands to the compiler, so a read only notes the
// name; its register is taken when a statement compiles it, in written order.
Value ParticleScript::operator[](std::string_view name) {
    // A name that has a register or is already waiting is not noted twice.
    if (!regs_.named.contains(name) && std::find(unclaimed_.begin(), unclaimed_.end(), name) == unclaimed_.end())
        unclaimed_.emplace_back(name);
    auto n = std::make_shared<Node>();
    n->id = "reg";
    n->name = std::string(name);
    return std::shared_ptr<const Node>(std::move(n));
}

namespace {

// Walks the operands from left to right and collects the named registers. The views point into the
// nodes, so the values must outlive the list.
void namesInWrittenOrder(const Value& v, std::vector<std::string_view>& out) {
    const Node* node = v.node();
    if (!node) return;
    if (node->id == "reg") {
        if (!node->name.empty()) out.push_back(node->name);
        return;
    }
    for (const Value* operand : {&node->a, &node->b, &node->c}) namesInWrittenOrder(*operand, out);
}

}  // namespace

// For b - a the compiler may evaluate either read first, but the tree always yields b before a, so
// b gets the lower register if both are new.
void ParticleScript::claimNames(std::initializer_list<const Value*> values) {
    std::vector<std::string_view> written;
    for (const Value* v : values) namesInWrittenOrder(*v, written);
    // Names read in earlier statements and not used since come first, as they were read.
    const std::vector<std::string> earlier = std::move(unclaimed_);
    // A moved-from vector has no guaranteed content, so it is cleared before new reads are noted.
    unclaimed_.clear();
    for (const std::string& name : earlier)
        if (std::find(written.begin(), written.end(), name) == written.end()) getReg(name);
    for (std::string_view name : written) getReg(name);
}

// Names that were read but never compiled still take their registers here, so a later program on
// the same table finds them.
void ParticleScript::finish() { claimNames({}); }

// Any space other than "p" is looked up among the sprite members. An unknown member raises an
// error while the script is being built, not when particles run.
ParticleOperand ParticleScript::attribute(std::string_view space, std::string_view member) const {
    if (space == "p") {
        for (const auto& [m, a] : kParticleMembers)
            if (m == member) return ParticleOperand::attribute(a);
    } else {
        for (const auto& [m, a] : kSpriteMembers)
            if (m == member) return ParticleOperand::attribute(a);
    }
    sv::raiseError("unkown script node name:" + std::string(member));
}

Value ParticleScript::p(std::string_view member) {
    auto n = std::make_shared<Node>();
    n->id = "node";
    n->idx = attribute("p", member);
    return std::shared_ptr<const Node>(std::move(n));
}

Value ParticleScript::sp(std::string_view member) {
    auto n = std::make_shared<Node>();
    n->id = "node";
    n->idx = attribute("sp", member);
    return std::shared_ptr<const Node>(std::move(n));
}

Value ParticleScript::time() const { return makeNode("time"); }
Value ParticleScript::rand(const Value& a, const Value& b) const { return makeNode("rand", a, b); }
Value ParticleScript::vecAngle(const Value& a, const Value& b) const { return makeNode("vecAngle", a, b); }
Value ParticleScript::cycle(const Value& a, const Value& b, const Value& c) const { return makeNode("cycle", a, b, c); }
Value ParticleScript::wrap(const Value& a, const Value& b, const Value& c) const { return makeNode("wrap", a, b, c); }
Value ParticleScript::ease(const Value& a, const Value& b, EaseType curve) const {
    return makeNode("ease", a, b, {}, curve);
}
Value ParticleScript::easeDelta(const Value& a, const Value& b, EaseType curve) const {
    return makeNode("easeDelta", a, b, {}, curve);
}
Value ParticleScript::sin(const Value& a) const { return makeNode("sin", a); }
Value ParticleScript::cos(const Value& a) const { return makeNode("cos", a); }
Value ParticleScript::tan(const Value& a) const { return makeNode("tan", a); }

void ParticleScript::emit(ParticleOpCode code, ParticleOperand target, ParticleOperand a, ParticleOperand b,
                          ParticleOperand c, EaseType curve) {
    program_.add(engine::particleOp(code, target, a, b, c, curve));
}

void ParticleScript::sprite() { emit(ParticleOpCode::EmitSprite, {}); }

// One operation fills two registers: r1 goes in as the target and r2 in the first operand place,
// followed by the two bounds.
void ParticleScript::randVec(ParticleOperand r1, ParticleOperand r2, const Value& a, const Value& b) {
    claimNames({&a, &b});
    const ParticleOperand lo = solve(a, std::nullopt);
    const ParticleOperand hi = solve(b, std::nullopt);
    emit(ParticleOpCode::RandomVector, r1, r2, lo, hi);
}

// Emits the operations for a value, operands first, and returns where the result lies. For x = (a
// + b) * c the sum goes to a temporary and the product straight to x. A node used twice is
// compiled twice, so r + r with r = rand(0, 1) draws two numbers.
ParticleOperand ParticleScript::solve(const Value& v, std::optional<ParticleOperand> target) {
    const Node* node = v.node();
    sv::assertThat(v.isNumber() || node != nullptr);
    if (v.isNumber()) {
        // Without a target a constant is used directly as an operand and needs no operation.
        const auto k = ParticleOperand::constant(static_cast<float>(v.number()));
        if (!target) return k;
        emit(ParticleOpCode::Set, *target, k);
        return *target;
    }
    const std::string& id = node->id;
    const bool leaf = id == "reg" || id == "node";
    const bool named = id == "reg" && !node->name.empty();
    const ParticleOperand leafOperand = named ? ParticleOperand::reg(getReg(node->name).number) : node->idx;
    if (leaf && !target) return leafOperand;
    // The target is written only by the last operation of this call, so an expression may read the
    // register it is assigned to, as in v = v + 1.
    if (!target) target = ParticleOperand::reg(getReg({}).number);
    static const std::map<std::string_view, ParticleOpCode> kTwo{
        {"rand", ParticleOpCode::Random},   {"add", ParticleOpCode::Add},
        {"sub", ParticleOpCode::Subtract},  {"mul", ParticleOpCode::Multiply},
        {"div", ParticleOpCode::Divide},    {"vecAngle", ParticleOpCode::VectorAngle},
    };
    static const std::map<std::string_view, ParticleOpCode> kOne{
        {"sin", ParticleOpCode::Sine}, {"cos", ParticleOpCode::Cosine}, {"tan", ParticleOpCode::Tangent}};
    if (leaf) {
        emit(ParticleOpCode::Set, *target, leafOperand);
    } else if (auto two = kTwo.find(id); two != kTwo.end()) {
        const ParticleOperand a = solve(node->a, std::nullopt);
        const ParticleOperand b = solve(node->b, std::nullopt);
        emit(two->second, *target, a, b);
    } else if (id == "cycle" || id == "wrap") {
        const ParticleOperand a = solve(node->a, std::nullopt);
        const ParticleOperand b = solve(node->b, std::nullopt);
        const ParticleOperand c = solve(node->c, std::nullopt);
        emit(id == "cycle" ? ParticleOpCode::Cycle : ParticleOpCode::Wrap, *target, a, b, c);
    } else if (id == "time") {
        emit(ParticleOpCode::Age, *target);
    } else if (id == "ease" || id == "easeDelta") {
        const ParticleOperand a = solve(node->a, std::nullopt);
        const ParticleOperand b = solve(node->b, std::nullopt);
        emit(id == "ease" ? ParticleOpCode::Ease : ParticleOpCode::EaseDelta, *target, a, b, {}, node->easeType);
    } else if (auto one = kOne.find(id); one != kOne.end()) {
        const ParticleOperand a = solve(node->a, std::nullopt);
        emit(one->second, *target, a);
    } else {
        sv::raiseError("todo node type:" + id);
    }
    return *target;
}

// The target comes as a function so that its register can be taken late: in y = x with both names
// new, x gets the lower number.
void ParticleScript::statement(const std::function<ParticleOperand()>& target, const Value& value) {
    // The names read on the right take their registers before the target.
    claimNames({&value});
    solve(value, target());
    newStatement();
}

void ParticleScript::set(std::string_view name, const Value& value) {
    statement([&] { return ParticleOperand::reg(getReg(name).number); }, value);
}

void ParticleScript::setP(std::string_view member, const Value& value) {
    statement([&] { return attribute("p", member); }, value);
}

void ParticleScript::setSp(std::string_view member, const Value& value) {
    statement([&] { return attribute("sp", member); }, value);
}

// Passing the table of an earlier program lets this one read the registers that program named;
// without one, a fresh table is made. The program holds the table itself, so it stays alive with
// it.
std::shared_ptr<ScriptProgram> makeParticleScript(const ScriptFunction& f, std::shared_ptr<RegisterTable> regs) {
    auto program = std::make_shared<ScriptProgram>();
    program->regs = regs ? std::move(regs) : std::make_shared<RegisterTable>();
    ParticleScript script(*program, *program->regs);
    script.newStatement();
    f(script);
    script.finish();
    return program;
}

}  // namespace effects
