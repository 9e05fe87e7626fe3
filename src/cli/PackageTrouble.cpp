// PackageTrouble: the same tests the library makes before it touches a
// package, asked again for the packages it left alone.
#include "cli/PackageTrouble.h"

#include "library/NV_FileList_Obj.h"
#include "package/CorePropertiesXml.h"
#include "package/NV_FileInfo_PPTX.h"
#include "package/ZipPartReader.h"
#include "platform/FileLockProbe.h"
#include "platform/FileWriteAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

// Gives the first failing reason, or an empty string for an existing, readable, regular file; an
// empty path counts as missing.
QString PackageTrouble::FileProblem(const QString& File)
{
    const QFileInfo info(File);
    if (File.isEmpty() || !info.exists())
        return QStringLiteral("no such file");
    if (!info.isFile())
        return QStringLiteral("not a file");
    if (!info.isReadable())
        return QStringLiteral("cannot be read (no permission)");
    return {};
}

// Checks three things in turn: that the folder is a directory, then its permission bits, then a
// real file creation.
QString PackageTrouble::FolderProblem(const QString& Folder)
{
    const QFileInfo info(Folder);
    if (!info.isDir())
        return QStringLiteral("folder %1 does not exist").arg(Folder);
    if (!info.isWritable())
        return QStringLiteral("folder %1 is read-only").arg(Folder);
    // Permissions do not tell everything (a read-only or full file system,
    // a folder no program may add to): try what the copy would do.
    QTemporaryFile probe(Folder + QStringLiteral("/.slidora-probe-XXXXXX"));
    // QTemporaryFile removes its probe file again when probe is destroyed at return, so a passing
    // test leaves nothing behind.
    if (!probe.open())
        return QStringLiteral("nothing can be created in folder %1 (%2)").arg(Folder, probe.errorString());
    return {};
}

// Opens the ZIP, finds the core properties part by path, extracts it up to
// C_PPTX_MaxCorePropertiesSize and parses it. A failure at any step names that step, and an empty
// answer means the classification could be read.
QString PackageTrouble::PackageProblem(const QString& File)
{
    ZipPartReader archive;
    if (!archive.Open(File))
        return QStringLiteral("not a readable package (damaged, or not a ZIP archive)");
    const qint64 core = archive.ZipPathIndexOf(C_PPTX_CorePropertiesPath);
    if (core < 0)
        return QStringLiteral("no core properties part (%1)").arg(QLatin1String(C_PPTX_CorePropertiesPath));
    QByteArray bytes;
    CorePropertiesXml xml;
    if (!archive.Extract(core, C_PPTX_MaxCorePropertiesSize, bytes) || !xml.Parse(bytes))
        return QStringLiteral("unreadable core properties");
    return {};
}

// The file and folder checks run before the ZIP is opened, so a locked or read-only file is
// reported as such rather than as an unreadable package.
QString PackageTrouble::WhyNotRewritten(const QString& File)
{
    // The new package is built beside the old one.
    if (QString problem = WhyNotChangedInPlace(File); !problem.isEmpty())
        return problem;
    return PackageProblem(File);
}

// The source's own folder must allow removal, and the target folder must allow creation; the
// package's content is only examined once both pass.
QString PackageTrouble::WhyNotMoved(const QString& File, const QString& TargetFolder)
{
    // The source leaves its folder.
    if (QString problem = WhyNotChangedInPlace(File); !problem.isEmpty())
        return problem;
    if (QString problem = FolderProblem(TargetFolder); !problem.isEmpty())
        return problem;
    return PackageProblem(File);
}

// The final check is on the folder holding the file, because replacing or removing an entry needs
// that folder to be writable, whatever the file's own attributes are.
QString PackageTrouble::WhyNotChangedInPlace(const QString& File)
{
    if (QString problem = FileProblem(File); !problem.isEmpty())
        return problem;
    if (FileWriteAccess::IsReadOnly(File))
        return QStringLiteral("read-only");
    if (FileLockProbe::IsInUse(File))
        return QStringLiteral("in use (open in an office program, or locked)");
    return FolderProblem(TNV_FileList_Obj::FolderOf(File));
}

// A copy only reads the source, so its lock, its attributes, its own folder and its content are
// not tested.
QString PackageTrouble::WhyNotCopied(const QString& File, const QString& TargetFolder)
{
    if (QString problem = FileProblem(File); !problem.isEmpty())
        return problem;
    return FolderProblem(TargetFolder);
}

// Removal needs only the file and a writable containing folder; locks and content are not probed.
QString PackageTrouble::WhyNotRemoved(const QString& File)
{
    if (QString problem = FileProblem(File); !problem.isEmpty())
        return problem;
    return FolderProblem(TNV_FileList_Obj::FolderOf(File));
}
