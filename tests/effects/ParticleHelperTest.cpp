/*
 * Checks how particle scripts, written as C++ lambdas, turn into lists of operations. A test hands
 * a lambda to build, which runs makeParticleScript and returns the operations as text, so that
 * destinations, register numbers and order are all compared. A RegisterTable passed to several
 * builds carries names from one program to the next; without one, the numbering seen here starts
 * at r1. Named registers stay bound to their number, while temporaries are free again after the
 * statement that took them. Errors are looked at both as exceptions and as lines in the captured
 * log.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "effects/OpText.h"
#include "effects/ParticleHelper.h"
#include "engine/core/Log.h"
#include "sv/util/Failure.h"

namespace effects {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;
using testing::opText;

Lines build(const ScriptFunction& f, std::shared_ptr<RegisterTable> regs = nullptr) {
    return opText(*makeParticleScript(f, std::move(regs)));
}

// Raised errors are logged first; tests keep the log quiet and look at it.
class ParticleHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to put the old one back before
        // the fixture is destroyed. The text is copied into a string, as a view need not outlive
        // the call.
        old_ = engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override { engine::setLogSink(old_); }
    std::vector<std::string> log;

private:
    engine::LogSink old_;
};

// The outermost node writes straight into the statement's destination: a random set into a name
// gives one "random r1 -20 20", not a random into a temporary followed by a set. Arithmetic on
// plain numbers is done while the script is built, so 3 * 2 - 1 arrives as "set sp.r 5".
TEST_F(ParticleHelperTest, SimpleStatementsEmitOneOperationEach) {
    struct Case {
        const char* what;
        ScriptFunction f;
        Lines ops;
    };
    const Case cases[] = {
        {"a named random", [](ParticleScript& s) { s.set("rX", s.rand(-20, 20)); }, {"random r1 -20 20"}},
        {"own value plus a register, no temporary",
         [](ParticleScript& s) { s.setSp("x", s.sp("x") + s["rX"]); }, {"add sp.x sp.x r1"}},
        {"a register into an attribute", [](ParticleScript& s) { s.setP("dy", s["rDy"]); }, {"set p.dy r1"}},
        {"a number into a name", [](ParticleScript& s) { s.set("rSize", 1.25); }, {"set r1 1.25"}},
        {"numbers alone fold", [](ParticleScript& s) { s.setSp("r", Value(3) * 2 - 1); }, {"set sp.r 5"}},
        {"a missing curve is linear", [](ParticleScript& s) { s.setSp("opacity", s.ease(1, 0)); },
         {"ease sp.opacity 1 0 linear"}},
        {"time is a value", [](ParticleScript& s) { s.set("age", s.time()); }, {"age r1"}},
        {"three operands in order", [](ParticleScript& s) { s.setSp("rot", s.wrap(s.p("x"), 0, 360)); },
         {"wrap sp.rot p.x 0 360"}},
        {"a register node made by hand",
         [](ParticleScript& s) {
             // A node that already carries an operand keeps it: r7 comes out as r7, although no
             // table has handed out seven registers.
             auto n = std::make_shared<Node>();
             n->id = "reg";
             n->idx = engine::ParticleOperand::reg(7);
             s.setSp("x", std::shared_ptr<const Node>(n));
         },
         {"set sp.x r7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(build(c.f), c.ops) << c.what;
}

// The temporary of a node is taken before those of its children, but the children are emitted
// first. Here mul writes to sp.r itself, add takes r1, and the two randoms take r2 and r3; add can
// then read both and mul reads r1.
TEST_F(ParticleHelperTest, NestedNodesTakeTheirOwnTemporariesParentFirst) {
    EXPECT_THAT(build([](ParticleScript& s) { s.setSp("r", (s.rand(0, 1) + s.rand(0, 1)) * 2); }),
                ElementsAre("random r2 0 1", "random r3 0 1", "add r1 r2 r3", "mul sp.r r1 2"));
}

TEST_F(ParticleHelperTest, RegistersAreNumberedByFirstUseAndTemporariesAreReused) {
    auto regs = std::make_shared<RegisterTable>();
    // Statement by statement: r1 is free again after the division, so rA gets it for good. The
    // sine's inner random then needs r2, which is free in turn when "unread" is met at the end.
    // Two registers serve the whole script.
    const Lines ops = build(
        [](ParticleScript& s) {
            s.setSp("r", s.rand(1, 255) / 255);  // temporary r1
            s.set("rA", s.sin(s.rand(0, 1)));    // rA takes the free r1, its temporary is r2
            const Value r = s.rand(0, 1);
            s.setSp("g", r);
            s.setSp("b", r);  // a node kept in a local draws anew in each statement
            s.set("rA", 2);   // assigned twice, one register
            (void)s["unread"];  // read only, still allocated
        },
        regs);
    // The local r holds a description of the draw and not a drawn number, hence two random
    // operations, one for sp.g and one for sp.b, whose results may differ.
    EXPECT_THAT(ops, ElementsAre("random r1 1 255", "div sp.r r1 255", "random r2 0 1", "sin r1 r2", "random sp.g 0 1",
                                 "random sp.b 0 1", "set r1 2"));
    EXPECT_EQ(regs->named.at("rA"), 1);
    EXPECT_EQ(regs->named.at("unread"), 2) << "the free temporary of an earlier statement";
    EXPECT_EQ(regs->list.size(), 2u);
}

// C++ leaves open in which order the operands of + or the arguments of a call are evaluated, so
// s["b"] may run before s["a"]. The numbers must still follow the written order, or the same
// script would give other registers under another compiler.
TEST_F(ParticleHelperTest, NamesFirstReadInOneStatementAreNumberedInWrittenOrder) {
    struct Case {
        const char* what;
        ScriptFunction f;
        Lines ops;
        std::vector<std::pair<std::string, int>> named;
    };
    // A name that is assigned comes after the names its value reads: in the second case lo and hi
    // are 1 and 2, c is 3. In the last case "early" is numbered where it is read, before "late",
    // though the statement using it comes third.
    const Case cases[] = {
        {"two operands", [](ParticleScript& s) { s.setSp("x", s["a"] + s["b"]); }, {"add sp.x r1 r2"}, {{"a", 1}, {"b", 2}}},
        {"a call's arguments", [](ParticleScript& s) { s.set("c", s.rand(s["lo"], s["hi"])); }, {"random r3 r1 r2"},
         {{"lo", 1}, {"hi", 2}, {"c", 3}}},
        {"nested, before the temporaries", [](ParticleScript& s) { s.setSp("y", (s["a"] - s["b"]) * s["c"]); },
         {"sub r4 r1 r2", "mul sp.y r4 r3"}, {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"a local read in an earlier statement",
         [](ParticleScript& s) {
             const Value early = s["early"];
             s.set("late", 1);
             s.setSp("x", early);
         },
         {"set r2 1", "set sp.x r1"}, {{"early", 1}, {"late", 2}}},
    };
    for (const Case& c : cases) {
        auto regs = std::make_shared<RegisterTable>();
        EXPECT_EQ(build(c.f, regs), c.ops) << c.what;
        for (const auto& [name, number] : c.named) EXPECT_EQ(regs->named.at(name), number) << c.what << ": " << name;
    }
}

// The first program binds rX to r1. The second needs r2 only for its temporary, so the third still
// finds rX in r1 and may give r2 to rNew.
TEST_F(ParticleHelperTest, ProgramsBuiltWithOneTableShareNamesAndReuseTemporaries) {
    auto regs = std::make_shared<RegisterTable>();
    build([](ParticleScript& s) { s.set("rX", s.rand(-20, 20)); }, regs);
    build([](ParticleScript& s) { s.setSp("r", s.rand(1, 255) / 255); }, regs);  // temporary r2
    EXPECT_THAT(build([](ParticleScript& s) { s.setSp("x", s.sp("x") + s["rX"]); s.set("rNew", 1); }, regs),
                ElementsAre("add sp.x sp.x r1", "set r2 1"));
}

// A temporary lives until the next assignment ends. The one made for randVec's third argument
// holds r1 through the following set, which pushes rA to r2; only after that set is r1 free for
// rB.
TEST_F(ParticleHelperTest, SpriteAndRandVecDoNotEndTheStatement) {
    auto regs = std::make_shared<RegisterTable>();
    const Lines ops = build(
        [](ParticleScript& s) {
            s.sprite();
            s.randVec(engine::ParticleOperand::reg(5), engine::ParticleOperand::reg(6), s.rand(1, 2), 3);
            s.set("rA", s.rand(0, 1));  // r1 is still busy with randVec's temporary
            s.set("rB", 0);             // now it is free
        },
        regs);
    EXPECT_THAT(ops, ElementsAre("sprite", "random r1 1 2", "randVec r5 r6 r1 3", "random r2 0 1", "set r1 0"));
}

// A setup program and a render program share one table: the four names set first are r1 to r4, and
// the render program reads them by name. The three colours take turns with the single temporary
// r5, which makes five registers in all.
TEST_F(ParticleHelperTest, TheLiquidLineRenderProgramOfRandomColours) {
    auto regs = std::make_shared<RegisterTable>();
    build(
        [](ParticleScript& s) {
            s.set("rX", s.rand(-20, 20));
            s.set("rDy", s.rand(350, 450));
            s.set("rSizeX", s.rand(2.5, 3));
            s.set("rSizeY", s.rand(3, 4.5));
        },
        regs);
    const Lines render = build(
        [](ParticleScript& s) {
            s.sprite();
            s.setSp("x", s.sp("x") + s["rX"]);
            s.setP("dy", s.ease(0, s["rDy"], EaseType::Linear));
            s.setSp("sx", s.ease(2, s["rSizeX"], EaseType::Linear));
            s.setSp("sy", s.ease(2, s["rSizeY"], EaseType::Linear));
            for (const char* c : {"r", "g", "b"}) s.setSp(c, s.rand(1, 255) / 255);
            s.setSp("opacity", s.ease(1, 0, EaseType::EaseOut));
        },
        regs);
    EXPECT_THAT(render, ElementsAre("sprite", "add sp.x sp.x r1", "ease p.dy 0 r2 linear", "ease sp.sx 2 r3 linear",
                                    "ease sp.sy 2 r4 linear", "random r5 1 255", "div sp.r r5 255", "random r5 1 255",
                                    "div sp.g r5 255", "random r5 1 255", "div sp.b r5 255",
                                    "ease sp.opacity 1 0 ease-out"));
    EXPECT_EQ(regs->list.size(), 5u);
}

// The limit counts names and temporaries together. Once MAXREG names are bound, a further name
// fails, and so does the sum, whose inner random needs a register of its own because only the add
// can write to sp.r.
TEST_F(ParticleHelperTest, ThirtyTwoRegistersAreAcceptedTheNextIsRaised) {
    struct Case {
        const char* what;
        ScriptFunction extra;
        std::string message;
    };
    const Case cases[] = {
        {"a name", [](ParticleScript& s) { s.set("one-too-many", 1); }, "too many registers..:one-too-many"},
        {"a temporary", [](ParticleScript& s) { s.setSp("r", s.rand(0, 1) + 1); }, "too many registers.."},
    };
    for (const Case& c : cases) {
        auto regs = std::make_shared<RegisterTable>();
        EXPECT_NO_THROW(build(
            [](ParticleScript& s) {
                for (int i = 1; i <= MAXREG; ++i) s.set(std::string(1, 'n') + std::to_string(i), i);
            },
            regs));
        // The log is shared by both cases, so it is emptied here; otherwise front() would show the
        // first case's error again in the second.
        log.clear();
        try {
            build(c.extra, regs);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const sv::RaisedError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
        // ADD_FAILURE lets the test go on, so this check has to be fatal: front() on an empty
        // vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "error: " + c.message) << "raised errors are logged first";
        EXPECT_EQ(regs->list.size(), static_cast<std::size_t>(MAXREG)) << "the table keeps what it had";
    }
}

TEST_F(ParticleHelperTest, UnknownMembersNodesAndValuesAreErrors) {
    // Reduces the outcome of a build to one string: the text of a raised error, "assertion" for a
    // failed assertion, or "none" if nothing was thrown. An exception of another type passes
    // through and fails the test.
    const auto message = [](const ScriptFunction& f) -> std::string {
        try {
            build(f);
        } catch (const sv::RaisedError& e) {
            return e.what();
        } catch (const sv::AssertionFailed&) {
            return "assertion";
        }
        return "none";
    };
    // The unknown member is refused on both sides, when read through p and when written through
    // setSp. A node with an unknown id is a raised error with the id in its text, while an empty
    // Value trips an assertion.
    EXPECT_EQ(message([](ParticleScript& s) { s.setSp("x", s.p("z")); }), "unkown script node name:z");
    EXPECT_EQ(message([](ParticleScript& s) { s.setSp("z", 1); }), "unkown script node name:z");
    EXPECT_EQ(message([](ParticleScript& s) {
                  auto n = std::make_shared<Node>();
                  n->id = "pow";
                  s.setSp("x", std::shared_ptr<const Node>(n));
              }),
              "todo node type:pow");
    EXPECT_EQ(message([](ParticleScript& s) { s.setSp("x", Value()); }), "assertion");
}

}  // namespace
}  // namespace effects
