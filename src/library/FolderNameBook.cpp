// FolderNameBook: one listing per folder, then bookkeeping in memory.
#include "library/FolderNameBook.h"

#include "library/NV_FileList_Obj.h"

#include <QDir>

QString FolderNameBook::Key(const QString& Name)
{
#ifdef Q_OS_WIN
    return Name.toCaseFolded(); // names differing in case are the same file there
#else
    return Name;
#endif
}

FolderNameBook::Folder& FolderNameBook::Listed(const QString& FolderPath)
{
    const QString key = Key(FolderPath);
    auto found = FFolders.find(key);
    if (found != FFolders.end())
        return *found;
    Folder folder;
    const QStringList entries =
        QDir(FolderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    folder.names.reserve(entries.size());
    for (const QString& name : entries)
        folder.names.insert(Key(name));
    return *FFolders.insert(key, std::move(folder));
}

bool FolderNameBook::Exists(const QString& Path)
{
    return Listed(TNV_FileList_Obj::FolderOf(Path)).names.contains(Key(TNV_FileList_Obj::NameOf(Path)));
}

int FolderNameBook::EntryCount(const QString& FolderPath)
{
    return static_cast<int>(Listed(FolderPath).names.size());
}

void FolderNameBook::Added(const QString& Path)
{
    Listed(TNV_FileList_Obj::FolderOf(Path)).names.insert(Key(TNV_FileList_Obj::NameOf(Path)));
}

void FolderNameBook::Removed(const QString& Path)
{
    const auto found = FFolders.find(Key(TNV_FileList_Obj::FolderOf(Path)));
    if (found == FFolders.end())
        return; // never listed: the listing, when it comes, sees the folder as it is
    found->names.remove(Key(TNV_FileList_Obj::NameOf(Path)));
    // A freed name may be a freed number.
    found->nextNumber.clear();
}

int FolderNameBook::FirstNumberToTry(const QString& FolderPath, const QString& Base, const QString& Extension)
{
    return Listed(FolderPath).nextNumber.value(Key(Base + u'/' + Extension), 1);
}

void FolderNameBook::NumbersTakenUpTo(const QString& FolderPath, const QString& Base, const QString& Extension,
                                      int Number)
{
    int& next = Listed(FolderPath).nextNumber[Key(Base + u'/' + Extension)];
    if (Number + 1 > next)
        next = Number + 1;
}
