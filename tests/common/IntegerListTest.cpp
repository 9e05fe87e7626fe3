/*
 * Tests TIntegerList, a growable list of 32-bit integers, against exact expectations: the capacity
 * sequence as items are added, the bounds errors and their messages, the order kept by edits,
 * count and packing, the notifications a subclass sees, the set-like Assign operators and the
 * enumerator. Contents are compared by copying them into a std::vector through begin() and end().
 * RecordingList overrides the protected Notify hook to log each item and action in the order they
 * happen, so the notification case can check the exact sequence.
 */
#include "common/IntegerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

std::vector<int> items(const TIntegerList& list)
{
    return {list.begin(), list.end()};
}

class RecordingList : public TIntegerList
{
public:
    std::vector<std::pair<int, TListNotification>> events;

protected:
    // Each call is appended as an (item, action) pair, so the log keeps the order in which the
    // list raised them.
    void Notify(std::int32_t Item, TListNotification Action) override { events.emplace_back(Item, Action); }
};

} // namespace

// The expected capacities grow in steps of 4 up to 12, then in steps of 16 up to 76, then by a
// quarter: 76 + 76 / 4 = 95. The 96th item makes 95 + 23 = 118.
TEST(IntegerList, CapacityGrowsInTheDocumentedSteps)
{
    TIntegerList list;
    std::vector<int> capacities;
    for (int i = 0; i < 95; ++i) {
        list.Add(i);
        // Only a change of capacity is recorded, so each step of growth appears once.
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
    list.Add(95);
    EXPECT_EQ(list.Capacity(), 95 + 95 / 4);
}

// Each bad call raises EListError naming the offending value, and the list stays {1, 2, 3}.
// Insert(4) fails on three items because only 0 to Count are accepted. Exchange(7, 9) reports 7,
// the first index checked. SetCapacity(2) fails because it is below Count. On an empty list, First
// reports index 0 and Last reports Count - 1, which is -1.
TEST(IntegerList, BadIndexesRaiseListErrorsNamingTheValue)
{
    TIntegerList list{1, 2, 3};
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { list.Get(3); }, "List index out of bounds (3)"},
        {[&] { list.Get(-1); }, "List index out of bounds (-1)"},
        {[&] { list.Put(5, 0); }, "List index out of bounds (5)"},
        {[&] { list.Delete(3); }, "List index out of bounds (3)"},
        {[&] { list.Insert(4, 0); }, "List index out of bounds (4)"},
        {[&] { list.Exchange(7, 9); }, "List index out of bounds (7)"},
        {[&] { list.Exchange(0, 9); }, "List index out of bounds (9)"},
        {[&] { list.Move(0, 3); }, "List index out of bounds (3)"},
        {[&] { list.SetCapacity(2); }, "List capacity out of bounds (2)"},
        {[&] { list.SetCapacity(TIntegerList::MaxListSize + 1); }, "List capacity out of bounds (134217728)"},
        {[&] { list.SetCount(-1); }, "List count out of bounds (-1)"},
        {[] { TIntegerList().First(); }, "List index out of bounds (0)"},
        {[] { TIntegerList().Last(); }, "List index out of bounds (-1)"},
    };
    // A call that throws nothing is recorded as a failure. Any exception other than EListError
    // escapes and fails the test.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EListError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3}));
}

// Insert at Count appends, as Insert(5, 50) on five items shows. Move lifts the item and reinserts
// it at the target index. Remove returns the former index of the value, 2 here, or -1 if absent.
// Extract returns the value, or 0 if absent.
TEST(IntegerList, EditingOperationsKeepOrder)
{
    TIntegerList list{10, 20, 30, 40};
    list.Insert(0, 5);
    list.Insert(5, 50);
    EXPECT_EQ(items(list), (std::vector<int>{5, 10, 20, 30, 40, 50}));
    list.Move(0, 5);
    EXPECT_EQ(items(list), (std::vector<int>{10, 20, 30, 40, 50, 5}));
    list.Move(4, 1);
    EXPECT_EQ(items(list), (std::vector<int>{10, 50, 20, 30, 40, 5}));
    list.Exchange(0, 5);
    EXPECT_EQ(items(list), (std::vector<int>{5, 50, 20, 30, 40, 10}));
    EXPECT_EQ(list.Remove(20), 2);
    EXPECT_EQ(list.Remove(99), -1);
    EXPECT_EQ(list.Extract(40), 40);
    EXPECT_EQ(list.Extract(99), 0);
    EXPECT_EQ(items(list), (std::vector<int>{5, 50, 30, 10}));
    list.Sort();
    EXPECT_EQ(items(list), (std::vector<int>{5, 10, 30, 50}));
    EXPECT_EQ(list.First(), 5);
    EXPECT_EQ(list.Last(), 50);
}

