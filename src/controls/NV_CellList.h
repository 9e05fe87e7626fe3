// The owning list of a grid's cells and the selection over it, shared by the
// thumbnail grid and the label grid.
#pragma once

#include "common/IntegerList.h"

#include <memory>
#include <vector>

template <class TItem>
class TNV_CellList
{
public:
    using TCellList = std::vector<std::unique_ptr<TItem>>;

    const TCellList& CellList() const { return FCellList; }
    int CellCount() const { return static_cast<int>(FCellList.size()); }
    bool CheckIndex(int Index) const { return Index >= 0 && Index < CellCount(); }
    // The cell at the index, or none when the index is out of range.
    TItem* Item(int Index) const;

    // Selection; none of these repaints.
    bool SelectItem(int Index) const;
    void SetSelectItem(int Index, bool Value);
    // False for an empty list.
    bool SelectItemAll() const;
    void SetSelectItemAll(bool Value);
    TIntegerList SelectItemList() const;
    // Adds the listed cells to the selection; out-of-range indexes are passed over.
    void SetSelectItemList(const TIntegerList* Value);
    bool IsHasSelected() const;

protected:
    TNV_CellList() = default;
    ~TNV_CellList() = default;
    TNV_CellList(const TNV_CellList&) = delete;
    TNV_CellList& operator=(const TNV_CellList&) = delete;

    // The first selected cell, or -1.
    int FirstSelectedIndex() const;

    TCellList FCellList;
};
