// TNV_FileInfo_PPTX: the package reading and rewriting rules. Every failure
// inside becomes a false result; nothing raises to the caller.
#include "package/NV_FileInfo_PPTX.h"

#include "common/DebugMode.h"

#include "package/CorePropertiesXml.h"
#include "package/PackageContentKey.h"
#include "package/PackageRewriter.h"
#include "package/ZipPartReader.h"
#include "platform/FileLockProbe.h"
#include "platform/FileWriteAccess.h"

#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <exception>

namespace {

// JPEG data starts with a start-of-image marker followed by another marker.
bool LooksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool ReadBoundedFile(const QString& fileName, qint64 maxSize, QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSize) {
        return false;
    }
    bytes = file.read(maxSize + 1);
    return bytes.size() <= maxSize && file.error() == QFileDevice::NoError;
}

} // namespace

bool TNV_FileInfo_PPTX::Open(const QString& File_Name)
{
    try {
        if (!TNV_FileInfo_Base::Open(File_Name)) {
            return false;
        }
        ReadFileInfo();
        FIsError = false;
        return true;
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        FIsError = true;
        return false;
    }
}

bool TNV_FileInfo_PPTX::Close(bool IsEmptyFileInfo)
{
    return TNV_FileInfo_Base::Close(IsEmptyFileInfo);
}

bool TNV_FileInfo_PPTX::ReadFileInfo()
{
    for (QString& text : FFileInfo) {
        text.clear();
    }
    // A package without a picture must not show the one read before it.
    FThumbImage.clear();
    FContentKey.clear();
    if (FIsError) {
        return false;
    }
    if (!TNV_FileInfo_Base::ReadFileInfo()) {
        return false;
    }
    try {
        return ReadPackage();
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        FIsError = true;
        return false;
    }
}

bool TNV_FileInfo_PPTX::ReadPackage()
{
    // Reading goes straight to the two parts; the whole directory through
    // libzip would cost more than reading every byte of a typical deck.
    ZipPartReader archive;
    if (!archive.Open(FFileName)) {
        FIsError = true;
        return false;
    }
    // The directory is read already: the key costs no further reading.
    FContentKey = PackageContentKey::Of(archive.Directory());
    const qint64 coreIndex = archive.ZipPathIndexOf(C_PPTX_CorePropertiesPath);
    if (coreIndex >= 0) {
        QByteArray bytes;
        CorePropertiesXml core;
        if (!archive.Extract(coreIndex, C_PPTX_MaxCorePropertiesSize, bytes) || !core.Parse(bytes)) {
            FIsError = true;
            return false;
        }
        if (!core.IsCoreProperties()) {
            return false;
        }
        FFileInfo = core.ReadTexts();
    }
    const qint64 thumbnailIndex = archive.ZipPathIndexOf(C_PPTX_ThumbnailPath);
    if (thumbnailIndex >= 0) {
        QByteArray bytes;
        if (!archive.Extract(thumbnailIndex, C_PPTX_MaxThumbnailSize, bytes) || !LooksLikeJpeg(bytes)) {
            FIsError = true;
            return false;
        }
        FThumbImage = std::move(bytes);
    } else if (!ReadDefaultThumbnail()) {
        FIsError = true;
        return false;
    }
    FIsError = false;
    return true;
}

bool TNV_FileInfo_PPTX::ReadDefaultThumbnail()
{
    if (FThumbImageDefaultFileName.isEmpty() || !QFileInfo(FThumbImageDefaultFileName).isFile()) {
        return true;
    }
    QByteArray bytes;
    if (!ReadBoundedFile(FThumbImageDefaultFileName, C_PPTX_MaxThumbnailSize, bytes) || !LooksLikeJpeg(bytes)) {
        return false;
    }
    FThumbImage = std::move(bytes);
    return true;
}

bool TNV_FileInfo_PPTX::WriteFileInfo(bool IsReOpen)
{
    try {
        if (FIsError || !QFileInfo(FFileName).isFile()) {
            return false;
        }
        if (FileWriteAccess::IsReadOnly(FFileName) || FileLockProbe::IsInUse(FFileName)) {
            return false;
        }
        if (!WritePackage()) {
            return false;
        }
        return TNV_FileInfo_Base::WriteFileInfo(IsReOpen);
    } catch (const std::exception&) {
        if (IsRaise.load())
            throw;
        return false;
    }
}

bool TNV_FileInfo_PPTX::WritePackage()
{
    ZipPartReader archive;
    if (!archive.Open(FFileName)) {
        return false;
    }
    const qint64 coreIndex = archive.ZipPathIndexOf(C_PPTX_CorePropertiesPath);
    if (coreIndex < 0) {
        return false;
    }
    QByteArray bytes;
    CorePropertiesXml core;
    if (!archive.Extract(coreIndex, C_PPTX_MaxCorePropertiesSize, bytes) || !core.Parse(bytes)) {
        return false;
    }
    // What reads as no core properties is not written either: the write
    // would report success while the next read still found nothing.
    if (!core.WriteTexts(FFileInfo)) {
        return false;
    }
    const QByteArray xml = core.Serialize();
    if (xml.isEmpty()) {
        return false;
    }
    return PackageRewriter::Rewrite(archive, C_PPTX_CorePropertiesPath, xml, FFileName, std::time(nullptr));
}
