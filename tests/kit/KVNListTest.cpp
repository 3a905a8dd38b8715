/*
 * Checks the list container's contract: positions count from 1, 0 means not found, and a request
 * outside the list gives an empty answer and leaves the list alone. Strings are compared by value
 * and pointers by identity, and for pointers the empty answer is null, so null is not accepted as
 * an element. Further tests cover changing a list while looping over it, and a shuffle driven by
 * scripted draws so that its result can be predicted.
 */
#include "kit/KVNList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Names = kit::KVNList<std::string>;
using Strings = std::vector<std::string>;

// Has no equality operator, so two records with the same value can only be told apart or matched
// through their pointers.
struct Record {
    int value = 0;
};
using RecordRef = std::shared_ptr<Record>;

// Hands out the draws it was given, recording the ranges asked for.
struct ScriptedRandom {
    std::vector<int> draws;
    std::vector<std::pair<int, int>> asked;
    std::size_t next = 0;
    int uniformInt(int lo, int hi) {
        asked.emplace_back(lo, hi);
        // at() throws when the script runs out, so a shuffle that draws too often fails instead of
        // reading past the end.
        return draws.at(next++);
    }
};

TEST(KVNList, PositionsOutsideTheListAnswerNothingAndChangeNothing) {
    struct Case {
        int position;
        std::optional<std::string> element;
    };
    // Covers both sides of each edge: 0 and 1 at the front, 3 and 4 at the back of a three-element
    // list.
    const Case cases[] = {{-1, std::nullopt}, {0, std::nullopt}, {1, "a"},
                          {3, "c"},           {4, std::nullopt}, {100, std::nullopt}};
    for (const Case& c : cases) {
        Names list{"a", "b", "c"};
        EXPECT_EQ(list.objectAtIndex(c.position), c.element) << c.position;
        list.removeObjectAtIndex(c.position);
        Strings expected{"a", "b", "c"};
        // Erases by value, which matches removal by position only because the three elements
        // differ.
        if (c.element) std::erase(expected, *c.element);
        EXPECT_EQ(list.elements(), expected) << c.position;
    }
}

// With "a" in places 1 and 3, the answer is 1 and only that one is removed. A sought element that
// is absent gives 0, and remove then leaves the list as it was.
TEST(KVNList, IndexOfFindsTheFirstEqualElementAndRemoveTakesThatOne) {
    struct Case {
        Strings start;
        std::string sought;
        int index;
        Strings afterRemove;
    };
    const Case cases[] = {
        {{"a", "b", "a"}, "a", 1, {"b", "a"}},
        {{"a", "b", "c"}, "c", 3, {"a", "b"}},
        {{"a", "b"}, "z", 0, {"a", "b"}},
        {{}, "a", 0, {}},
    };
    for (const Case& c : cases) {
        Names list;
        list.loadFromTable(c.start);
        EXPECT_EQ(list.indexOf(c.sought), c.index) << c.sought;
        list.remove(c.sought);
        EXPECT_EQ(list.elements(), c.afterRemove) << c.sought;
    }
}

TEST(KVNList, EmptyListAnswersNothingAndStaysEmpty) {
    Names list;
    EXPECT_EQ(list.pop(), std::nullopt);
    EXPECT_EQ(list.popFirst(), std::nullopt);
    EXPECT_EQ(list.getLast(), std::nullopt);
    list.clear();
    EXPECT_EQ(list.length(), 0);
    list.add("x");
    EXPECT_EQ(list.elements(), Strings{"x"});
}

TEST(KVNList, EndsAreTakenFromTheRightSide) {
    Names list{"a", "b", "c"};
    EXPECT_EQ(list.getLast(), "c");
    EXPECT_EQ(list.pop(), "c");
    EXPECT_EQ(list.popFirst(), "a");
    list.push("d");
    EXPECT_EQ(list.elements(), (Strings{"b", "d"}));
    list.clear();
    EXPECT_EQ(list.length(), 0);
}

TEST(KVNList, MergeMovesElementsInReverseOrderAndEmptiesTheOther) {
    Names into{"x"};
    Names from{"a", "b"};
    into.merge(from);
    // The other list is emptied from its back, so "b" arrives before "a".
    EXPECT_EQ(into.elements(), (Strings{"x", "b", "a"}));
    EXPECT_EQ(from.length(), 0);

    into.merge(nullptr);
    // Merging a list into itself has to be caught: moving its last element to its own end would
    // never empty it.
    into.merge(into);
    EXPECT_EQ(into.elements(), (Strings{"x", "b", "a"}));
}

