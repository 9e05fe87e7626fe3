// A growable list of signed 32-bit integers: grid selections, tag-lookup
// positions and the number quadruples of the look file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Raised for a bad index, count or capacity; the message names the value.
class EListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The kinds of change passed to Notify.
enum class TListNotification : std::uint8_t { lnAdded = 0, lnExtracted = 1, lnDeleted = 2 };

// The operations of Assign, which combines this list with an operand list.
enum TIntegerListAssignOp : std::uint8_t { laCopy, laAnd, laOr, laXor, laSrcUnique, laDestUnique };

class TIntegerList;

// Holds a reference to the list, so the list must outlive the enumerator. MoveNext must succeed
// before Current is called.
class TIntegerListEnumerator
{
public:
    explicit TIntegerListEnumerator(const TIntegerList& list);
    bool MoveNext();
    std::int32_t Current() const;

private:
    const TIntegerList& FList;
    int FIndex = -1;
};

class TIntegerList
{
public:
    // The upper bound checked by SetCount and SetCapacity, and passed to Error when exceeded.
    static constexpr int MaxListSize = 134217727;

    TIntegerList() = default;
    TIntegerList(std::initializer_list<std::int32_t> items);
    virtual ~TIntegerList() = default;
    TIntegerList(const TIntegerList&) = default;
    TIntegerList& operator=(const TIntegerList&) = default;
    TIntegerList(TIntegerList&&) noexcept = default;
    TIntegerList& operator=(TIntegerList&&) noexcept = default;

    int Add(std::int32_t Item);
    virtual void Clear();
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    TIntegerList& Expand();
    std::int32_t Extract(std::int32_t Item);
    std::int32_t First() const;
    int IndexOf(std::int32_t Item) const;
    void Insert(int Index, std::int32_t Item);
    std::int32_t Last() const;
    void Move(int CurIndex, int NewIndex);
    int Remove(std::int32_t Item);
    void Pack();
    void Sort();
    void Assign(const TIntegerList& ListA, TIntegerListAssignOp AOperator = laCopy,
                const TIntegerList* ListB = nullptr);
    TIntegerListEnumerator GetEnumerator() const { return TIntegerListEnumerator(*this); }

    std::int32_t Get(int Index) const;
    void Put(int Index, std::int32_t Item);
    // Read-only and bounds-checked like Get. Writes go through Put.
    std::int32_t operator[](int Index) const { return Get(Index); }

    int Count() const { return FCount; }
    void SetCount(int NewCount);
    // Slots between Count() and Capacity() belong to the list but hold leftover values or zeros.
    int Capacity() const { return static_cast<int>(FList.size()); }
    void SetCapacity(int NewCapacity);

    // Range-for over the items in use.
    const std::int32_t* begin() const { return FList.data(); }
    // Both pointers go into the vector, so any later change of capacity can leave them invalid.
    const std::int32_t* end() const { return FList.data() + FCount; }
    std::vector<std::int32_t> ToVector() const { return {begin(), end()}; }

    bool operator==(const TIntegerList& other) const;

protected:
    // Virtual so that a subclass can change how the list grows, hear of changes or report errors.
    virtual void Grow();
    virtual void Notify(std::int32_t Item, TListNotification Action);
    [[noreturn]] virtual void Error(const char* Msg, int Data) const;

private:
    template <typename Predicate>
    void DeleteWhere(Predicate shouldDelete);

    std::vector<std::int32_t> FList; // size() is the capacity
    // Stays between 0 and Capacity(). Only the first FCount slots of FList are items.
    int FCount = 0;
};
