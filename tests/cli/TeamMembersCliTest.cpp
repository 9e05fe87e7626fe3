// Two team members, each running the tool with settings and a trash of their
// own, share one library folder and one index on the tests' Firebird server.
// Whatever they do at the same time, every package stays whole, each is in
// the index once, and a clip's row agrees with its package; a rescan of the
// whole library afterwards changes nothing. And the server stopped in the
// middle of an import: the tool says so, the copies are whole and taken back,
// and the import works again once the server is back.
#include "CliFixture.h"

#include "common/NV_LibraryLayout.h"
#include "support/FirebirdTestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUuid>

#include <memory>

namespace {
const QString Theme = QString::fromUtf8("ZTMB-主题模板");  // category 0
const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // 1
const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2

class TeamMembers : public CliFixture
{
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        const FirebirdTestServer& server = FirebirdTestServer::Shared();
        if (!UseServer(server)) {
            if (!FirebirdTestServer::Required())
                GTEST_SKIP() << "no Firebird server for the team cases: " << server.Error().toStdString();
            return;
        }
        ASSERT_EQ(run({"create-index"}).status, 0);
    }

    // Points both members at a new database on Server; false when there is
    // no server, which fails the test where a server is required.
    bool UseServer(const FirebirdTestServer& Server)
    {
        if (!Server.Running()) {
            if (FirebirdTestServer::Required())
                ADD_FAILURE() << Server.Error().toStdString();
            return false;
        }
        const QString database =
            Server.DatabaseString(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
        for (const QString& config : {tmp.file("config"), tmp.file("b/config")}) {
            QSettings settings(config + QStringLiteral("/Norvel/Slidora.conf"), QSettings::IniFormat);
            settings.setValue(QString::fromLatin1(C_Reg_SoftKey_MyPPTClipDir), tmp.file("library"));
            settings.setValue(QStringLiteral("Database/Database"), database);
            settings.setValue(QStringLiteral("Database/UserName"), Server.UserName());
            settings.setValue(QStringLiteral("Database/Password"), Server.Password());
        }
        QDir().mkpath(tmp.file("b/data"));
        return true;
    }

    // The second member: the same library and index, settings and trash of their own.
    QProcessEnvironment other() const
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.file("b/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.file("b/data"));
        return env;
    }

    // Every package in the library's six folders, full paths, sorted.
    QStringList libraryPackages() const
    {
        QStringList files;
        for (int level1 = 0; level1 <= C_Level1Index_Other; ++level1)
            for (const QString& name : packagesIn(libraryDir(level1)))
                files << libraryDir(level1) + u'/' + name;
        files.sort();
        return files;
    }

    // The rows of every clip as the tool lists them, by file, without the
    // import time (a rescan records its own).
    QMap<QString, QJsonObject> rows(const QProcessEnvironment& env) const
    {
        const CliResult result = run({"list", "--all", "--json"}, env);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        QMap<QString, QJsonObject> byFile;
        for (const QJsonValue& value : QJsonDocument::fromJson(result.out.toUtf8()).array()) {
            QJsonObject row = value.toObject();
            row.remove(QStringLiteral("imported"));
            byFile.insert(row.value(QStringLiteral("file")).toString(), row);
        }
        return byFile;
    }

    // Index and packages agree: one row for each package in the library, no other.
    void expectIndexMatchesLibrary(const QProcessEnvironment& env) const
    {
        EXPECT_EQ(rows(env).keys().join(u'\n').toStdString(), libraryPackages().join(u'\n').toStdString());
    }

    static QByteArray contentHash(const QString& file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
    }

    QMap<QString, QByteArray> libraryContents() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString& file : libraryPackages())
            contents.insert(file, contentHash(file));
        return contents;
    }
};

QJsonObject infoOf(const CliResult& result)
{
    return QJsonDocument::fromJson(result.out.toUtf8()).object();
}
} // namespace

