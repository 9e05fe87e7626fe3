// ProgramFolder: the layout of the executable's folder, resolved once per process.
#include "common/ProgramFolder.h"

#include "common/NV_LibraryLayout.h"
#include "common/PathJoin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <optional>

namespace {
// Shared by every call and guarded by layoutMutex. resolved caches the executable folder's layout
// once it is known.
QMutex layoutMutex;
QString overrideFolder;
std::optional<ProgramFolder::TLayout> resolved;

// The layout in use: the override's, or the executable folder's once an
// application object can name that folder.
ProgramFolder::TLayout CurrentLayout()
{
    QMutexLocker lock(&layoutMutex);
    // An override takes precedence over the cached layout. Resources and data both sit in the
    // override folder, and the library is its sibling.
    if (!overrideFolder.isEmpty()) {
        return {overrideFolder, overrideFolder,
                JoinPath(overrideFolder, QStringLiteral("../") + QString::fromUtf16(C_MyClipDir_Name)), false};
    }
    if (resolved)
        return *resolved;
    // Without an application object the layout is computed but not cached. A later call, made once
    // the application exists, can still resolve the real folder.
    if (QCoreApplication::instance() == nullptr)
        return ProgramFolder::ResolveLayout(QString());
    resolved = ProgramFolder::ResolveLayout(QCoreApplication::applicationDirPath());
    return *resolved;
}
} // namespace

ProgramFolder::TLayout ProgramFolder::ResolveLayout(const QString& ExecutableFolder)
{
    const QString executable = QDir::cleanPath(ExecutableFolder);
    const QString shared = QDir::cleanPath(executable + QStringLiteral("/../share/slidora"));
    TLayout layout;
    // The build tree's own config/ wins over an installed share/slidora.
    layout.IsInstalled = !QFileInfo(executable + QStringLiteral("/config")).isDir() &&
                         QFileInfo(shared + QStringLiteral("/config")).isDir();
    layout.Resources = layout.IsInstalled ? shared : executable;
    // A read-only executable folder also sends data and the library to the user's folders.
    const bool userFolders = layout.IsInstalled || !QFileInfo(executable).isWritable();
    const QString library = QString::fromUtf16(C_MyClipDir_Name);
    if (userFolders) {
        layout.Data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        layout.DefaultLibrary = JoinPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), library);
    } else {
        layout.Data = executable;
        layout.DefaultLibrary = JoinPath(executable, QStringLiteral("../") + library);
    }
    return layout;
}

QString ProgramFolder::Path()
{
    return CurrentLayout().Resources;
}

QString ProgramFolder::DataPath()
{
    return CurrentLayout().Data;
}

QString ProgramFolder::DefaultLibraryPath()
{
    return CurrentLayout().DefaultLibrary;
}

void ProgramFolder::SetOverride(const QString& folder)
{
    QMutexLocker lock(&layoutMutex);
    // Cleaned so that a trailing separator or "./" parts do not change the joined paths.
    overrideFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}
