// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDir
{
public:
    TempDir();
    QString path() const { return FDir.path(); }
    // Absolute path of a relative name inside the folder.
    QString file(const QString& relative) const;
    // Writes bytes to a file inside the folder, creating its parent folders.
    QString write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir FDir;
};

QByteArray ReadAll(const QString& file);
