// TNV_FileInfo_PPTX: reads the five core-property texts and the thumbnail of
// a PowerPoint package and writes the five texts back into it.
#pragma once

#include "package/NV_FileInfo_Base.h"

// Entries of the package this reader works with.
inline constexpr const char* C_PPTX_CorePropertiesPath = "docProps/core.xml";
inline constexpr const char* C_PPTX_ThumbnailPath = "docProps/thumbnail.jpeg";
// The root's qualified name in a core part that declares no namespaces.
inline constexpr const char* C_PPTX_CorePropertiesRoot = "cp:coreProperties";

// Larger parts are treated as unreadable.
inline constexpr qint64 C_PPTX_MaxCorePropertiesSize = 4 * 1024 * 1024;
inline constexpr qint64 C_PPTX_MaxThumbnailSize = 16 * 1024 * 1024;

class TNV_FileInfo_PPTX : public TNV_FileInfo_Base
{
public:
    TNV_FileInfo_PPTX() = default;

    // Takes the file's times and reads it; a package whose contents cannot be
    // read still opens, with empty texts. False for a missing or unreadable file.
    bool Open(const QString& File_Name) override;
    bool Close(bool IsEmptyFileInfo) override;
    // Empties the texts and the thumbnail, then reads them from FileName.
    bool ReadFileInfo() override;
    // Writes the five texts into the package's core properties; false (and
    // the package untouched) when it is read-only, in use, has no core
    // properties part or one that does not read as such, or anything fails.
    bool WriteFileInfo(bool IsReOpen) override;

private:
    bool ReadPackage();
    bool ReadDefaultThumbnail();
    bool WritePackage();
};