TEST_F(TeamMembers, WorkingAtOnceKeepsPackagesAndIndexInAgreement)
{
    for (int i = 0; i < 12; ++i) {
        makePackage(QStringLiteral("a/theme%1.pptx").arg(i), Theme, QString::fromUtf8("XJ-二级"), "red");
        makePackage(QStringLiteral("b/chart%1.pptx").arg(i), Charts);
    }
    for (int i = 0; i < 6; ++i)
        makePackage(QStringLiteral("same/both%1.pptx").arg(i), i % 2 ? Logic : QString());

    // Both import at once: different packages, and the same ones.
    QProcess first;
    QProcess second;
    start(first, {"import", tmp.file("in/a"), tmp.file("in/same")});
    start(second, {"import", tmp.file("in/b"), tmp.file("in/same")}, other());
    const CliResult imported[] = {finish(first), finish(second)};
    for (const CliResult& result : imported)
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // Each member's copy of a shared package is a clip of its own, under a free name.
    EXPECT_EQ(libraryPackages().size(), 12 + 12 + 2 * 6);
    expectIndexMatchesLibrary(other());

    // Both classify the same clip at once, a few times over: whoever writes
    // last wins the package, and the row says what the package says.
    const QString clip = libraryDir(0) + QStringLiteral("/theme0.pptx");
    for (int round = 0; round < 3; ++round) {
        start(first, {"classify", "--set-stars", "1", "--add-tag", QStringLiteral("first%1").arg(round), clip});
        start(second, {"classify", "--set-stars", "4", "--add-tag", QStringLiteral("second%1").arg(round), clip},
              other());
        const CliResult classified[] = {finish(first), finish(second)};
        for (const CliResult& result : classified)
            EXPECT_EQ(result.status, 0) << result.err.toStdString();
        const QJsonObject package = infoOf(run({"info", "--json", clip}));
        for (const QProcessEnvironment& env : {environment(), other()}) {
            const QJsonObject row = rows(env).value(clip);
            EXPECT_EQ(row.value("stars"), package.value("stars")) << "round " << round;
            EXPECT_EQ(row.value("tags"), package.value("tags")) << "round " << round;
        }
        EXPECT_TRUE(package.value("stars").toInt() == 1 || package.value("stars").toInt() == 4);
    }

    // One removes a category while the other keeps listing: every listing
    // works, and shows the clips before or after, never an error.
    start(first, {"remove", "--in", "2"});
    do {
        const CliResult listed = run({"list", "--all", "--paths"}, other());
        EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    } while (!first.waitForFinished(10));
    const CliResult removed = finish(first);
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_TRUE(packagesIn(libraryDir(2)).isEmpty());
    EXPECT_EQ(packagesIn(trashFiles()).size(), 12) << "the remover's own trash has them";
    expectIndexMatchesLibrary(other());

    // After all of it a rescan of the whole library changes nothing.
    const QMap<QString, QJsonObject> before = rows(environment());
    const QMap<QString, QByteArray> contents = libraryContents();
    const CliResult rescanned = run({"rescan", "all"}, other());
    EXPECT_EQ(rescanned.status, 0) << rescanned.err.toStdString();
    EXPECT_EQ(rows(environment()), before);
    EXPECT_EQ(libraryContents(), contents);
}

TEST_F(TeamMembers, AServerStoppedDuringAnImportIsReportedAndTheImportWorksOnceItIsBack)
{
    // A server of this test's own, since it is stopped half way.
    if (IsSkipped())
        return;
    const auto server = std::make_unique<FirebirdTestServer>();
    ASSERT_TRUE(UseServer(*server)) << server->Error().toStdString();
    ASSERT_EQ(run({"create-index"}).status, 0);
    constexpr int packages = 400;
    for (int i = 0; i < packages; ++i)
        makePackage(QStringLiteral("big/p%1.pptx").arg(i, 3, 10, QLatin1Char('0')), Theme);

    QProcess import;
    start(import, {"import", tmp.file("in/big")});
    // The copies are landing: the rows are not stored yet.
    for (int i = 0; i < 6000 && packagesIn(libraryDir(0)).size() < 3 && import.state() == QProcess::Running; ++i)
        import.waitForFinished(5);
    server->Kill();
    const CliResult failed = finish(import);
    EXPECT_EQ(failed.status, 1) << failed.out.toStdString();
    EXPECT_TRUE(failed.err.contains(QString::fromUtf8("导入素材出错"))) << failed.err.toStdString();
    EXPECT_FALSE(failed.out.contains(QString::fromUtf8("已经完成素材添加"))) << "never shown as done";
    // The copies whose rows the index did not take went back as a stop's do
    // (to the trash, the sources stay), each of them whole.
    EXPECT_TRUE(packagesIn(libraryDir(0)).isEmpty());
    EXPECT_EQ(packagesIn(tmp.file("in/big")).size(), packages);
    const QStringList takenBack = packagesIn(trashFiles());
    EXPECT_FALSE(takenBack.isEmpty());
    for (const QString& name : takenBack)
        ASSERT_EQ(contentHash(trashFiles() + u'/' + name), contentHash(tmp.file("in/big/") + name))
            << name.toStdString();

    // A later run completes: each package once, each with its row.
    ASSERT_TRUE(server->Restart()) << server->Error().toStdString();
    const CliResult again = run({"import", tmp.file("in/big")});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("共计 %1 个").arg(packages))) << again.out.toStdString();
    EXPECT_EQ(packagesIn(libraryDir(0)).size(), packages);
    expectIndexMatchesLibrary(environment());
}