// Growing the count fills with zeros and shrinking it cuts the end. Clear drops the capacity to 0
// as well.
TEST(IntegerList, CountWriteAppendsZerosOrCutsTheEnd)
{
    TIntegerList list{7};
    list.SetCount(3);
    EXPECT_EQ(items(list), (std::vector<int>{7, 0, 0}));
    EXPECT_GE(list.Capacity(), 3);
    list.SetCount(1);
    EXPECT_EQ(items(list), (std::vector<int>{7}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

// Expand leaves the capacity alone while there is room and grows it only once Count equals
// Capacity.
TEST(IntegerList, PackDropsZerosAndExpandGrowsOnlyWhenFull)
{
    TIntegerList list{0, 5, 0, 7};
    list.Pack();
    EXPECT_EQ(items(list), (std::vector<int>{5, 7}));
    const int capacity = list.Capacity();
    list.Expand();
    EXPECT_EQ(list.Capacity(), capacity);
    list.SetCount(capacity);
    list.Expand();
    EXPECT_GT(list.Capacity(), capacity);
}

// Trace: three adds; Extract(1) reports lnExtracted, not lnDeleted; Pack removes the 0 with
// lnDeleted; that leaves {2}, so Delete(0) reports 2.
TEST(IntegerList, NotifyReportsAddsExtractsAndDeletes)
{
    RecordingList list;
    list.Add(1);
    list.Add(0);
    list.Add(2);
    list.Extract(1);
    list.Pack();
    list.Delete(0);
    using N = TListNotification;
    const std::vector<std::pair<int, N>> expected = {{1, N::lnAdded},     {0, N::lnAdded},   {2, N::lnAdded},
                                                     {1, N::lnExtracted}, {0, N::lnDeleted}, {2, N::lnDeleted}};
    EXPECT_EQ(list.events, expected);
}

struct AssignCase
{
    TIntegerListAssignOp op;
    std::vector<int> dest, source, expected;
};

class IntegerListAssign : public testing::TestWithParam<AssignCase>
{
};

TEST_P(IntegerListAssign, AppliesTheOperator)
{
    const AssignCase& c = GetParam();
    TIntegerList dest, source;
    for (int v : c.dest)
        dest.Add(v);
    for (int v : c.source)
        source.Add(v);
    dest.Assign(source, c.op);
    EXPECT_EQ(items(dest), c.expected);
}

// laAnd keeps the destination's order, giving {2, 4}. laOr appends only missing items, collapsing
// even the source's own duplicates. laSrcUnique drops every copy of a source item from the
// destination. laDestUnique yields the source items absent from the destination, here in reverse:
// {5, 4, 3}.
INSTANTIATE_TEST_SUITE_P(Operators, IntegerListAssign,
                         testing::Values(AssignCase{laCopy, {9, 9}, {1, 2, 3}, {1, 2, 3}},
                                         AssignCase{laAnd, {1, 2, 3, 4}, {4, 2, 8}, {2, 4}},
                                         AssignCase{laOr, {2, 3}, {1, 2}, {2, 3, 1}},
                                         AssignCase{laOr, {}, {5, 5, 6}, {5, 6}},
                                         AssignCase{laXor, {1, 2, 3}, {3, 4, 5}, {1, 2, 4, 5}},
                                         AssignCase{laSrcUnique, {1, 2, 3, 2}, {2}, {1, 3}},
                                         AssignCase{laDestUnique, {1, 2}, {1, 3, 4, 2, 5}, {5, 4, 3}}));

// With a second list, the first replaces the destination (the 99 is gone), then the operator
// applies the second: {1, 2, 3} AND {2, 3, 4} gives {2, 3}.
TEST(IntegerList, AssignWithTwoListsCopiesTheFirstThenAppliesTheSecond)
{
    TIntegerList result{99};
    const TIntegerList a{1, 2, 3};
    const TIntegerList b{2, 3, 4};
    result.Assign(a, laAnd, &b);
    EXPECT_EQ(items(result), (std::vector<int>{2, 3}));
    result.Assign(result, laCopy);
    EXPECT_EQ(items(result), (std::vector<int>{2, 3})) << "assigning a list to itself keeps it";
}

TEST(IntegerList, EnumeratorVisitsEveryItemOnce)
{
    const TIntegerList list{4, 5, 6};
    std::vector<int> seen;
    // MoveNext must be called before the first Current, and it returns false once the items run
    // out.
    auto enumerator = list.GetEnumerator();
    while (enumerator.MoveNext())
        seen.push_back(enumerator.Current());
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
    // The enumerator refers to its list, so the list must outlive it.
    const TIntegerList none;
    auto empty = none.GetEnumerator();
    EXPECT_FALSE(empty.MoveNext());
}
