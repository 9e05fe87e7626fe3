// TIntegerList: growth, bounds checks and the set-style Assign operators.
#include "common/IntegerList.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace {
// These printf-style formats have their %d filled in by Error() with the value that was out of
// range.
constexpr const char* SListIndexError = "List index out of bounds (%d)";
constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
constexpr const char* SListCountError = "List count out of bounds (%d)";
} // namespace

TIntegerListEnumerator::TIntegerListEnumerator(const TIntegerList& list) : FList(list) {}

// FIndex starts at -1, so the first call moves to item 0. For a list of 3 items, the calls give 0,
// 1 and 2, and then FIndex 2 >= 2 returns false. An empty list returns false at once, because -1
// >= -1.
bool TIntegerListEnumerator::MoveNext()
{
    if (FIndex >= FList.Count() - 1)
        return false;
    ++FIndex;
    return true;
}

std::int32_t TIntegerListEnumerator::Current() const
{
    // Calling this before the first MoveNext reads index -1, and Get throws EListError.
    return FList.Get(FIndex);
}

TIntegerList::TIntegerList(std::initializer_list<std::int32_t> items)
{
    for (const std::int32_t item : items)
        Add(item);
}

// snprintf cuts a longer message to fit the 64-byte buffer. The method never returns and always
// throws EListError.
void TIntegerList::Error(const char* Msg, int Data) const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, Msg, Data);
    throw EListError(buffer);
}

// The list grows only when it is full. The return value is the new item's index, which equals the
// count before the call.
int TIntegerList::Add(std::int32_t Item)
{
    const int result = FCount;
    if (result == Capacity())
        Grow();
    FList[static_cast<size_t>(result)] = Item;
    ++FCount;
    Notify(Item, TListNotification::lnAdded);
    return result;
}

void TIntegerList::Clear()
{
    // SetCount(0) deletes the items from the end, reporting each one to Notify. The capacity then
    // drops to 0, and shrink_to_fit releases the vector's memory.
    SetCount(0);
    SetCapacity(0);
    FList.shrink_to_fit();
}

void TIntegerList::Delete(int Index)
{
    if (Index < 0 || Index >= FCount)
        Error(SListIndexError, Index);
    const std::int32_t item = FList[static_cast<size_t>(Index)];
    // Moves the later items down one slot. The capacity stays the same, and the slot past the new
    // count keeps its old value.
    std::copy(FList.begin() + Index + 1, FList.begin() + FCount, FList.begin() + Index);
    --FCount;
    Notify(item, TListNotification::lnDeleted);
}

