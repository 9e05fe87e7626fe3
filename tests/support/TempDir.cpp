// TempDir helpers.
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TempDir::TempDir()
{
    // Throws so that no test goes on with an unusable folder.
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::file(const QString& relative) const
{
    return FDir.filePath(relative);
}

QString TempDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = file(relative);
    // Creates every missing parent, so "a/b/c.pptx" works in an empty folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // A short write counts as a failure too.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
    return target;
}

QByteArray ReadAll(const QString& file)
{
    QFile in(file);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
