// One level-1 category of the tree: its own attributes and its six level-2 groups.
#pragma once

#include "common/IntegerList.h"
#include "library/NV_CategoryInfo_XML_Level2Info.h"

#include <memory>
#include <vector>

class TNV_CategoryInfo_XML_Level2
{
public:
    TNV_CategoryInfo_XML_Level2();

    int Count() const { return static_cast<int>(FLevel2.size()); }
    int GetCount() const { return Count(); }
    // Null outside the list.
    TNV_CategoryInfo_XML_Level2Info* GetItems(int Index) const;
    TNV_CategoryInfo_XML_Level2Info* Items(int Index) const { return GetItems(Index); }
    TNV_Level_Property* LevelProperty() const { return FLevelProperty.get(); }
    const std::vector<std::unique_ptr<TNV_CategoryInfo_XML_Level2Info>>& Level2() const { return FLevel2; }

    TNV_CategoryInfo_XML_Level2Info* AddLevel2();
    int IndexOf(const QString& sCode) const;
    int IndexOf(const QString& sCode, const QString& sText) const;
    // Positions of the groups of one axis, ascending.
    std::unique_ptr<TIntegerList> IndexOf(TNV_Level_Property_TagID Tag_ID) const;

    // Loads a category element; it always ends with six groups (empty ones
    // for what is missing) so that group positions never shift.
    bool LoadFromXML(const pugi::xml_node& Node);

private:
    std::unique_ptr<TNV_Level_Property> FLevelProperty;
    std::vector<std::unique_ptr<TNV_CategoryInfo_XML_Level2Info>> FLevel2;
};
