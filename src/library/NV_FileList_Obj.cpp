// TNV_FileList_Obj as one package of an import or rescan: its target folder,
// putting it in place and taking that back.
#include "library/NV_FileList_Obj.h"

#include "common/DebugMode.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "platform/RecycleBin.h"
#include "platform/SafeFileCopy.h"

#include <QFileInfo>

TNV_FileList_Obj::TNV_FileList_Obj() : FFieldValueTag(std::make_unique<TNV_DB_FieldValue_Tag>()) {}

TNV_FileList_Obj::TNV_FileList_Obj(const QString& FileName) : TNV_FileList_Obj()
{
    FFileName = FileName;
}

TNV_FileList_Obj::~TNV_FileList_Obj() = default;

void TNV_FileList_Obj::Empty()
{
    FFileName.clear();
    FCopyFileName.clear();
    FNeedCopyToPath.clear();
    FIsCopyed = false;
    FLevel1Index = C_Level1Index_None;
}

void TNV_FileList_Obj::SetNeedCopyPathOfLevel1()
{
    const int index = (FLevel1Index >= 0 && FLevel1Index < C_Level1Index_Other) ? FLevel1Index : C_Level1Index_Other;
    FNeedCopyToPath = GetClipBinDirOfLevel1Index(index);
}

bool TNV_FileList_Obj::CopyToPath(FolderNameBook* Names)
{
    return GuardedCall(false, [this, Names] {
        QString destination = FNeedCopyToPath + u'/' + NameOf(FFileName);
        if (destination == FFileName) {
            FIsCopyed = false;
            FCopyFileName.clear();
            return true;
        }
        const bool moved = IsClipBinDir(FolderOf(FFileName));
        // A package moved within the library keeps a backup copy (replacing an
        // older one) so that UndoCopy can bring it back from the recycle bin.
        constexpr bool IsExistsRename = true;
        constexpr bool IsExistsOverWrite = false;
        constexpr bool IsRecycleBin = true;
        constexpr bool IsBackup = true;
        constexpr bool IsBackupExistsRename = false;
        constexpr bool IsBackupExistsOverWrite = true;
        const bool done = moved ? NV_MoveFile(FFileName, destination, IsExistsRename, IsExistsOverWrite, IsRecycleBin,
                                              IsBackup, IsBackupExistsRename, IsBackupExistsOverWrite, Names)
                                : NV_CopyFile(FFileName, destination, Names);
        if (done) {
            FIsCopyed = true;
            FCopyFileName = destination;
        }
        return true;
    });
}

bool TNV_FileList_Obj::UndoCopy()
{
    return GuardedCall(false, [this] {
        if (!FIsCopyed || !QFileInfo::exists(FCopyFileName))
            return true;
        if (IsClipBinDir(FolderOf(FFileName)) &&
            !SafeFileCopy::Copy(FCopyFileName, FFileName, SafeFileCopy::Mode::FailIfExists))
            return false; // the copy in the library is then the package's only intact place: keep it
        if (!RecycleBin::MoveToTrash(FCopyFileName))
            return false;
        FIsCopyed = false;
        return true;
    });
}
