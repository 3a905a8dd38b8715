/*
 * Checks a doubly linked list whose links sit in the elements themselves, so an element can be in
 * one list at a time. Contents are read forwards through iterate and backwards through prev,
 * because a wrong link in one direction would not show in the other.
 */
#include "kit/LinkedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Item : kit::LinkedListNode<Item> {
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
};
using ItemRef = std::shared_ptr<Item>;
using List = kit::LinkedList<Item>;

ItemRef item(const std::string& name) { return std::make_shared<Item>(name); }

std::string forward(const List& list) {
    std::string out;
    for (const ItemRef& t : list.iterate()) out += t->name;
    return out;
}

std::string backward(const List& list) {
    std::string out;
    for (ItemRef t = list.last(); t; t = t->prev()) out += t->name;
    return out;
}

TEST(LinkedList, RemovalKeepsBothDirectionsAndTheEndsRight) {
    struct Case {
        int removedPosition;
        std::string left;
    };
    // Positions count from 1, so these take out the first, a middle and the last element, which
    // need different repairs to the ends.
    const Case cases[] = {{1, "bcd"}, {2, "acd"}, {4, "abc"}};
    for (const Case& c : cases) {
        List list{item("a"), item("b"), item("c"), item("d")};
        ItemRef removed = list.getObject(c.removedPosition);
        list.remove(removed);
        EXPECT_EQ(forward(list), c.left);
        EXPECT_EQ(backward(list), std::string(c.left.rbegin(), c.left.rend()));
        EXPECT_EQ(list.length(), 3);
        EXPECT_EQ(list.first()->name, c.left.substr(0, 1));
        // Three letters are left, so the substring from index 2 is the last name alone.
        EXPECT_EQ(list.last()->name, c.left.substr(2));
        EXPECT_FALSE(removed->isLinked());
        EXPECT_EQ(removed->next(), nullptr);
        EXPECT_EQ(removed->prev(), nullptr);
    }
}

TEST(LinkedList, EndsAndPositions) {
    List list{item("a"), item("b"), item("c")};
    EXPECT_EQ(list.getObject(0), nullptr);
    EXPECT_EQ(list.getObject(3)->name, "c");
    EXPECT_EQ(list.getObject(4), nullptr);
    EXPECT_EQ(list.pop()->name, "c");
    EXPECT_EQ(list.popFirst()->name, "a");
    // Looks without removing: the pop that follows returns the same element.
    EXPECT_EQ(list.getLast()->name, "b");
    EXPECT_EQ(list.pop()->name, "b");
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(list.pop(), nullptr);
    EXPECT_EQ(list.popFirst(), nullptr);
    EXPECT_EQ(forward(list), "");

    // Pushing after the list has run empty shows that both ends were reset and not left at removed
    // elements.
    list.push(item("z"));
    EXPECT_EQ(forward(list), "z");
    EXPECT_EQ(backward(list), "z");
}

TEST(LinkedList, AnElementOfAnotherListIsNeitherLinkedNorUnlinked) {
    List mine{item("a"), item("b")};
    List other{item("x")};
    ItemRef stranger = other.first();
    mine.push(stranger);
    // Pushing an element the list already holds changes nothing, so its length stays 2.
    mine.push(mine.first());
    mine.remove(stranger);
    mine.remove(item("q"));
    EXPECT_EQ(forward(mine), "ab");
    EXPECT_EQ(mine.length(), 2);
    EXPECT_EQ(forward(other), "x");
    EXPECT_EQ(other.length(), 1);
}

TEST(LinkedList, RemovingTheVisitedElementEndsTheIterationSafely) {
    List list{item("a"), item("b"), item("c")};
    std::string seen;
    for (const ItemRef& t : list.iterate()) {
        seen += t->name;
        // Removal clears the element's next link, so the walk cannot go on from "b" and "c" is not
        // visited, though it stays in the list.
        if (t->name == "b") list.remove(t);
    }
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(forward(list), "ac");
}

// Elements held by shared pointers would by default free each other in nested destructor calls,
// here up to 200000 deep, enough to overflow the stack. The weak pointer keeps nothing alive, so
// its expiry shows that the first element was really freed.
TEST(LinkedList, ALongChainIsFreedWithoutDeepRecursion) {
    std::weak_ptr<Item> firstItem;
    {
        List list;
        for (int i = 0; i < 200000; ++i) list.push(item("n"));
        firstItem = list.first();
    }
    EXPECT_TRUE(firstItem.expired());
}

}  // namespace