void TIntegerList::Exchange(int Index1, int Index2)
{
    if (Index1 < 0 || Index1 >= FCount)
        Error(SListIndexError, Index1);
    if (Index2 < 0 || Index2 >= FCount)
        Error(SListIndexError, Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

TIntegerList& TIntegerList::Expand()
{
    if (FCount == Capacity())
        Grow();
    return *this;
}

std::int32_t TIntegerList::Extract(std::int32_t Item)
{
    const int index = IndexOf(Item);
    // An item that is not found gives 0, so the result cannot tell a missing item from an
    // extracted 0.
    if (index < 0)
        return 0;
    std::copy(FList.begin() + index + 1, FList.begin() + FCount, FList.begin() + index);
    --FCount;
    Notify(Item, TListNotification::lnExtracted);
    return Item;
}

std::int32_t TIntegerList::First() const
{
    return Get(0);
}

std::int32_t TIntegerList::Last() const
{
    return Get(FCount - 1);
}

std::int32_t TIntegerList::Get(int Index) const
{
    if (Index < 0 || Index >= FCount)
        Error(SListIndexError, Index);
    return FList[static_cast<size_t>(Index)];
}

void TIntegerList::Put(int Index, std::int32_t Item)
{
    if (Index < 0 || Index >= FCount)
        Error(SListIndexError, Index);
    FList[static_cast<size_t>(Index)] = Item;
}

// Step sizes: up to 8 slots add 4, 9 to 64 add 16, and more than 64 add a quarter. For example, 0
// grows to 4, then 8, 12, 28, 44, 60, 76, and then 95.
void TIntegerList::Grow()
{
    const int capacity = Capacity();
    int delta = 4;
    if (capacity > 64)
        delta = capacity / 4;
    else if (capacity > 8)
        delta = 16;
    SetCapacity(capacity + delta);
}

// Does nothing here. It is the hook that subclasses override to hear of additions, extractions and
// deletions.
void TIntegerList::Notify(std::int32_t, TListNotification) {}

int TIntegerList::IndexOf(std::int32_t Item) const
{
    // A linear search that finds the first occurrence and looks only at the items in use.
    const auto found = std::find(begin(), end(), Item);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

void TIntegerList::Insert(int Index, std::int32_t Item)
{
    // Index == FCount is allowed and appends the item at the end.
    if (Index < 0 || Index > FCount)
        Error(SListIndexError, Index);
    if (FCount == Capacity())
        Grow();
    std::copy_backward(FList.begin() + Index, FList.begin() + FCount, FList.begin() + FCount + 1);
    FList[static_cast<size_t>(Index)] = Item;
    ++FCount;
    Notify(Item, TListNotification::lnAdded);
}

void TIntegerList::Move(int CurIndex, int NewIndex)
{
    // Equal indexes return before any bounds check, even when they are out of range.
    if (CurIndex == NewIndex)
        return;
    if (NewIndex < 0 || NewIndex >= FCount)
        Error(SListIndexError, NewIndex);
    // Get checks CurIndex. The item is then taken out and a gap opened at NewIndex. For example,
    // [a,b,c,d] with Move(0,2) becomes [b,c,d,d], then [b,c,d,d], and finally [b,c,a,d]. No
    // notification is sent.
    const std::int32_t item = Get(CurIndex);
    std::copy(FList.begin() + CurIndex + 1, FList.begin() + FCount, FList.begin() + CurIndex);
    std::copy_backward(FList.begin() + NewIndex, FList.begin() + FCount - 1, FList.begin() + FCount);
    FList[static_cast<size_t>(NewIndex)] = item;
}

// Gives the removed item's former index, or -1 when the item is absent.
int TIntegerList::Remove(std::int32_t Item)
{
    const int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TIntegerList::Pack()
{
    // Removes every item equal to 0 and keeps the order of the rest.
    DeleteWhere([](std::int32_t item) { return item == 0; });
}

// Kept items stay in their order, and the capacity is unchanged. For example, [1,0,2,0] with the
// zero test keeps [1,2] and reports the two deleted zeros, the last one first.
template <typename Predicate>
void TIntegerList::DeleteWhere(Predicate shouldDelete)
{
    // One compaction pass; deletions are reported from the end, as deleting
    // item by item from the end would report them.
    std::vector<std::int32_t> deleted;
    int kept = 0;
    for (int i = 0; i < FCount; ++i) {
        const std::int32_t item = FList[static_cast<size_t>(i)];
        if (shouldDelete(item))
            deleted.push_back(item);
        else
            FList[static_cast<size_t>(kept++)] = item;
    }
    FCount = kept;
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        Notify(*it, TListNotification::lnDeleted);
}

void TIntegerList::Sort()
{
    // Sorts only the items in use, not the leftover slots past the count.
    std::sort(FList.begin(), FList.begin() + FCount);
}

void TIntegerList::SetCapacity(int NewCapacity)
{
    // Capacity may not fall below the count. resize zero-fills any new slots and keeps the
    // existing ones.
    if (NewCapacity < FCount || NewCapacity > MaxListSize)
        Error(SListCapacityError, NewCapacity);
    FList.resize(static_cast<size_t>(NewCapacity));
}

void TIntegerList::SetCount(int NewCount)
{
    if (NewCount < 0 || NewCount > MaxListSize)
        Error(SListCountError, NewCount);
    // Growing the count past the capacity raises the capacity to exactly the new count.
    if (NewCount > Capacity())
        SetCapacity(NewCount);
    if (NewCount > FCount) {
        // New items read as 0 and are not reported to Notify.
        std::fill(FList.begin() + FCount, FList.begin() + NewCount, 0);
        FCount = NewCount;
    } else {
        // Shrinking deletes one item at a time from the end, so each removed item is reported as
        // lnDeleted.
        for (int i = FCount - 1; i >= NewCount; --i)
            Delete(i);
    }
}

bool TIntegerList::operator==(const TIntegerList& other) const
{
    // Compares only the items in use, so capacity and leftover slots do not matter.
    return std::equal(begin(), end(), other.begin(), other.end());
}

// With ListB given, this list first becomes a copy of ListA (capacity included), and the operation
// then applies ListB to it. Without ListB, the operation applies ListA to this list as it stands.
void TIntegerList::Assign(const TIntegerList& ListA, TIntegerListAssignOp AOperator, const TIntegerList* ListB)
{
    // Work on a copy of the operand so that assigning a list to itself is safe,
    // and test membership through hash sets so that large selections stay linear.
    std::vector<std::int32_t> source;
    int sourceCapacity = 0;
    if (ListB != nullptr) {
        source = ListB->ToVector();
        sourceCapacity = ListB->Capacity();
        const std::vector<std::int32_t> first = ListA.ToVector();
        const int firstCapacity = ListA.Capacity();
        Clear();
        // Clear has set the count to 0, so any capacity is accepted here.
        SetCapacity(firstCapacity);
        for (const std::int32_t item : first)
            Add(item);
    } else {
        source = ListA.ToVector();
        sourceCapacity = ListA.Capacity();
    }
    const auto sourceSet = [&source] { return std::unordered_set<std::int32_t>(source.begin(), source.end()); };

    switch (AOperator) {
    // Takes the source's items and its capacity.
    case laCopy:
        Clear();
        SetCapacity(sourceCapacity);
        for (const std::int32_t item : source)
            Add(item);
        break;
    // Keeps only the items also found in the source, in this list's order. For example, [1,2,3]
    // with the source [2,4] gives [2].
    case laAnd: {
        const auto inSource = sourceSet();
        DeleteWhere([&inSource](std::int32_t item) { return !inSource.contains(item); });
        break;
    }
    // Appends the source items this list lacks, adding each value once. For example, [1,2] with
    // the source [2,3,3] gives [1,2,3].
    case laOr: {
        std::unordered_set<std::int32_t> mine(begin(), end());
        for (const std::int32_t item : source)
            if (mine.insert(item).second)
                Add(item);
        break;
    }
    // The additions are taken from the list before any deletion. For example, [1,2,3] with the
    // source [2,4] loses 2 and gains 4, giving [1,3,4]. The capacity is raised once, before the
    // additions.
    case laXor: {
        const std::unordered_set<std::int32_t> mine(begin(), end());
        std::vector<std::int32_t> added;
        for (const std::int32_t item : source)
            if (!mine.contains(item))
                added.push_back(item);
        const auto inSource = sourceSet();
        DeleteWhere([&inSource](std::int32_t item) { return inSource.contains(item); });
        const int needed = FCount + static_cast<int>(added.size());
        if (Capacity() < needed)
            SetCapacity(needed);
        for (const std::int32_t item : added)
            Add(item);
        break;
    }
    // Removes every item that the source holds. For example, [1,2,3] with the source [2] gives
    // [1,3].
    case laSrcUnique: {
        const auto inSource = sourceSet();
        DeleteWhere([&inSource](std::int32_t item) { return inSource.contains(item); });
        break;
    }
    // The result is the source items that this list lacks, in reverse source order. For example,
    // [1,2] with the source [2,3,4] gives [4,3]. The capacity becomes the source's length.
    case laDestUnique: {
        const std::unordered_set<std::int32_t> mine(begin(), end());
        std::vector<std::int32_t> kept;
        for (auto it = source.rbegin(); it != source.rend(); ++it)
            if (!mine.contains(*it))
                kept.push_back(*it);
        Clear();
        SetCapacity(static_cast<int>(source.size()));
        for (const std::int32_t item : kept)
            Add(item);
        break;
    }
    }
}
