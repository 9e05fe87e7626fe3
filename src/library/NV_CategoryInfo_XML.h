// The category configuration config/config.xml in memory: the five level-1
// categories with their groups and values, the six web links, the default
// thumbnail and the image-button table. Loaded once, read-only afterwards.
#pragma once

#include "library/NV_CategoryInfo_XML_Level2.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// Full paths of an image button's four state pictures.
struct TImageButtonFileName_Res_Tag
{
    QString Normal;
    QString Enter;
    QString Down;
    QString Disabled;

    void Empty() { *this = {}; }
};

class TNV_CategoryInfo_XML
{
public:
    TNV_CategoryInfo_XML() = default;

    // Replaces the tree and the button table with the file's content. True only
    // when the file, its three sections and all five categories loaded cleanly;
    // whatever could be read stays loaded either way.
    bool LoadFromXML(const QString& FileName);

    int Count() const { return static_cast<int>(FLevel1.size()); }
    int GetCount() const { return Count(); }
    TNV_CategoryInfo_XML_Level2* GetItems(int Index) const;
    TNV_CategoryInfo_XML_Level2* Items(int Index) const { return GetItems(Index); }
    const std::vector<std::unique_ptr<TNV_CategoryInfo_XML_Level2>>& Level1() const { return FLevel1; }

    TNV_Level_Property* GetLevel1Node(int L1_NodeIndex) const;
    TNV_Level_Property* GetLevel2Node(int L1_NodeIndex, int L2_NodeIndex) const;
    TNV_Level_Property* GetLevel2Value(int L1_NodeIndex, int L2_NodeIndex, int L2_ValueIndex) const;
    int IndexOf(const QString& sCode) const;
    int IndexOf(const QString& sCode, const QString& sText) const;
    TNV_CategoryInfo_XML_Level2* AddLevel1();

    const QString& AboutImgUrl() const { return FAboutImgUrl; }
    const QString& AboutHomePageUrl() const { return FAboutHomePageUrl; }
    const QString& AboutUpdateUrl() const { return FAboutUpdateUrl; }
    const QString& MainHelpUrl() const { return FMainHelpUrl; }
    const QString& WorkHelpUrl() const { return FWorkHelpUrl; }
    const QString& HowToTidyUrl() const { return FHowToTidyUrl; }
    const QString& ThumbnailDefaultFileName() const { return FThumbnailDefaultFileName; }
    const QHash<QString, TImageButtonFileName_Res_Tag>& WinImageButton() const { return FWinImageButton; }
    // The pictures of one button key; empty paths for a key without an entry.
    TImageButtonFileName_Res_Tag ImageButton(const QString& Name) const;

private:
    bool LoadLinks(const pugi::xml_node& root);
    bool LoadRes(const pugi::xml_node& root);

    std::vector<std::unique_ptr<TNV_CategoryInfo_XML_Level2>> FLevel1;
    QString FAboutImgUrl;
    QString FAboutHomePageUrl;
    QString FAboutUpdateUrl;
    QString FMainHelpUrl;
    QString FWorkHelpUrl;
    QString FHowToTidyUrl;
    QString FThumbnailDefaultFileName;
    QHash<QString, TImageButtonFileName_Res_Tag> FWinImageButton;
};
