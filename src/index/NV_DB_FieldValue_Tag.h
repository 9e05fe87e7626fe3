// One clip's index row in memory, which also serves as the filter of a listing,
// with the text-blob format of its tag and creator lists.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>

class TFbCursor;

// One code-text pair; in a filter row IsEnabled says the slot takes part and
// IsNotEmpty asks for any value instead of an equal one.
struct TNV_Level_Code_Text
{
    QString Code;
    QString Text;
    bool IsNotEmpty = false;
    bool IsEnabled = false;
};

// Positions 0..4: level-2 slots 1..5 (theme, then the four flag groups); 5: star level.
using TNV_Level_Code_Text_Array = std::array<TNV_Level_Code_Text, 6>;

inline constexpr int C_Level2_XingIndex = 5;
inline constexpr const char* C_XingLevelCode = "XJ";
// "一级" .. "五级", star levels one to five.
extern const std::array<const char16_t*, 5> L_XingLevelText;

class TNV_DB_FieldValue_Tag
{
public:
    TNV_DB_FieldValue_Tag();

    // Resets the data fields (not the filter fields).
    void Empty();
    // Resets the filter fields.
    void EmptyFilter();

    QString CommentText() const;
    void SetCommentText(const QString& Value);
    QString CreatorText() const;
    void SetCreatorText(const QString& Value);

    void SetFileExists();
    void SetFileType();
    void SetPathOfFileName();
    void SetLevel1(const QString& sCode, const QString& sText, bool bNotEmpty, bool bEnabled);
    // Index 0..5; other indexes are ignored.
    void SetLevel2(int Index, const QString& sCode, const QString& sText, bool bNotEmpty, bool bEnabled);
    // XingLevel from the star slot's text.
    void SetXingLevel();
    // Star slot and XingLevel from a level; outside 1..5 both are emptied.
    void SetXingLevel(int Value);

    bool IsCommentsInFilterComments(const QStringList* AComment) const;
    // Copies the data fields, lists and thumbnail; a null source does nothing.
    void Assign(const TNV_DB_FieldValue_Tag* source);

    // Fills the data fields from the current row of a listing, all but the
    // thumbnail, which is read by row number; false on any error.
    bool CopyOfDataSet(const TFbCursor& DS);
    // The 32 values of ADDDATA_PPTINFO in their order; false (and Params left
    // empty) unless FileName or NewFileName names an existing file.
    bool CopyToDataSetParam(QVariantList& Params) const;

    // The stored form of a tag or creator list: UTF-8 byte-order mark, the items
    // joined with ";" and CR LF; the mark alone for an empty list.
    static QByteArray EncodeTextBlob(const QStringList& Items);
    // The text of a stored blob, with or without the byte-order mark.
    static QString DecodeTextBlob(const QByteArray& Blob);

    std::int32_t Number;
    QString FileName;
    QString NewFileName;
    QString FilePath;
    QString FileType;
    TNV_Level_Code_Text Level1;
    TNV_Level_Code_Text_Array Level2;
    std::int32_t XingLevel;
    QStringList COMMENT;
    QStringList CREATOR;
    QByteArray ThumbImage; // JPEG file bytes for a write, may be empty; a listed row has none
    QString ContentKey;    // see PackageContentKey; empty when unknown
    QDateTime ImportDateTime;
    QDateTime CreationTime;
    QDateTime LastWriteTime;
    QDateTime LastAccessTime;
    QDateTime UpDate_DateTime_Tag;
    bool IsEnabled;
    bool IsDelected;
    bool IsFileExists;
    bool IsError;

    QString FilterFilePath;
    bool IsFilterFileExists;
    bool IsFilterComment;
    QStringList FilterComment;
    bool IsFilterLevelXing;
    std::int32_t FilterLevelXing;
};
