// TNV_CategoryInfo_XML_Level2: a category and its groups in fixed order.
#include "library/NV_CategoryInfo_XML_Level2.h"

#include "library/CategoryXmlNames.h"
#include "library/OwnedListLookup.h"
#include "library/XmlChildLookup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {
// Adapter that lets IndexOfCodeText read a group's own attributes.
const TNV_Level_Property& groupProperty(const TNV_CategoryInfo_XML_Level2Info& group)
{
    return *group.LevelProperty();
}
} // namespace

// Allocated up front, so LevelProperty never returns null.
TNV_CategoryInfo_XML_Level2::TNV_CategoryInfo_XML_Level2() : FLevelProperty(std::make_unique<TNV_Level_Property>()) {}

TNV_CategoryInfo_XML_Level2Info* TNV_CategoryInfo_XML_Level2::GetItems(int Index) const
{
    return ItemAt(FLevel2, Index);
}

TNV_CategoryInfo_XML_Level2Info* TNV_CategoryInfo_XML_Level2::AddLevel2()
{
    FLevel2.push_back(std::make_unique<TNV_CategoryInfo_XML_Level2Info>());
    return FLevel2.back().get();
}

int TNV_CategoryInfo_XML_Level2::IndexOf(const QString& sCode) const
{
    return IndexOfCodeText(FLevel2, groupProperty, sCode);
}

int TNV_CategoryInfo_XML_Level2::IndexOf(const QString& sCode, const QString& sText) const
{
    return IndexOfCodeText(FLevel2, groupProperty, sCode, &sText);
}

// Linear scan in list order; the list is empty when no group has that tag, and the caller owns it.
std::unique_ptr<TIntegerList> TNV_CategoryInfo_XML_Level2::IndexOf(TNV_Level_Property_TagID Tag_ID) const
{
    auto positions = std::make_unique<TIntegerList>();
    for (int i = 0; i < Count(); ++i)
        if (FLevel2[static_cast<size_t>(i)]->LevelProperty()->TagID() == Tag_ID)
            positions->Add(i);
    return positions;
}

bool TNV_CategoryInfo_XML_Level2::LoadFromXML(const pugi::xml_node& Node)
{
    // Reset first, so any early return leaves no attributes and no groups.
    FLevelProperty->Empty();
    FLevel2.clear();
    if (!Node)
        return false;
    // The element's name must equal one of the level-1 names exactly, case included.
    const bool knownName = std::any_of(C_XML_Level1_Names.begin(), C_XML_Level1_Names.end(),
                                       [&Node](const char* name) { return std::strcmp(Node.name(), name) == 0; });
    if (!knownName)
        return false;
    FLevelProperty->LoadFromXML(Node);
    bool allLoaded = true;
    // AddLevel2 runs for every name even when the element is missing, and the load is evaluated
    // before &&, so one failed group neither shortens the list nor stops the groups after it.
    for (const char* groupName : C_XML_Level2_Names)
        allLoaded = AddLevel2()->LoadFromXML(FindChildNoCase(Node, groupName)) && allLoaded;
    return allLoaded;
}
