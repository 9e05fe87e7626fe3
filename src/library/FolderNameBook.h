// The entry names of the target folders of one run of copies, each folder
// listed once and kept up to date as copies land and sources leave, so that
// choosing a numbered name costs no listing of its own. The file system stays
// the final judge: a copy in fail-if-exists mode still refuses a name that
// another process took after the listing.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class FolderNameBook
{
public:
    FolderNameBook() = default;
    FolderNameBook(const FolderNameBook&) = delete;
    FolderNameBook& operator=(const FolderNameBook&) = delete;

    // Whether the folder of Path holds an entry (file, folder or link) of
    // that name, as far as the book knows. Lists the folder on first use.
    bool Exists(const QString& Path);
    // The number of entries the book knows in Folder.
    int EntryCount(const QString& Folder);
    // Path was created, or found taken by someone else.
    void Added(const QString& Path);
    // Path is gone (a moved package's source).
    void Removed(const QString& Path);

    // The lowest number worth trying for "base (n)ext" in Folder: every lower
    // one is known to be taken. 1 when nothing is known.
    int FirstNumberToTry(const QString& Folder, const QString& Base, const QString& Extension);
    // Every number from 1 to Number is taken now.
    void NumbersTakenUpTo(const QString& Folder, const QString& Base, const QString& Extension, int Number);

    // How many folders were listed (once each).
    int Listings() const { return static_cast<int>(FFolders.size()); }

private:
    struct Folder
    {
        QSet<QString> names;
        QHash<QString, int> nextNumber; // by base and extension
    };
    Folder& Listed(const QString& FolderPath);
    static QString Key(const QString& Name);

    QHash<QString, Folder> FFolders;
};
