// TNV_CategoryInfo_XML_Level2Info: a group's values in file order.
#include "library/NV_CategoryInfo_XML_Level2Info.h"

#include "library/CategoryXmlNames.h"
#include "library/OwnedListLookup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {
// Values are properties themselves, so the adapter hands back its argument.
const TNV_Level_Property& valueProperty(const TNV_Level_Property& value)
{
    return value;
}
} // namespace

TNV_CategoryInfo_XML_Level2Info::TNV_CategoryInfo_XML_Level2Info()
    : FLevelProperty(std::make_unique<TNV_Level_Property>())
{
}

TNV_Level_Property* TNV_CategoryInfo_XML_Level2Info::GetItems(int Index) const
{
    return ItemAt(FLevel2_PropertyList, Index);
}

TNV_Level_Property* TNV_CategoryInfo_XML_Level2Info::AddLevelProperty()
{
    FLevel2_PropertyList.push_back(std::make_unique<TNV_Level_Property>());
    return FLevel2_PropertyList.back().get();
}

int TNV_CategoryInfo_XML_Level2Info::IndexOf(const QString& sCode) const
{
    return IndexOfCodeText(FLevel2_PropertyList, valueProperty, sCode);
}

int TNV_CategoryInfo_XML_Level2Info::IndexOf(const QString& sCode, const QString& sText) const
{
    return IndexOfCodeText(FLevel2_PropertyList, valueProperty, sCode, &sText);
}

void TNV_CategoryInfo_XML_Level2Info::Clear()
{
    FLevelProperty->Empty();
    FLevel2_PropertyList.clear();
}

// Any failure leaves the group cleared or with only what was read before it.
bool TNV_CategoryInfo_XML_Level2Info::LoadFromXML(const pugi::xml_node& Node)
{
    Clear();
    if (!Node)
        return false;
    const bool knownName = std::any_of(C_XML_Level2_Names.begin(), C_XML_Level2_Names.end(),
                                       [&Node](const char* name) { return std::strcmp(Node.name(), name) == 0; });
    if (!knownName)
        return false;
    // The group's own attributes are loaded before the child check, so a group without values
    // still keeps them.
    FLevelProperty->LoadFromXML(Node);
    const auto isElement = [](const pugi::xml_node& child) { return child.type() == pugi::node_element; };
    // A group with no element children counts as failed.
    if (!Node.find_child(isElement))
        return false;
    bool allLoaded = true;
    for (const pugi::xml_node& child : Node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // Every element child takes a slot, so values keep their file positions; a child not named
        // C_XML_Level2_Info keeps an empty property without counting as a failure, e.g. children
        // X, Info give two values, the first empty.
        TNV_Level_Property* value = AddLevelProperty();
        if (std::strcmp(child.name(), C_XML_Level2_Info) == 0)
            allLoaded = value->LoadFromXML(child) && allLoaded;
    }
    return allLoaded;
}
