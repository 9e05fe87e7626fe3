// TNV_SlidoraInfo_Decode_Item: the text form of one axis, without the row mapping.
#include "library/NV_SlidoraInfo_Decode_Item.h"

#include "common/StrFunc_Share.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/CategoryXmlNames.h"

namespace {
// A row's own values carry no filter marks.
constexpr bool IsNotEmpty = false;
constexpr bool IsEnabled = false;
} // namespace

// Goes through the shared string helper object, which must exist before any item takes text.
QStringList SplitTrimmedEntries(const QString& text)
{
    return StrFunc_Share_Object->SplitTrimmedItems(text, QString::fromLatin1(C_TextProperty_Separator));
}

TNV_SlidoraInfo_Decode_Item::TNV_SlidoraInfo_Decode_Item(TNV_Level_Property_TagID Tag_ID) : FTagID(Tag_ID) {}

// FText is kept; once the values and entries are cleared, GetText gives an empty string.
void TNV_SlidoraInfo_Decode_Item::Empty()
{
    FCodeText.clear();
    FTextList.clear();
}

// Placeholders and other values without both a code and a text are skipped, and kept entries
// follow the values. Example: the value A-x, an empty slot and the entry note give A-x, then note,
// joined by the separator.
QString TNV_SlidoraInfo_Decode_Item::GetText() const
{
    QStringList entries;
    for (const auto& value : FCodeText)
        if (value->IsRight())
            entries << TNV_Level_Property::CodeTextToStr(value->Code(), value->Text());
    entries << FTextList;
    return entries.join(QString::fromLatin1(C_TextProperty_Separator));
}

// FText keeps the raw text, which the decoder checks for emptiness before it uses the list.
void TNV_SlidoraInfo_Decode_Item::SetText(const QString& Value)
{
    Empty();
    FText = Value;
    FTextList = SplitTrimmedEntries(Value);
}

// The lookup is by code alone, so Add_LevelProperty refuses a value whose code is already present,
// including an empty code once a placeholder is there.
int TNV_SlidoraInfo_Decode_Item::IndexOf_CodeText(const QString& sCode) const
{
    for (size_t i = 0; i < FCodeText.size(); ++i)
        if (FCodeText[i]->Code() == sCode)
            return static_cast<int>(i);
    return -1;
}

int TNV_SlidoraInfo_Decode_Item::IndexOf_CodeText(const QString& sCode, const QString& sText) const
{
    for (size_t i = 0; i < FCodeText.size(); ++i)
        if (FCodeText[i]->Code() == sCode && FCodeText[i]->Text() == sText)
            return static_cast<int>(i);
    return -1;
}

// The value is copied, so the item never points into the category tree; the matched entry leaves
// the text list only when the value is complete and the index is in range.
bool TNV_SlidoraInfo_Decode_Item::Add_LevelProperty(const TNV_Level_Property* Level_Property, int TextList_Index)
{
    if (Level_Property == nullptr || IndexOf_CodeText(Level_Property->Code()) >= 0)
        return false;
    auto copy = std::make_unique<TNV_Level_Property>();
    copy->Assign(Level_Property);
    FCodeText.push_back(std::move(copy));
    if (Level_Property->IsRight() && TextList_Index >= 0 && TextList_Index < FTextList.size())
        FTextList.removeAt(TextList_Index);
    return true;
}

// An empty slot keeps the slot positions in step with the category's groups.
void TNV_SlidoraInfo_Decode_Item::AddPlaceholder()
{
    FCodeText.push_back(std::make_unique<TNV_Level_Property>());
}

// Unlike Add_LevelProperty, there is no duplicate check: the row's slots are taken as they are,
// empty ones included.
void TNV_SlidoraInfo_Decode_Item::AddValue(const QString& sCode, const QString& sText)
{
    auto value = std::make_unique<TNV_Level_Property>();
    value->SetCodeText(sCode, sText);
    value->SetTagID(FTagID);
    FCodeText.push_back(std::move(value));
}

// Each axis maps its slots to its own row columns; an item with too few slots writes nothing and
// returns false.
bool TNV_SlidoraInfo_Decode_Item::CopyToDBFieldValue(TNV_DB_FieldValue_Tag& DBFieldValue) const
{
    const auto slot = [this](size_t index) -> const TNV_Level_Property& { return *FCodeText[index]; };
    switch (FTagID) {
    case nvlptidLeiBie:
        if (FCodeText.empty())
            return false;
        DBFieldValue.SetLevel1(slot(0).Code(), slot(0).Text(), IsNotEmpty, IsEnabled);
        return true;
    case nvlptidZhuTi:
        if (FCodeText.empty())
            return false;
        DBFieldValue.SetLevel2(C_Level2_Index_Level2_1_ZhuTi, slot(0).Code(), slot(0).Text(), IsNotEmpty, IsEnabled);
        return true;
    case nvlptidBiaoJi:
        // All five slots are needed because slot k-1 feeds column k, from the first flag column
        // through the star column; the star level is then derived from those columns.
        if (FCodeText.size() < 5)
            return false;
        for (int k = C_Level2_Index_Level2_2_BiaoJi1; k <= C_Level2_Index_Xing_BiaoJi5; ++k)
            DBFieldValue.SetLevel2(k, slot(static_cast<size_t>(k - 1)).Code(), slot(static_cast<size_t>(k - 1)).Text(),
                                   false, false);
        DBFieldValue.SetXingLevel();
        return true;
    case nvlptidBeiZhu:
        if (FTextList.isEmpty())
            return false;
        // The free tags go over as the whole entry list, not as values.
        DBFieldValue.COMMENT = FTextList;
        return true;
    case nvlptidBiaoTi:
        break;
    }
    return false;
}

bool TNV_SlidoraInfo_Decode_Item::CopyFromDBFieldValue(const TNV_DB_FieldValue_Tag& DBFieldValue)
{
    const auto level2 = [&DBFieldValue](int slot) -> const TNV_Level_Code_Text& {
        return DBFieldValue.Level2[static_cast<size_t>(slot)];
    };
    switch (FTagID) {
    case nvlptidLeiBie:
        FCodeText.clear();
        AddValue(DBFieldValue.Level1.Code, DBFieldValue.Level1.Text);
        break;
    case nvlptidZhuTi:
        FCodeText.clear();
        AddValue(level2(C_Level2_Index_Level2_1_ZhuTi).Code, level2(C_Level2_Index_Level2_1_ZhuTi).Text);
        break;
    case nvlptidBiaoJi:
        FCodeText.clear();
        for (int k = C_Level2_Index_Level2_2_BiaoJi1; k <= C_Level2_Index_Level2_5_BiaoJi4; ++k)
            AddValue(level2(k).Code, level2(k).Text);
        // An empty star is not added, so an item read from a row without a star holds one slot
        // fewer.
        if (!level2(C_Level2_Index_Xing_BiaoJi5).Text.isEmpty())
            AddValue(level2(C_Level2_Index_Xing_BiaoJi5).Code, level2(C_Level2_Index_Xing_BiaoJi5).Text);
        break;
    case nvlptidBeiZhu:
        // The row's list replaces the package's kept free tags entirely.
        FTextList = DBFieldValue.COMMENT;
        return true;
    case nvlptidBiaoTi:
        return false;
    }
    // An entry kept from the package that now stands as a value would be written twice.
    for (const auto& value : FCodeText)
        if (value->IsRight())
            FTextList.removeAll(TNV_Level_Property::CodeTextToStr(value->Code(), value->Text()));
    return true;
}
