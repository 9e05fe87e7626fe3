// One package of an import or rescan (where it was found, where it belongs,
// where it was put, its prepared index row), plus the class-level file
// operations every library change goes through: copy under a unique name,
// delete with a backup copy, restore from a backup copy, move.
#pragma once

#include "common/NV_LibraryLayout.h"

#include <QString>
#include <memory>

class TNV_DB_FieldValue_Tag;
class FolderNameBook;

class TNV_FileList_Obj : public TNV_LibraryLayout
{
public:
    TNV_FileList_Obj();
    explicit TNV_FileList_Obj(const QString& FileName);
    ~TNV_FileList_Obj();
    TNV_FileList_Obj(const TNV_FileList_Obj&) = delete;
    TNV_FileList_Obj& operator=(const TNV_FileList_Obj&) = delete;

    // Resets the names, the copy state and the level-1 index; keeps the row.
    void Empty();

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    const QString& CopyFileName() const { return FCopyFileName; }
    const QString& NeedCopyToPath() const { return FNeedCopyToPath; }
    bool IsCopyed() const { return FIsCopyed; }
    TNV_DB_FieldValue_Tag* FieldValueTag() const { return FFieldValueTag.get(); }
    int Level1Index() const { return FLevel1Index; }
    void SetLevel1Index(int Value) { FLevel1Index = Value; }

    // The level-1 folder this package belongs in (awaiting sorting for anything
    // but 0..4).
    void SetNeedCopyPathOfLevel1();
    // Puts the package in its level-1 folder: moved when found directly in a
    // level-1 folder (a rescan), copied otherwise. True unless an error
    // occurred; IsCopyed and CopyFileName tell whether anything was done.
    // Names, when given, holds the target folders' names for a whole run.
    bool CopyToPath(FolderNameBook* Names = nullptr);
    // Takes back what CopyToPath did. A package that was moved is copied back
    // first; its copy in the library is recycled only once that succeeded, so
    // the package is never left in the recycle bin alone.
    bool UndoCopy();

    // Copies SourceFile to DestFile, never overwriting: on a collision the copy
    // gets the first free name "base (n).ext" and DestFile receives it.
    // Names, when given, answers for the target folder instead of the file
    // system (kept up to date by the copy), so that a run of copies lists
    // each folder once; the copy itself still never overwrites.
    static bool NV_CopyFile(const QString& SourceFile, QString& DestFile, FolderNameBook* Names = nullptr);
    static bool NV_DelectFile(const QString& SourceFile, bool IsRecycleBin, bool IsBackup, bool IsBackupExistsRename,
                              bool IsBackupExistsOverWrite);
    static void NV_DeleteBackupFile(const QString& SourceFile, bool IsRmBackupDirEmpty);
    static bool NV_BackupRecover(QString& SourceFile, bool IsExistsRename, bool IsExistsOverWrite,
                                 bool IsDeleteBackupFile, bool IsRmBackupDirEmpty);
    static bool NV_MoveFile(const QString& SourceFile, QString& DestFile, bool IsExistsRename, bool IsExistsOverWrite,
                            bool IsRecycleBin, bool IsBackup, bool IsBackupExistsRename, bool IsBackupExistsOverWrite,
                            FolderNameBook* Names = nullptr);

    // The folder part of a path (no trailing separator) and the name part.
    static QString FolderOf(const QString& Path);
    static QString NameOf(const QString& Path);

private:
    QString FFileName;
    QString FCopyFileName;
    QString FNeedCopyToPath;
    bool FIsCopyed = false;
    std::unique_ptr<TNV_DB_FieldValue_Tag> FFieldValueTag;
    int FLevel1Index = C_Level1Index_None;
};
