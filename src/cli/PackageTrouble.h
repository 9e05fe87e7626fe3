// Why the library left a package alone: the conditions under which its
// operations refuse or fail a package, told in words for the terminal. Each
// answer is empty when nothing in the way can be seen from outside.
#pragma once

#include <QString>

class PackageTrouble
{
public:
    // Rewriting its core properties in place (a classification write).
    static QString WhyNotRewritten(const QString& File);
    // Moving it into TargetFolder and rewriting it there (a category write).
    static QString WhyNotMoved(const QString& File, const QString& TargetFolder);
    // Copying it into TargetFolder (an import or export).
    static QString WhyNotCopied(const QString& File, const QString& TargetFolder);
    // Moving it to the trash (a removal).
    static QString WhyNotRemoved(const QString& File);

private:
    static QString FileProblem(const QString& File);
    static QString FolderProblem(const QString& Folder);
    static QString PackageProblem(const QString& File);
    // The package itself and its folder allow it to be replaced or to leave.
    static QString WhyNotChangedInPlace(const QString& File);
};
