// TNV_LibraryLayout: the root from the settings, folder tests and names.
#include "common/NV_LibraryLayout.h"

#include "common/AppSettings.h"
#include "common/PathJoin.h"
#include "common/ProgramFolder.h"
#include "common/StrFunc_Share.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

namespace {

// For example, "C:\Lib\A\" becomes "C:/Lib/A". Only one trailing slash is dropped, so the result
// can be compared with the joined paths in MatchesLevel1Dir.
QString normalisedDir(const QString& dir)
{
    QString result = dir;
    result.replace(u'\\', u'/');
    result = StrFunc_Share_Object->TrimBlanksAndControls(result);
    if (result.endsWith(u'/'))
        result.chop(1);
    return result;
}

} // namespace

QString TNV_LibraryLayout::Level1DirName(int Level1Index)
{
    // The array is indexed by level-1 index. Its last entry names the awaiting-sorting bin folder.
    static const char16_t* const names[C_Level1Index_Count] = {C_PPTFileDir_Level1_1, C_PPTFileDir_Level1_2,
                                                               C_PPTFileDir_Level1_3, C_PPTFileDir_Level1_4,
                                                               C_PPTFileDir_Level1_5, C_PPTFileDir_Other};
    // An index out of range gives an empty name, which callers check for before joining a path.
    if (Level1Index < 0 || Level1Index >= C_Level1Index_Count)
        return {};
    return QString::fromUtf16(names[Level1Index]);
}

QString TNV_LibraryLayout::GetDefaultMyClipDir()
{
    return ProgramFolder::DefaultLibraryPath();
}

QString TNV_LibraryLayout::GetRegMyClipDir(bool IfNotExistsDefault)
{
    // IfNotExistsDefault decides whether a missing or unusable setting gives the default library
    // path or an empty string.
    QString result = IfNotExistsDefault ? GetDefaultMyClipDir() : QString();
    QString configured = AppSettings::String(QString::fromLatin1(C_Reg_SoftKey_MyPPTClipDir));
    configured.replace(u'\\', u'/');
    // The configured folder must exist. The library is the fixed C_MyClipDir_Name subfolder inside
    // it.
    if (!configured.trimmed().isEmpty() && QFileInfo(configured).isDir())
        result = JoinPath(configured, QString::fromUtf16(C_MyClipDir_Name));
    return result;
}

QString TNV_LibraryLayout::GetClipBinDirOfLevel1Index(int Level1Index)
{
    const QString name = Level1DirName(Level1Index);
    if (name.isEmpty())
        return {};
    return GetRegMyClipDir(true) + u'/' + name;
}

bool TNV_LibraryLayout::IsDir(const QString& sPath)
{
    // Empty, NUL-bearing or overlong paths throw EInvalidPath instead of returning a result.
    if (sPath.trimmed().isEmpty())
        throw EInvalidPath("empty path");
    if (sPath.contains(QChar(0)))
        throw EInvalidPath("path contains a NUL character");
    // The length is counted in UTF-8 bytes against the system's PATH_MAX.
    if (sPath.toUtf8().size() >= PATH_MAX)
        throw EInvalidPath("path too long");
    const QFileInfo info(sPath);
    // A missing path counts as a folder, as the callers expect.
    return !info.exists() || info.isDir();
}

bool TNV_LibraryLayout::MatchesLevel1Dir(const QString& Dir, bool backup)
{
    if (Dir.isEmpty())
        return false;
    // The comparison is exact text: only the input is normalised, so case, symlinks and ".." parts
    // must already match the root's form.
    const QString wanted = normalisedDir(Dir);
    const QString root = GetRegMyClipDir(true);
    for (int index = 0; index < C_Level1Index_Count; ++index) {
        QString candidate = root + u'/' + Level1DirName(index);
        // With backup set, each candidate is the backup subfolder inside a level-1 folder.
        if (backup)
            candidate += u'/' + QString::fromLatin1(C_MainPPTFileBackupDir);
        if (candidate == wanted)
            return true;
    }
    return false;
}

bool TNV_LibraryLayout::IsClipBinDir(const QString& Dir)
{
    return MatchesLevel1Dir(Dir, false);
}

bool TNV_LibraryLayout::IsBackupDir(const QString& Dir)
{
    return MatchesLevel1Dir(Dir, true);
}

bool TNV_LibraryLayout::IsTempFile(const QString& sFile)
{
    // Office writes lock-file names the same way on any system, so this test
    // takes the name after the last "/" or "\" even where "\" is no separator.
    const QString name = NameOfPath(QString(sFile).replace(u'\\', u'/'));
    // "~$a" passes with three characters, while "~$" alone is too short and fails.
    return name.size() >= 3 && name.startsWith(QLatin1String("~$"));
}

void TNV_LibraryLayout::InitCreateMainPPTFilePath()
{
    // mkpath creates any missing parent folders, and its result is not checked.
    for (int index = 0; index < C_Level1Index_Count; ++index)
        QDir().mkpath(GetClipBinDirOfLevel1Index(index));
}

QString TNV_LibraryLayout::GetBackupDirOfFile(const QString& SourceFile)
{
    // Keeps the folder part up to and including the last separator, so "a/b/x.ppt" gives "a/b/"
    // followed by the backup folder name.
    return SourceFile.left(LastPathSeparator(SourceFile) + 1) + QString::fromLatin1(C_MainPPTFileBackupDir);
}

QString TNV_LibraryLayout::GetBackupFileName(const QString& SourceFile)
{
    // The full file name from NameOfPath stays in the name, extension included, with the backup
    // extension added after it.
    return GetBackupDirOfFile(SourceFile) + u'/' + NameOfPath(SourceFile) + u'.' +
           QString::fromLatin1(C_MainPPTFileBackupExt);
}
