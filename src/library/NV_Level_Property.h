// One node of the category tree (category, group or value), and one decoded
// classification value: code, text, free tag, axis and whether it is usable.
#pragma once

#include <QString>
#include <cstdint>

namespace pugi {
class xml_node;
}

// Which classification axis a node belongs to.
enum TNV_Level_Property_TagID : std::uint8_t {
    nvlptidBiaoTi = 0, // title; not an axis
    nvlptidZhuTi = 1,  // theme: dc:subject
    nvlptidBiaoJi = 2, // flags and star level: cp:keywords
    nvlptidLeiBie = 3, // level-1 category: cp:category
    nvlptidBeiZhu = 4, // free tags: dc:description
};

class TNV_Level_Property
{
public:
    TNV_Level_Property() = default;

    void Empty();
    // Copies the four attributes; a null source leaves the property empty.
    void Assign(const TNV_Level_Property* Source);
    // Reads Code, Text, Tag and TagID from the element's attributes.
    bool LoadFromXML(const pugi::xml_node& Node);

    const QString& Code() const { return FCode; }
    const QString& Text() const { return FText; }
    const QString& Tag() const { return FTag; }
    TNV_Level_Property_TagID TagID() const { return FTagID; }
    bool IsRight() const { return GetIsRight(); }
    bool GetIsRight() const;

    // Setting any of the values recomputes whether the property is right.
    void SetCode(const QString& Value);
    void SetText(const QString& Value);
    void SetTag(const QString& Value) { FTag = Value; }
    void SetTagID(TNV_Level_Property_TagID Value) { FTagID = Value; }
    void SetCodeText(const QString& sCode, const QString& sText);

    // "code-text" <-> (code, text). An entry that does not split at "-" into
    // exactly two parts gives an empty code and text (and still succeeds).
    static bool StrToCodeText(const QString& Str, QString& sCode, QString& sText);
    static QString CodeTextToStr(const QString& sCode, const QString& sText);

private:
    void UpdateIsRight() { FIsRight = !FCode.isEmpty() && !FText.isEmpty(); }

    QString FCode;
    QString FText;
    QString FTag;
    TNV_Level_Property_TagID FTagID = nvlptidBiaoTi;
    bool FIsRight = false;
};
