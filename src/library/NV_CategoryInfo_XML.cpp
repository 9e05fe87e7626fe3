// TNV_CategoryInfo_XML: reading config/config.xml section by section.
#include "library/NV_CategoryInfo_XML.h"

#include "common/NV_LibraryLayout.h"
#include "common/PathJoin.h"
#include "common/ProgramFolder.h"
#include "library/CategoryXmlNames.h"
#include "library/OwnedListLookup.h"
#include "library/XmlChildLookup.h"

#include <QFileInfo>
#include <pugixml.hpp>

namespace {

// A missing attribute reads as an empty string, so callers test isEmpty rather than presence.
QString attributeText(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

const TNV_Level_Property& categoryProperty(const TNV_CategoryInfo_XML_Level2& category)
{
    return *category.LevelProperty();
}

// The program's own folder, a slash, then C_Res_Dir; every resource path below is joined onto
// this.
QString resFolder()
{
    return ProgramFolder::Path() + u'/' + QString::fromLatin1(C_Res_Dir);
}

} // namespace

TNV_CategoryInfo_XML_Level2* TNV_CategoryInfo_XML::GetItems(int Index) const
{
    return ItemAt(FLevel1, Index);
}

// Each step checks for null before the next, so a null category or group ends the chain with null.
TNV_Level_Property* TNV_CategoryInfo_XML::GetLevel1Node(int L1_NodeIndex) const
{
    const TNV_CategoryInfo_XML_Level2* category = GetItems(L1_NodeIndex);
    return category ? category->LevelProperty() : nullptr;
}

TNV_Level_Property* TNV_CategoryInfo_XML::GetLevel2Node(int L1_NodeIndex, int L2_NodeIndex) const
{
    const TNV_CategoryInfo_XML_Level2* category = GetItems(L1_NodeIndex);
    const TNV_CategoryInfo_XML_Level2Info* group = category ? category->GetItems(L2_NodeIndex) : nullptr;
    return group ? group->LevelProperty() : nullptr;
}

TNV_Level_Property* TNV_CategoryInfo_XML::GetLevel2Value(int L1_NodeIndex, int L2_NodeIndex, int L2_ValueIndex) const
{
    const TNV_CategoryInfo_XML_Level2* category = GetItems(L1_NodeIndex);
    const TNV_CategoryInfo_XML_Level2Info* group = category ? category->GetItems(L2_NodeIndex) : nullptr;
    return group ? group->GetItems(L2_ValueIndex) : nullptr;
}

int TNV_CategoryInfo_XML::IndexOf(const QString& sCode) const
{
    return IndexOfCodeText(FLevel1, categoryProperty, sCode);
}

int TNV_CategoryInfo_XML::IndexOf(const QString& sCode, const QString& sText) const
{
    return IndexOfCodeText(FLevel1, categoryProperty, sCode, &sText);
}

TNV_CategoryInfo_XML_Level2* TNV_CategoryInfo_XML::AddLevel1()
{
    FLevel1.push_back(std::make_unique<TNV_CategoryInfo_XML_Level2>());
    return FLevel1.back().get();
}

// QHash::value yields a default record for an unknown key, i.e. four empty paths.
TImageButtonFileName_Res_Tag TNV_CategoryInfo_XML::ImageButton(const QString& Name) const
{
    return FWinImageButton.value(Name);
}

bool TNV_CategoryInfo_XML::LoadFromXML(const QString& FileName)
{
    // Cleared first, so a failed load leaves an empty tree rather than the previous one; the link
    // and thumbnail strings are not cleared and keep their old values unless the file replaces
    // them.
    FLevel1.clear();
    FWinImageButton.clear();
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return false;

    pugi::xml_document document;
    // A broken file still yields the part that parsed; load that, but report failure.
    const pugi::xml_parse_result parsed = document.load_file(
        QFileInfo(FileName).absoluteFilePath().toUtf8().constData(), pugi::parse_default, pugi::encoding_auto);
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node categoryData = FindChildNoCase(root, C_XML_Node_CategoryData);
    if (!categoryData)
        return false;

    bool allCategories = true;
    // AddLevel1 runs whatever happens, so the list always holds one category per name in
    // C_XML_Level1_Names at fixed positions; the load comes before && so a failed category does
    // not skip the ones after it.
    for (const char* name : C_XML_Level1_Names)
        allCategories = AddLevel1()->LoadFromXML(FindChildNoCase(categoryData, name)) && allCategories;

    // Both sections are required; when links are missing, LoadRes never runs, so the button table
    // stays empty.
    if (!LoadLinks(root) || !LoadRes(root))
        return false;
    // Example: all sections present and every category loaded, but the parse reported an error,
    // gives false with the tree kept.
    return allCategories && static_cast<bool>(parsed);
}

bool TNV_CategoryInfo_XML::LoadLinks(const pugi::xml_node& root)
{
    const pugi::xml_node links = FindChildNoCase(root, C_XML_Node_UrlLink);
    if (!links)
        return false;
    // Pairs each link element name with the member it fills; a missing element leaves its member
    // untouched.
    const std::pair<const char*, QString*> fields[] = {
        {C_XML_AboutImg, &FAboutImgUrl},       {C_XML_AboutHomePage, &FAboutHomePageUrl},
        {C_XML_AboutUpdate, &FAboutUpdateUrl}, {C_XML_MainHelp, &FMainHelpUrl},
        {C_XML_WorkHelp, &FWorkHelpUrl},       {C_XML_HowToTidy, &FHowToTidyUrl},
    };
    for (const auto& [name, field] : fields)
        if (const pugi::xml_node link = FindChildNoCase(links, name))
            *field = attributeText(link, C_XML_UrlLink_Url);
    return true;
}

bool TNV_CategoryInfo_XML::LoadRes(const pugi::xml_node& root)
{
    const pugi::xml_node res = FindChildNoCase(root, C_XML_Node_Res);
    if (!res)
        return false;
    // An empty default name stays empty instead of becoming the resource folder itself.
    if (const pugi::xml_node thumbnail = FindChildNoCase(res, C_XML_Res_Thumbnail)) {
        FThumbnailDefaultFileName = attributeText(thumbnail, C_XML_Res_Thumbnail_DefaultFileName);
        if (!FThumbnailDefaultFileName.isEmpty())
            FThumbnailDefaultFileName = JoinPath(resFolder(), FThumbnailDefaultFileName);
    }
    for (const char* name : C_XML_Res_ImageButton_Name) {
        const pugi::xml_node button = FindChildNoCase(res, name);
        // A missing button gets no table entry, so ImageButton returns empty paths for it.
        if (!button)
            continue;
        // The button's path attribute is relative to the resource folder, and each state picture
        // is relative to that; an empty picture attribute stays an empty path.
        const QString folder = JoinPath(resFolder(), attributeText(button, C_XML_Res_ImageButton_Path));
        const auto picture = [&](const char* attribute) {
            const QString value = attributeText(button, attribute);
            return value.isEmpty() ? QString() : JoinPath(folder, value);
        };
        TImageButtonFileName_Res_Tag record;
        record.Normal = picture(C_XML_Res_ImageButton_Normal);
        record.Enter = picture(C_XML_Res_ImageButton_Enter);
        record.Down = picture(C_XML_Res_ImageButton_Down);
        record.Disabled = picture(C_XML_Res_ImageButton_Disabled);
        // Keyed by the name from the list, whatever case the element had in the file.
        FWinImageButton.insert(QString::fromLatin1(name), record);
    }
    return true;
}
