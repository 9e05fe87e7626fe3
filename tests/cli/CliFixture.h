// Runs the real slidora-cli against a library, settings file, index and
// trash of its own in a temporary folder, as a user's shell would.
#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

struct CliResult
{
    int status = -1;
    QString out;
    QString err;
};

class CliFixture : public testing::Test
{
protected:
    void SetUp() override;

    QProcessEnvironment environment() const;
    CliResult run(const QStringList& arguments) const;
    // Starts the tool without waiting for it.
    void start(QProcess& process, const QStringList& arguments) const;
    // The same with another environment (another user's settings).
    CliResult run(const QStringList& arguments, const QProcessEnvironment& env) const;
    void start(QProcess& process, const QStringList& arguments, const QProcessEnvironment& env) const;
    static CliResult finish(QProcess& process);

    QString libraryDir(int level1Index) const;
    QString trashFiles() const;
    // A package in tmp/in with the given core-property texts.
    QString makePackage(const QString& name, const QString& category, const QString& keywords = {},
                        const QString& tags = {}, const QString& subject = {}) const;
    // File names (no folder) of the packages in a folder, sorted.
    static QStringList packagesIn(const QString& folder);
    // The FILE column of `list ... --paths`, as file names, sorted.
    QStringList listNames(const QStringList& viewArguments) const;

    TempDir tmp;
};
