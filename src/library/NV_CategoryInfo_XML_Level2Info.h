// One level-2 group of a category: the group's own attributes and its values.
#pragma once

#include "library/NV_Level_Property.h"

#include <memory>
#include <vector>

class TNV_CategoryInfo_XML_Level2Info
{
public:
    TNV_CategoryInfo_XML_Level2Info();

    int Count() const { return static_cast<int>(FLevel2_PropertyList.size()); }
    int GetCount() const { return Count(); }
    // Null outside the list.
    TNV_Level_Property* GetItems(int Index) const;
    TNV_Level_Property* Items(int Index) const { return GetItems(Index); }
    TNV_Level_Property* LevelProperty() const { return FLevelProperty.get(); }
    const std::vector<std::unique_ptr<TNV_Level_Property>>& Level2_PropertyList() const { return FLevel2_PropertyList; }

    TNV_Level_Property* AddLevelProperty();
    int IndexOf(const QString& sCode) const;
    int IndexOf(const QString& sCode, const QString& sText) const;

    // Loads a group element; false for a missing or misnamed element, a group
    // without values, or a value that failed to load.
    bool LoadFromXML(const pugi::xml_node& Node);

private:
    void Clear();

    std::unique_ptr<TNV_Level_Property> FLevelProperty;
    std::vector<std::unique_ptr<TNV_Level_Property>> FLevel2_PropertyList;
};
