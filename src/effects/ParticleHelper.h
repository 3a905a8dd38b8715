#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/particles/Particles.h"

// The particle-script builder: an effect writes what each particle does as a short script of
// assignments over named values, and the builder turns every statement into register operations
// of a platform particle program.

namespace effects {

// The builder's limit of registers in one table.
inline constexpr int MAXREG = 32;

// The platform's ease curves, as scripts name them.
using EaseType = engine::EaseType;

struct RegisterRecord {
    int number = 0;     // its register, from 1
    std::string name;   // empty for a temporary
    unsigned long flag = 0;  // the mark of the statement that holds it as a temporary
};

// The numbering every program built with it shares: the init and render programs of one
// particle state are built with one table, so a name the render program reads is the register
// the init program wrote.
struct RegisterTable {
    std::vector<RegisterRecord> list;
    std::map<std::string, int, std::less<>> named;  // name to register number
    unsigned long tmpflag = 0;
};

// A program that keeps its register table.
class ScriptProgram : public engine::ParticleProgram {
public:
    std::shared_ptr<RegisterTable> regs;
};

struct Node;

// What a script computes with: a plain number or an expression node; empty is neither.
class Value {
public:
    Value() = default;
    Value(double number) : v_(number) {}  // NOLINT: numbers stand on either side of an operator
    Value(int number) : v_(static_cast<double>(number)) {}  // NOLINT
    Value(std::shared_ptr<const Node> node) : v_(std::move(node)) {}  // NOLINT

    bool isNumber() const { return std::holds_alternative<double>(v_); }
    double number() const { return std::get<double>(v_); }
    const Node* node() const {
        const auto* n = std::get_if<std::shared_ptr<const Node>>(&v_);
        return n ? n->get() : nullptr;
    }

private:
    std::variant<std::monostate, double, std::shared_ptr<const Node>> v_;
};

// An expression node: its kind (`id`) and the fields of that kind. "node" is a built-in
// attribute carrying `idx`; "reg" a register, by its `name` (its number found when a statement
// compiles it) or, without one, by `idx`; the others have operands a, b, c.
struct Node {
    std::string id;
    engine::ParticleOperand idx;
    std::string name;
    Value a, b, c;
    EaseType easeType = EaseType::Linear;
};

Value operator+(const Value& a, const Value& b);
Value operator-(const Value& a, const Value& b);
Value operator*(const Value& a, const Value& b);
Value operator/(const Value& a, const Value& b);

// What a script function writes with. Reading a name gives its register, created on first use;
// `p` and `sp` give the attributes of the particle and of its sprite; `set`, `setP` and
// `setSp` are the statements, each compiling its value into its target and freeing the
// temporaries it took. A name read takes its register when the statement that uses it is
// compiled: the names of a statement's right side in written order, before its target; a name
// read in an earlier statement and not used since, before those; one never used, at the end.
class ParticleScript {
public:
    ParticleScript(ScriptProgram& program, RegisterTable& regs) : program_(program), regs_(regs) {}

    Value operator[](std::string_view name);
    Value p(std::string_view member);
    Value sp(std::string_view member);
    Value time() const;
    Value rand(const Value& a, const Value& b) const;
    Value vecAngle(const Value& a, const Value& b) const;
    Value cycle(const Value& a, const Value& b, const Value& c) const;
    Value wrap(const Value& a, const Value& b, const Value& c) const;
    Value ease(const Value& a, const Value& b, EaseType curve = EaseType::Linear) const;
    Value easeDelta(const Value& a, const Value& b, EaseType curve = EaseType::Linear) const;
    Value sin(const Value& a) const;
    Value cos(const Value& a) const;
    Value tan(const Value& a) const;

    // Emit at once, inside the statement in progress.
    void sprite();
    // r1 and r2 are register operands as the platform packs them, not names of the script.
    void randVec(engine::ParticleOperand r1, engine::ParticleOperand r2, const Value& a, const Value& b);

    void set(std::string_view name, const Value& value);
    void setP(std::string_view member, const Value& value);
    void setSp(std::string_view member, const Value& value);

    // Starts a new statement mark, which frees every temporary of the statement before.
    void newStatement() { ++regs_.tmpflag; }
    // Gives registers to the names read and never used; the end of a script.
    void finish();

private:
    const RegisterRecord& getReg(std::string_view name);
    // Gives registers to the names read so far that have none (see above).
    void claimNames(std::initializer_list<const Value*> values);
    engine::ParticleOperand attribute(std::string_view space, std::string_view member) const;
    engine::ParticleOperand solve(const Value& value, std::optional<engine::ParticleOperand> target);
    void statement(const std::function<engine::ParticleOperand()>& target, const Value& value);
    void emit(engine::ParticleOpCode code, engine::ParticleOperand target, engine::ParticleOperand a = {},
              engine::ParticleOperand b = {}, engine::ParticleOperand c = {}, EaseType curve = EaseType::Linear);

    ScriptProgram& program_;
    RegisterTable& regs_;
    // Names read that have no register yet, in the order read.
    std::vector<std::string> unclaimed_;
};

using ScriptFunction = std::function<void(ParticleScript&)>;

// Runs `f` once and returns the program it wrote. Without a table the program gets a new one.
// Values from outside reach a script through what the function captures. Errors are raised
// (sv::RaisedError) and end the build; the table keeps the registers allocated so far.
std::shared_ptr<ScriptProgram> makeParticleScript(const ScriptFunction& f, std::shared_ptr<RegisterTable> regs = nullptr);

}  // namespace effects
