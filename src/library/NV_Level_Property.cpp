// TNV_Level_Property: filling from XML attributes and the code-text form.
#include "library/NV_Level_Property.h"

#include "common/StrFunc_Share.h"
#include "library/CategoryXmlNames.h"

#include <pugixml.hpp>

namespace {

// A missing attribute reads as an empty string, because pugixml returns an empty value for it.
QString attributeText(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

} // namespace

void TNV_Level_Property::Empty()
{
    FCode.clear();
    FText.clear();
    FTag.clear();
    FTagID = nvlptidBiaoTi;
    FIsRight = false;
}

void TNV_Level_Property::Assign(const TNV_Level_Property* Source)
{
    if (Source == nullptr) {
        Empty();
        return;
    }
    FCode = Source->FCode;
    FText = Source->FText;
    FTag = Source->FTag;
    FTagID = Source->FTagID;
    // Copied through GetIsRight, so a source flagged right but lacking a code or text arrives here
    // as not right.
    FIsRight = Source->GetIsRight();
}

bool TNV_Level_Property::LoadFromXML(const pugi::xml_node& Node)
{
    FCode = attributeText(Node, C_XML_Level_Property_Code);
    FText = attributeText(Node, C_XML_Level_Property_Text);
    FTag = attributeText(Node, C_XML_Level_Property_Tag);
    bool numeric = false;
    // A missing or non-numeric TagID becomes 0; a number is narrowed to eight bits first, so 300
    // is stored as 44.
    const int tagId = attributeText(Node, C_XML_Level_Property_TagID).trimmed().toInt(&numeric);
    FTagID = static_cast<TNV_Level_Property_TagID>(numeric ? static_cast<std::uint8_t>(tagId) : 0);
    UpdateIsRight();
    // Loading a property never fails; the group loader's failures come from elsewhere.
    return true;
}

bool TNV_Level_Property::GetIsRight() const
{
    // Right needs the stored flag plus both a code and a text.
    return FIsRight && !FCode.isEmpty() && !FText.isEmpty();
}

void TNV_Level_Property::SetCode(const QString& Value)
{
    FCode = Value;
    UpdateIsRight();
}

void TNV_Level_Property::SetText(const QString& Value)
{
    FText = Value;
    UpdateIsRight();
}

void TNV_Level_Property::SetCodeText(const QString& sCode, const QString& sText)
{
    FCode = sCode;
    FText = sText;
    UpdateIsRight();
}

bool TNV_Level_Property::StrToCodeText(const QString& Str, QString& sCode, QString& sText)
{
    sCode.clear();
    sText.clear();
    QStringList parts;
    // Anything other than two parts leaves both outputs empty, yet the result is still true.
    if (StrFunc_Share_Object->SplitStrings(Str, QStringLiteral("-"), &parts) == 2) {
        sCode = parts[0];
        sText = parts[1];
    }
    return true;
}

QString TNV_Level_Property::CodeTextToStr(const QString& sCode, const QString& sText)
{
    // Joins with the same hyphen StrToCodeText splits on.
    return sCode + u'-' + sText;
}
