/*
 * Renders each operation of a ParticleProgram as one string, in program order: the code's name,
 * its operands, then the easing curve for the two ease codes. opText calls operandText for the
 * operands, and both look names up in fixed tables by the engine's enum or index values, so the
 * tables must keep the engine's order.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/particles/Particles.h"

// Particle programs as short lines ("random r1 -20 20", "ease sp.sx 2 r3 linear") so that tests
// compare whole operation lists at a glance.
namespace effects::testing {

inline std::string operandText(const engine::ParticleOperand& o) {
    using K = engine::ParticleOperand::Kind;
    // o.index picks the name directly, so it must lie in 0 to 14 and follow the engine's attribute
    // numbering; index 6 reads as "sp.sx".
    static const char* const kAttributes[] = {"p.x",  "p.y",    "p.dx",  "p.dy",    "sp.x",
                                              "sp.y", "sp.sx",  "sp.sy", "sp.r",    "sp.g",
                                              "sp.b", "sp.glow", "sp.idx", "sp.opacity", "sp.rot"};
    switch (o.kind) {
        case K::None: return "-";
        case K::Register: {
            std::string r(1, 'r');
            r += std::to_string(o.index);
            return r;
        }
        case K::Attribute: return kAttributes[o.index];
        case K::Constant: {
            char buf[32];
            // %g drops trailing zeros and keeps six significant digits: 20.0 becomes "20" and 0.5
            // stays "0.5".
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(o.value));
            return buf;
        }
    }
    return "?";
}

inline std::vector<std::string> opText(const engine::ParticleProgram& program) {
    using C = engine::ParticleOpCode;
    static const char* const kCodes[] = {"set",  "random", "add",  "sub", "mul", "div", "vecAngle", "cycle", "wrap",
                                         "age",  "ease",   "easeDelta", "sin", "cos", "tan", "randVec", "sprite"};
    static const char* const kCurves[] = {"ease-in", "ease-out", "flat", "linear", "sharp-ease-in", "sharp-ease-out",
                                          "sharp-smooth", "smooth", "soft-ease-in", "soft-ease-out", "soft-smooth"};
    std::vector<std::string> lines;
    for (const auto& op : program.ops()) {
        std::string line = kCodes[static_cast<int>(op.code)];
        // Absent operands are left out rather than shown as "-", so a line does not tell which
        // slot was empty.
        for (const auto* o : {&op.target, &op.a, &op.b, &op.c})
            if (o->kind != engine::ParticleOperand::Kind::None) {
                line += ' ';
                line += operandText(*o);
            }
        if (op.code == C::Ease || op.code == C::EaseDelta) line += std::string(" ") + kCurves[static_cast<int>(op.ease)];
        lines.push_back(line);
    }
    return lines;
}

}  // namespace effects::testing
