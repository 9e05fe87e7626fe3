// The main window's view: which level-1 category (or the awaiting-sorting
// bin) is shown and the level-2, star and tag filters narrowing it; and the
// listing filter that view turns into.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

class TNV_CategoryInfo_XML;
class TNV_DB_FieldValue_Tag;

// A filter value naming "clips without a value on this axis".
inline constexpr std::int32_t C_FilterNoValue = 100;
inline constexpr int C_FilterAxisCount = 6;

class TNV_MainFormRefreshNeedInfo
{
public:
    TNV_MainFormRefreshNeedInfo();

    void EmptyFilter();
    bool IsEmptyFilter() const;

    std::int32_t Level1SelectIndex() const { return FLevel1SelectIndex; }
    // Negative values are refused.
    void SetLevel1SelectIndex(std::int32_t Value);
    bool IsFilterMode() const { return FIsFilterMode; }
    // Switching the mode on or off always starts from empty filters.
    void SetIsFilterMode(bool Value);
    std::int32_t FilterLevel2Index(int Index) const;
    // Index 0..5; the mode goes off once every filter is empty.
    void SetFilterLevel2Index(int Index, std::int32_t Value);
    const QStringList& COMMENT() const { return FCOMMENT; }
    void SetCOMMENT(const QStringList& Value);
    std::int32_t LevelXing() const { return FLevelXing; }
    void SetLevelXing(std::int32_t Value);

    // The view past the last category is the bin; it counts as the category count.
    bool IsBin(const TNV_CategoryInfo_XML& Tree) const;
    // Turns the view index into the listing filter of the current view. False
    // when the configuration lacks the category's node.
    bool BuildFilter(const TNV_CategoryInfo_XML& Tree, TNV_DB_FieldValue_Tag& Filter) const;

private:
    std::int32_t FLevel1SelectIndex = 0;
    bool FIsFilterMode = false;
    std::array<std::int32_t, C_FilterAxisCount> FFilterLevel2Index{};
    QStringList FCOMMENT;
    std::int32_t FLevelXing = -1;
};