TEST(KVNList, IterationVisitsElementsAppendedDuringTheLoop) {
    Names list{"a", "b"};
    std::vector<int> positions;
    Strings seen;
    for (auto [position, element] : list.iterate()) {
        positions.push_back(position);
        seen.push_back(element);
        // Enough appends to move the array, so a loop holding on to it would read freed memory.
        if (element == "a") {
            for (int k = 0; k < 64; ++k) list.add(std::string("n").append(std::to_string(k)));
        }
    }
    // Two elements plus 64 appended during the first step make 66, so the end is looked up anew at
    // each step.
    EXPECT_EQ(seen.size(), 66u);
    EXPECT_EQ(positions.back(), 66);
    EXPECT_EQ(seen[2], "n0");

    Strings viaRangeFor;
    for (const std::string& element : list) {
        // The list holds 66 elements by now. Dropping the last, "n63", during the second step
        // leaves 65 to visit, ending with "n62".
        if (element == "b") list.removeObjectAtIndex(list.length());
        viaRangeFor.push_back(element);
    }
    EXPECT_EQ(viaRangeFor.size(), 65u);
    EXPECT_EQ(viaRangeFor.back(), "n62");

    Names empty;
    int steps = 0;
    for ([[maybe_unused]] auto entry : empty.iterate()) ++steps;
    EXPECT_EQ(steps, 0);
}

TEST(KVNList, PointerElementsCompareByIdentityAndNullIsNeverHeld) {
    auto a = std::make_shared<Record>(Record{1});
    auto twin = std::make_shared<Record>(Record{1});
    kit::KVNList<RecordRef> list{a, nullptr, twin};
    EXPECT_EQ(list.length(), 1) << "construction stops at the first null";

    list.add(nullptr);
    list.push(twin);
    EXPECT_EQ(list.length(), 2);
    // Place 1 holds a record with the same value, so 2 shows that the pointers are compared and
    // not what they point to.
    EXPECT_EQ(list.indexOf(twin), 2);
    EXPECT_EQ(list.indexOf(std::make_shared<Record>(Record{1})), 0);
    EXPECT_EQ(list.objectAtIndex(3), nullptr);

    // Loading appends and stops at the first null: a and twin are already held, one more a makes
    // three, and the last element is a.
    list.loadFromTable({a, nullptr, twin});
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(list.pop(), a);

    kit::KVNList<RecordRef> emptyList;
    EXPECT_EQ(emptyList.pop(), nullptr);

    kit::KVNList<Record*> raw{a.get()};
    raw.add(nullptr);
    EXPECT_EQ(raw.length(), 1);
    EXPECT_EQ(raw.objectAtIndex(2), nullptr);
}

TEST(KVNList, WeakElementsKeepTheirIdentityAfterTheirObjectHasGone) {
    auto kept = std::make_shared<Record>();
    auto gone = std::make_shared<Record>();
    kit::KVNList<std::weak_ptr<Record>> list;
    // An empty weak pointer counts as null and is not added, hence the length of 2 below.
    list.add(std::weak_ptr<Record>{});
    list.add(gone);
    list.add(kept);
    std::weak_ptr<Record> goneRef = gone;
    gone.reset();

    EXPECT_EQ(list.length(), 2);
    // An expired weak pointer can no longer be locked, so it has to be matched by ownership, which
    // outlives the object.
    EXPECT_EQ(list.indexOf(goneRef), 1);
    EXPECT_EQ(list.indexOf(kept), 2);
    list.remove(goneRef);
    EXPECT_EQ(list.getLast().lock(), kept);
}

// For positions 4, 3 and 2 in turn, the element there is swapped with the drawn one. Draws 2, 3, 1
// turn abcd into adcb, leave it as it is, then give dacb.
TEST(KVNList, ShuffleSwapsFromTheBackWithTheDrawnPositions) {
    struct Case {
        std::vector<int> draws;
        Strings result;
    };
    // Four elements take three draws, from 1..4, 1..3 and 1..2.
    const Case cases[] = {
        {{4, 3, 2}, {"a", "b", "c", "d"}},
        {{1, 1, 1}, {"b", "c", "d", "a"}},
        {{2, 3, 1}, {"d", "a", "c", "b"}},
    };
    for (const Case& c : cases) {
        Names list{"a", "b", "c", "d"};
        ScriptedRandom random;
        random.draws = c.draws;
        list.shuffle(random);
        EXPECT_EQ(list.elements(), c.result);
        EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{1, 4}, {1, 3}, {1, 2}}));
    }

    Names single{"a"};
    ScriptedRandom none;
    // The script is empty, so even one draw would throw.
    single.shuffle(none);
    EXPECT_TRUE(none.asked.empty());
}

}  // namespace
