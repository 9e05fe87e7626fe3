// TNV_FileInfo_Base: a package's file name, five core-property texts, thumbnail
// and file times, and the accepted extensions; the state every reader shares.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

// The five texts, in this index order:
// 0 "dc:subject", 1 "cp:keywords", 2 "cp:category", 3 "dc:description", 4 "dc:creator".
using TFileInfoArray = std::array<QString, 5>;

// Qualified names of the core-properties elements that hold the five texts.
inline constexpr std::array<const char*, 5> C_FileInfo_ElementNames = {"dc:subject", "cp:keywords", "cp:category",
                                                                       "dc:description", "dc:creator"};

// Accepted package extensions, "|" separated.
inline constexpr const char* C_SupportFileTypes = "pptx|potx|ppsx";

class TNV_FileInfo_Base
{
public:
    TNV_FileInfo_Base();
    virtual ~TNV_FileInfo_Base();
    // Copies go through Assign, which leaves the default picture's name alone.
    TNV_FileInfo_Base(const TNV_FileInfo_Base&) = delete;
    TNV_FileInfo_Base& operator=(const TNV_FileInfo_Base&) = delete;

    // Whether the extension of the last path component is an accepted one,
    // letter case ignored. "\" and "/" both separate components.
    bool FileMatchesExts(const QString& sFileName) const;

    // Index 0..4; others read as empty and are ignored on write.
    QString GetFileInfoItems(int Index) const;
    void SetFileInfoItems(int Index, const QString& Value);
    const TFileInfoArray& FileInfo() const { return FFileInfo; }

    // Everything but ThumbImageDefaultFileName.
    void Assign(const TNV_FileInfo_Base& source);

    virtual bool Open(const QString& File_Name);
    // Always true; with IsEmptyFileInfo empties FileName and the five texts.
    virtual bool Close(bool IsEmptyFileInfo);
    // True when IsError is false and the file exists.
    virtual bool ReadFileInfo();
    // Open(FileName) when IsReOpen, else true.
    virtual bool WriteFileInfo(bool IsReOpen);

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QStringList& SupportFileType() const { return FSupportFileType; }

    // The thumbnail as the JPEG bytes read from the package (or the default
    // picture); empty when there is none. Kept undecoded so that it reaches
    // the index without re-encoding.
    const QByteArray& ThumbImage() const { return FThumbImage; }
    void SetThumbImage(const QByteArray& jpegBytes) { FThumbImage = jpegBytes; }
    // The thumbnail decoded; a null image when there is none or it is damaged.
    QImage ThumbImagePicture() const;

    // What the package holds apart from its document properties (see
    // PackageContentKey), read with the rest; empty when it cannot be told.
    const QString& ContentKey() const { return FContentKey; }

    const QString& ThumbImageDefaultFileName() const { return FThumbImageDefaultFileName; }
    void SetThumbImageDefaultFileName(const QString& value) { FThumbImageDefaultFileName = value; }

    const QDateTime& CreationTime() const { return FCreationTime; }
    void SetCreationTime(const QDateTime& value) { FCreationTime = value; }
    const QDateTime& LastWriteTime() const { return FLastWriteTime; }
    void SetLastWriteTime(const QDateTime& value) { FLastWriteTime = value; }
    const QDateTime& LastAccessTime() const { return FLastAccessTime; }
    void SetLastAccessTime(const QDateTime& value) { FLastAccessTime = value; }

    bool IsError() const { return FIsError; }

protected:
    QString FFileName;
    QStringList FSupportFileType;
    TFileInfoArray FFileInfo;
    QByteArray FThumbImage;
    QString FContentKey;
    QString FThumbImageDefaultFileName;
    QDateTime FCreationTime;
    QDateTime FLastWriteTime;
    QDateTime FLastAccessTime;
    bool FIsError = false;
};
