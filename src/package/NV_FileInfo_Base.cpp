// TNV_FileInfo_Base: extension test, text slots, copying and the file-time
// part of opening a package.
#include "package/NV_FileInfo_Base.h"

#include "common/PathJoin.h"
#include "common/StrFunc_Share.h"
#include "platform/FileTimes.h"

#include <QFileInfo>

// The accepted extensions come from splitting C_SupportFileTypes at "|", so "pptx|potx|ppsx" gives
// three entries for FileMatchesExts to look up.
TNV_FileInfo_Base::TNV_FileInfo_Base()
{
    StrFunc_Share_Object->SplitStrings(QString::fromLatin1(C_SupportFileTypes), QStringLiteral("|"), &FSupportFileType);
}

TNV_FileInfo_Base::~TNV_FileInfo_Base() = default;

bool TNV_FileInfo_Base::FileMatchesExts(const QString& sFileName) const
{
    const QString name = NameOfPath(sFileName);
    // The extension is what follows the last dot of the last component: "Deck.PPTX" gives "PPTX",
    // which matches "pptx"; "Deck" and "Deck." both fail.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1);
    if (extension.isEmpty()) {
        return false;
    }
    return FSupportFileType.contains(extension, Qt::CaseInsensitive);
}

QString TNV_FileInfo_Base::GetFileInfoItems(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FFileInfo.size())) {
        return {};
    }
    return FFileInfo[static_cast<size_t>(Index)];
}

void TNV_FileInfo_Base::SetFileInfoItems(int Index, const QString& Value)
{
    if (Index < 0 || Index >= static_cast<int>(FFileInfo.size())) {
        return;
    }
    FFileInfo[static_cast<size_t>(Index)] = Value;
}

void TNV_FileInfo_Base::Assign(const TNV_FileInfo_Base& source)
{
    if (&source == this) {
        return;
    }
    // FIsError is copied too, so a source in error passes that state on.
    FFileName = source.FFileName;
    FSupportFileType = source.FSupportFileType;
    FFileInfo = source.FFileInfo;
    FThumbImage = source.FThumbImage;
    FContentKey = source.FContentKey;
    FCreationTime = source.FCreationTime;
    FLastWriteTime = source.FLastWriteTime;
    FLastAccessTime = source.FLastAccessTime;
    FIsError = source.FIsError;
}

QImage TNV_FileInfo_Base::ThumbImagePicture() const
{
    // No bytes means no decoding attempt; damaged bytes also end as a null image.
    if (FThumbImage.isEmpty()) {
        return {};
    }
    return QImage::fromData(FThumbImage, "JPEG");
}

bool TNV_FileInfo_Base::Open(const QString& File_Name)
{
    // Close(true) clears the earlier name, texts and content key first; if reading the times
    // fails, the new name stays with empty texts and the previous file times.
    Close(true);
    FFileName = File_Name;
    TFileTimes times;
    if (!FileTimes::Read(FFileName, times)) {
        return false;
    }
    FCreationTime = times.CreationTime;
    FLastWriteTime = times.LastWriteTime;
    FLastAccessTime = times.LastAccessTime;
    return true;
}

bool TNV_FileInfo_Base::Close(bool IsEmptyFileInfo)
{
    // With false nothing is cleared, so the loaded state stays readable after closing.
    if (IsEmptyFileInfo) {
        FFileName.clear();
        for (QString& text : FFileInfo) {
            text.clear();
        }
        FContentKey.clear();
    }
    return true;
}

bool TNV_FileInfo_Base::ReadFileInfo()
{
    // A directory or missing path fails, as does any earlier error.
    return !FIsError && QFileInfo(FFileName).isFile();
}

bool TNV_FileInfo_Base::WriteFileInfo(bool IsReOpen)
{
    if (IsReOpen) {
        // The name is copied first: Open calls Close(true), which clears FFileName and would empty
        // an argument passed by reference to it.
        const QString name = FFileName;
        return Open(name);
    }
    return true;
}
