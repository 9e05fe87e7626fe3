// TNV_MainFormRefreshNeedInfo: the view state's rules and its listing filter.
#include "windows/MainFormRefreshNeedInfo.h"

#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"

TNV_MainFormRefreshNeedInfo::TNV_MainFormRefreshNeedInfo()
{
    // The array's own initializer leaves zeros, which would select option 0 on every axis;
    // EmptyFilter turns each one into -1, the unfiltered value.
    EmptyFilter();
}

void TNV_MainFormRefreshNeedInfo::EmptyFilter()
{
    FFilterLevel2Index.fill(-1);
    FLevelXing = -1;
    FCOMMENT.clear();
}

bool TNV_MainFormRefreshNeedInfo::IsEmptyFilter() const
{
    for (const std::int32_t value : FFilterLevel2Index)
        if (value != -1)
            return false;
    return FLevelXing == -1 && FCOMMENT.isEmpty();
}

void TNV_MainFormRefreshNeedInfo::SetLevel1SelectIndex(std::int32_t Value)
{
    // A negative value is ignored and the previous index stays.
    if (Value >= 0)
        FLevel1SelectIndex = Value;
}

void TNV_MainFormRefreshNeedInfo::SetIsFilterMode(bool Value)
{
    // Setting the current mode again returns before EmptyFilter, so the filters survive.
    if (Value == FIsFilterMode)
        return;
    FIsFilterMode = Value;
    EmptyFilter();
}

std::int32_t TNV_MainFormRefreshNeedInfo::FilterLevel2Index(int Index) const
{
    return Index >= 0 && Index < C_FilterAxisCount ? FFilterLevel2Index[static_cast<size_t>(Index)] : -1;
}

void TNV_MainFormRefreshNeedInfo::SetFilterLevel2Index(int Index, std::int32_t Value)
{
    if (Index < 0 || Index >= C_FilterAxisCount)
        return;
    FFilterLevel2Index[static_cast<size_t>(Index)] = Value;
    // These setters can only switch the mode off: clearing the last filter ends filter mode, while
    // setting one does not start it.
    if (IsEmptyFilter())
        FIsFilterMode = false;
}

void TNV_MainFormRefreshNeedInfo::SetCOMMENT(const QStringList& Value)
{
    FCOMMENT = Value;
    if (IsEmptyFilter())
        FIsFilterMode = false;
}

void TNV_MainFormRefreshNeedInfo::SetLevelXing(std::int32_t Value)
{
    FLevelXing = Value;
    if (IsEmptyFilter())
        FIsFilterMode = false;
}

bool TNV_MainFormRefreshNeedInfo::IsBin(const TNV_CategoryInfo_XML& Tree) const
{
    // Example: with 5 categories in the configuration and C_Level1Index_Other at 5 or more, index
    // 5 and above is the bin; the constant caps the limit when the configuration lists more
    // categories.
    return FLevel1SelectIndex >= std::min(Tree.Count(), C_Level1Index_Other);
}

bool TNV_MainFormRefreshNeedInfo::BuildFilter(const TNV_CategoryInfo_XML& Tree, TNV_DB_FieldValue_Tag& Filter) const
{
    // Both resets come first, so nothing of the previous view's filter carries over.
    Filter.Empty();
    Filter.EmptyFilter();
    Filter.IsFilterFileExists = true;
    // The bin returns before any folder or axis is set, so filter mode has no effect there.
    if (IsBin(Tree)) {
        // Clips without a category wherever they lie; the bin has no axes, so no filters.
        Filter.SetLevel1(QString(), QString(), false, true);
        return true;
    }
    const TNV_Level_Property* node = Tree.GetLevel1Node(FLevel1SelectIndex);
    // On false, Filter stays reset with no category set.
    if (node == nullptr)
        return false;
    Filter.SetLevel1(node->Code(), node->Text(), false, true);
    Filter.FilterFilePath = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(FLevel1SelectIndex);
    // Outside filter mode only the category and its folder narrow the listing; the star and tag
    // filters are ignored too.
    if (!FIsFilterMode)
        return true;
    for (int axis = 0; axis < C_FilterAxisCount; ++axis) {
        const std::int32_t option = FFilterLevel2Index[static_cast<size_t>(axis)];
        if (option < 0)
            continue;
        // This is checked before the axis node lookup, so 100 selects clips without a value even
        // on an axis this category lacks.
        if (option == C_FilterNoValue) {
            Filter.SetLevel2(axis, QString(), QString(), false, true);
            continue;
        }
        if (Tree.GetLevel2Node(FLevel1SelectIndex, axis) == nullptr)
            continue; // an axis the category lacks stays unfiltered
        // An option the configuration lacks selects the clips without a value.
        const TNV_Level_Property* value = Tree.GetLevel2Value(FLevel1SelectIndex, axis, option);
        Filter.SetLevel2(axis, value ? value->Code() : QString(), value ? value->Text() : QString(), false, true);
    }
    // A LevelXing of -1 gives no star filter and a FilterLevelXing of 0; a LevelXing of 3 filters
    // on 3.
    Filter.IsFilterLevelXing = FLevelXing >= 0;
    Filter.FilterLevelXing = std::max(FLevelXing, 0);
    Filter.IsFilterComment = !FCOMMENT.isEmpty();
    Filter.FilterComment = FCOMMENT;
    return true;
}
