// Selection over the owning cell list, made for the two kinds of grid cell.
#include "controls/NV_CellList.h"

#include "controls/NV_ImageGrids_Item_Base.h"
#include "controls/NV_LabelGrid_Item.h"

#include <cstdint>

template <class TItem>
TItem* TNV_CellList<TItem>::Item(int Index) const
{
    // A non-owning pointer; the list keeps ownership of the cell.
    return CheckIndex(Index) ? FCellList[static_cast<std::size_t>(Index)].get() : nullptr;
}

template <class TItem>
bool TNV_CellList<TItem>::SelectItem(int Index) const
{
    const TItem* item = Item(Index);
    return item != nullptr && item->Selected();
}

template <class TItem>
void TNV_CellList<TItem>::SetSelectItem(int Index, bool Value)
{
    if (TItem* item = Item(Index))
        item->SetSelected(Value);
}

template <class TItem>
bool TNV_CellList<TItem>::SelectItemAll() const
{
    // An empty list counts as not all selected.
    if (FCellList.empty())
        return false;
    for (const auto& item : FCellList) {
        if (!item->Selected())
            return false;
    }
    return true;
}

template <class TItem>
void TNV_CellList<TItem>::SetSelectItemAll(bool Value)
{
    for (const auto& item : FCellList)
        item->SetSelected(Value);
}

template <class TItem>
TIntegerList TNV_CellList<TItem>::SelectItemList() const
{
    // Indexes are added in ascending order.
    TIntegerList list;
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Selected())
            list.Add(i);
    }
    return list;
}

template <class TItem>
void TNV_CellList<TItem>::SetSelectItemList(const TIntegerList* Value)
{
    // Only adds to the selection. Cells already selected stay selected, and Item drops
    // out-of-range indexes.
    if (Value == nullptr)
        return;
    for (const std::int32_t index : *Value)
        SetSelectItem(index, true);
}

template <class TItem>
bool TNV_CellList<TItem>::IsHasSelected() const
{
    return FirstSelectedIndex() >= 0;
}

template <class TItem>
int TNV_CellList<TItem>::FirstSelectedIndex() const
{
    // Returns the lowest selected index.
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Selected())
            return i;
    }
    return -1;
}

// The member definitions live only in this file, so these two item types are the only ones the
// template can be used with; any other fails to link.
template class TNV_CellList<TNV_ImageGrids_Item_Base>;
template class TNV_CellList<TNV_LabelGrid_Item>;
