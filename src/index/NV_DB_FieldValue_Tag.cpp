// The index row record: resetting, text lists, file facts, star level, copying,
// and the conversion from and to stored rows.
#include "index/NV_DB_FieldValue_Tag.h"

#include "common/DebugMode.h"

#include "common/StrFunc_Share.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbMessage.h"
#include "index/IndexColumns.h"

#include <QFileInfo>

// The star level texts in level order: level N is the text at index N - 1. Both SetXingLevel
// overloads map between the two.
const std::array<const char16_t*, 5> L_XingLevelText = {u"一级", u"二级", u"三级", u"四级", u"五级"};

namespace {
// The UTF-8 byte order mark put ahead of every text blob written and skipped when one is read.
const QByteArray C_Utf8Bom("\xEF\xBB\xBF", 3);

bool IsFile(const QString& path)
{
    // An empty path is never a file, so a row without a new name falls back on its old one in
    // ExistingFile.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The file the row's facts come from: the new name when it exists, else the old one.
QString ExistingFile(const QString& newName, const QString& oldName)
{
    if (IsFile(newName))
        return newName;
    if (IsFile(oldName))
        return oldName;
    return {};
}

QString Column(const TFbMessage& row, const char* name)
{
    // A column missing from the row throws EFbError, which CopyOfDataSet turns into a false result
    // unless IsRaise is set.
    const int index = row.IndexOf(QString::fromLatin1(name));
    if (index < 0)
        throw EFbError(QStringLiteral("missing column %1").arg(QString::fromLatin1(name)));
    return row.String(static_cast<unsigned>(index));
}

int ColumnIndex(const TFbMessage& row, const char* name)
{
    const int index = row.IndexOf(QString::fromLatin1(name));
    if (index < 0)
        throw EFbError(QStringLiteral("missing column %1").arg(QString::fromLatin1(name)));
    return index;
}
} // namespace

TNV_DB_FieldValue_Tag::TNV_DB_FieldValue_Tag()
{
    // A new record starts with both the row's values and the filter reset.
    Empty();
    EmptyFilter();
}

void TNV_DB_FieldValue_Tag::Empty()
{
    Number = 0;
    FileName.clear();
    NewFileName.clear();
    FilePath.clear();
    FileType.clear();
    Level1 = TNV_Level_Code_Text();
    Level2.fill(TNV_Level_Code_Text());
    XingLevel = 0;
    COMMENT.clear();
    CREATOR.clear();
    ThumbImage.clear();
    ContentKey.clear();
    // All five time stamps start at the zero date time, not at a null value.
    ImportDateTime = CreationTime = LastWriteTime = LastAccessTime = UpDate_DateTime_Tag = TFbMessage::ZeroDateTime();
    // A fresh row counts as enabled, not deleted, present and not in error, the state the listing
    // and the count take.
    IsEnabled = true;
    IsDelected = false;
    IsFileExists = true;
    IsError = false;
}

void TNV_DB_FieldValue_Tag::EmptyFilter()
{
    FilterFilePath.clear();
    IsFilterFileExists = true;
    IsFilterComment = false;
    FilterComment.clear();
    IsFilterLevelXing = false;
    // -1 with IsFilterLevelXing off means no star level is asked for.
    FilterLevelXing = -1;
}

QString TNV_DB_FieldValue_Tag::CommentText() const
{
    // The items are joined with a bare ';'. SetCommentText splits on ';' again, so an item that
    // itself holds a ';' comes back as two.
    return COMMENT.join(u';');
}

void TNV_DB_FieldValue_Tag::SetCommentText(const QString& Value)
{
    COMMENT = StrFunc_Share_Object->SplitTrimmedItems(Value, QStringLiteral(";"));
}

QString TNV_DB_FieldValue_Tag::CreatorText() const
{
    return CREATOR.join(u';');
}

void TNV_DB_FieldValue_Tag::SetCreatorText(const QString& Value)
{
    CREATOR = StrFunc_Share_Object->SplitTrimmedItems(Value, QStringLiteral(";"));
}

void TNV_DB_FieldValue_Tag::SetFileExists()
{
    // The row's file exists when either name is a file; both empty gives false.
    IsFileExists = IsFile(NewFileName) || IsFile(FileName);
}

void TNV_DB_FieldValue_Tag::SetFileType()
{
    const QString file = ExistingFile(NewFileName, FileName);
    // When neither file exists, the type is left as it was. Otherwise it is the suffix without its
    // dot: "deck.pptx" gives "pptx".
    if (!file.isEmpty())
        FileType = QFileInfo(file).suffix();
}

void TNV_DB_FieldValue_Tag::SetPathOfFileName()
{
    const QString file = ExistingFile(NewFileName, FileName);
    // The folder of the existing file, e.g. "/lib/a/deck.pptx" gives "/lib/a"; unchanged when
    // neither file exists.
    if (!file.isEmpty())
        FilePath = QFileInfo(file).path();
}

void TNV_DB_FieldValue_Tag::SetLevel1(const QString& sCode, const QString& sText, bool bNotEmpty, bool bEnabled)
{
    Level1 = TNV_Level_Code_Text{sCode, sText, bNotEmpty, bEnabled};
}

void TNV_DB_FieldValue_Tag::SetLevel2(int Index, const QString& sCode, const QString& sText, bool bNotEmpty,
                                      bool bEnabled)
{
    // An index outside the second-level slots is ignored without an error.
    if (Index < 0 || Index >= static_cast<int>(Level2.size()))
        return;
    Level2[Index] = TNV_Level_Code_Text{sCode, sText, bNotEmpty, bEnabled};
}

void TNV_DB_FieldValue_Tag::SetXingLevel()
{
    // Reset first, so a text that matches none of the five gives 0; "三级", at index 2, gives 3.
    XingLevel = 0;
    const QString& text = Level2[C_Level2_XingIndex].Text;
    for (size_t index = 0; index < L_XingLevelText.size(); ++index)
        if (text == QString::fromUtf16(L_XingLevelText[index]))
            XingLevel = static_cast<std::int32_t>(index) + 1;
}

void TNV_DB_FieldValue_Tag::SetXingLevel(int Value)
{
    TNV_Level_Code_Text& slot = Level2[C_Level2_XingIndex];
    slot.Code.clear();
    slot.Text.clear();
    XingLevel = 0;
    // A value outside 1 to 5 leaves the slot cleared and the level 0; 3 stores C_XingLevelCode
    // with "三级".
    if (Value < 1 || Value > 5)
        return;
    XingLevel = Value;
    slot.Code = QString::fromLatin1(C_XingLevelCode);
    slot.Text = QString::fromUtf16(L_XingLevelText[Value - 1]);
}

bool TNV_DB_FieldValue_Tag::IsCommentsInFilterComments(const QStringList* AComment) const
{
    // No list, an empty list or an empty filter is never a match; otherwise every filter item must
    // appear in the list, ignoring case.
    if (!AComment || AComment->isEmpty() || FilterComment.isEmpty())
        return false;
    for (const QString& wanted : FilterComment)
        if (!AComment->contains(wanted, Qt::CaseInsensitive))
            return false;
    return true;
}

void TNV_DB_FieldValue_Tag::Assign(const TNV_DB_FieldValue_Tag* source)
{
    // A null or self source changes nothing. Only row fields are copied; the filter fields of this
    // record stay as they were.
    if (!source || source == this)
        return;
    Number = source->Number;
    FileName = source->FileName;
    NewFileName = source->NewFileName;
    FilePath = source->FilePath;
    FileType = source->FileType;
    Level1 = source->Level1;
    Level2 = source->Level2;
    XingLevel = source->XingLevel;
    COMMENT = source->COMMENT;
    CREATOR = source->CREATOR;
    ThumbImage = source->ThumbImage;
    ContentKey = source->ContentKey;
    ImportDateTime = source->ImportDateTime;
    CreationTime = source->CreationTime;
    LastWriteTime = source->LastWriteTime;
    LastAccessTime = source->LastAccessTime;
    UpDate_DateTime_Tag = source->UpDate_DateTime_Tag;
    IsEnabled = source->IsEnabled;
    IsDelected = source->IsDelected;
    IsFileExists = source->IsFileExists;
    IsError = source->IsError;
}

bool TNV_DB_FieldValue_Tag::CopyOfDataSet(const TFbCursor& DS)
{
    // Reset first, so a row without the optional content key column leaves the key empty, not the
    // value of an earlier row.
    Empty();
    try {
        const TFbMessage& row = DS.Row();
        auto integer = [&](const char* name) { return row.Integer(static_cast<unsigned>(ColumnIndex(row, name))); };
        auto time = [&](const char* name) { return row.DateTime(static_cast<unsigned>(ColumnIndex(row, name))); };
        // A flag is true only for a stored 1; any other value reads as false.
        auto flag = [&](const char* name) { return integer(name) == 1; };
        auto blob = [&](const char* name) { return DS.Blob(static_cast<unsigned>(ColumnIndex(row, name))); };

        Number = static_cast<std::int32_t>(integer("n_number"));
        FileName = Column(row, IndexColumns::FileName);
        FilePath = Column(row, IndexColumns::FilePath);
        FileType = Column(row, "s_filetype");
        Level1.Code = Column(row, IndexColumns::Slots[0][0]);
        Level1.Text = Column(row, IndexColumns::Slots[0][1]);
        for (size_t slot = 0; slot < Level2.size(); ++slot) {
            Level2[slot].Code = Column(row, IndexColumns::Slots[slot + 1][0]);
            Level2[slot].Text = Column(row, IndexColumns::Slots[slot + 1][1]);
        }
        XingLevel = static_cast<std::int32_t>(integer("n_xinglevel"));
        ImportDateTime = time("d_importdatetime");
        CreationTime = time("d_creationtime");
        LastWriteTime = time("d_lastwritetime");
        LastAccessTime = time("d_lastaccesstime");
        UpDate_DateTime_Tag = time("d_update_datetime_tag");
        IsEnabled = flag("n_enabled");
        IsDelected = flag("n_delected");
        IsFileExists = flag("n_fileexists");
        IsError = flag("n_error");
        SetCommentText(DecodeTextBlob(blob("B_COMMENT_TEXT")));
        SetCreatorText(DecodeTextBlob(blob("B_CREATOR_TEXT")));
        // The content key column is optional: a row read without it keeps ContentKey empty instead
        // of failing.
        if (row.IndexOf(QString::fromLatin1(IndexColumns::ContentKey)) >= 0)
            ContentKey = Column(row, IndexColumns::ContentKey);
        return true;
    } catch (const std::exception&) {
        // Rethrown when IsRaise is set; otherwise the failure is reported as false.
        if (IsRaise.load())
            throw;
        return false;
    }
}

bool TNV_DB_FieldValue_Tag::CopyToDataSetParam(QVariantList& Params) const
{
    Params.clear();
    // Params is cleared first, so a row whose files both are missing leaves an empty list along
    // with the false result.
    if (ExistingFile(NewFileName, FileName).isEmpty())
        return false;
    auto small = [](bool value) { return QVariant::fromValue<qint16>(value ? 1 : 0); };
    // The order must match the write statement's parameters. The second value falls back on the
    // old name when there is no new name, so it is never empty here.
    Params << FileName << (NewFileName.isEmpty() ? FileName : NewFileName) << FilePath << FileType;
    Params << Level1.Code << Level1.Text;
    for (const TNV_Level_Code_Text& slot : Level2)
        Params << slot.Code << slot.Text;
    Params << QVariant::fromValue<qint32>(XingLevel);
    Params << ImportDateTime << CreationTime << LastWriteTime << LastAccessTime << UpDate_DateTime_Tag;
    // Flags are bound as 16-bit 0 or 1.
    Params << small(IsEnabled) << small(IsDelected) << small(IsFileExists) << small(IsError);
    Params << EncodeTextBlob(COMMENT) << EncodeTextBlob(CREATOR) << ThumbImage;
    // Bound as a text even when empty: only a null keeps the key stored before.
    Params << QVariant(ContentKey);
    return true;
}

QByteArray TNV_DB_FieldValue_Tag::EncodeTextBlob(const QStringList& Items)
{
    // An empty list is stored as the mark alone. {"a", "b"} becomes the mark, "a;b", then "\r\n".
    if (Items.isEmpty())
        return C_Utf8Bom;
    return C_Utf8Bom + Items.join(u';').toUtf8() + QByteArray("\r\n");
}

QString TNV_DB_FieldValue_Tag::DecodeTextBlob(const QByteArray& Blob)
{
    // A blob without the mark is decoded as it is. The trailing "\r\n" stays in the returned text.
    const QByteArray body = Blob.startsWith(C_Utf8Bom) ? Blob.mid(C_Utf8Bom.size()) : Blob;
    return QString::fromUtf8(body);
}
