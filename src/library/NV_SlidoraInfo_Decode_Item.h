// One classification axis of a package (category, theme, flags or tags): the
// values recognised in its text, one slot per configured group, and the
// entries not recognised.
#pragma once

#include "library/NV_Level_Property.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TNV_DB_FieldValue_Tag;

inline constexpr const char* C_TextProperty_Separator = ";";
inline constexpr const char* C_CodeText_Separator = "-";

class TNV_SlidoraInfo_Decode_Item
{
public:
    explicit TNV_SlidoraInfo_Decode_Item(TNV_Level_Property_TagID Tag_ID);

    // Clears the recognised values and the entries; Text stays.
    void Empty();

    // Right values as "code-text" in slot order, then the unrecognised
    // entries, joined with ";".
    QString GetText() const;
    // Splits a package text into trimmed, non-empty entries, none recognised yet.
    void SetText(const QString& Value);
    const QString& Text() const { return FText; }

    int IndexOf_CodeText(const QString& sCode) const;
    int IndexOf_CodeText(const QString& sCode, const QString& sText) const;
    // Appends a copy of the property unless its code is already present; a
    // right property consumes the entry at TextList_Index.
    bool Add_LevelProperty(const TNV_Level_Property* Level_Property, int TextList_Index);
    // Appends an empty slot for a group in which nothing was recognised.
    void AddPlaceholder();

    bool CopyToDBFieldValue(TNV_DB_FieldValue_Tag& DBFieldValue) const;
    bool CopyFromDBFieldValue(const TNV_DB_FieldValue_Tag& DBFieldValue);

    const std::vector<std::unique_ptr<TNV_Level_Property>>& CodeText() const { return FCodeText; }
    const QStringList& TextList() const { return FTextList; }
    QStringList& TextList() { return FTextList; }
    TNV_Level_Property_TagID TagID() const { return FTagID; }

private:
    void AddValue(const QString& sCode, const QString& sText);

    std::vector<std::unique_ptr<TNV_Level_Property>> FCodeText;
    QStringList FTextList;
    TNV_Level_Property_TagID FTagID;
    QString FText;
};

// Splits a ";" text into entries trimmed of blanks and control characters,
// dropping the empty ones.
QStringList SplitTrimmedEntries(const QString& text);
