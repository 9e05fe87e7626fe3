// The per-test index database and package helpers.
#include "IndexDbFixture.h"

#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_SchemaSetup.h"
#include "support/FirebirdTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
TNV_DB_ConnectParams TestParams(const QString& file)
{
    TNV_DB_ConnectParams params;
    params.Database = file;
    params.UserName = QString::fromLatin1(C_DB_UserName);
    params.Password = QString::fromLatin1(C_DB_Password);
    return params;
}

// Creating the schema commits one statement at a time to disk, which is slow;
// every test starts from a copy of one fresh database made for the program.
QString TemplateDatabase()
{
    static TempDir folder;
    static const QString file = [] {
        const QString path = folder.file(QStringLiteral("template.fdb"));
        TdbfrmDataModule module(TestParams(path));
        return module.Connected() ? path : QString();
    }();
    return file;
}
// The server's template is made through the server, as a team member's
// program makes a shared index, so that its objects belong to the server's user.
QString ServerTemplateDatabase(const FirebirdTestServer& server)
{
    static const QString file = [&server] {
        TNV_DB_ConnectParams params;
        params.Database = server.DatabaseString(QStringLiteral("template.fdb"));
        params.UserName = server.UserName();
        params.Password = server.Password();
        // Test data need not survive a power cut; the program's own default stays on.
        params.ForcedWrites = false;
        QString error;
        if (!TNV_DB_SchemaSetup::CreateDatabase(params, error)) {
            ADD_FAILURE() << error.toStdString();
            return QString();
        }
        return server.DataFolder() + QStringLiteral("/template.fdb");
    }();
    return file;
}
} // namespace

void IndexDbTest::SetUp()
{
    Temp = std::make_unique<TempDir>();
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    TNV_DB_ConnectParams params;
    if (Backend() == IndexDbBackend::Server) {
        const FirebirdTestServer& server = FirebirdTestServer::Shared();
        if (!server.Running()) {
            if (FirebirdTestServer::Required())
                FAIL() << server.Error().toStdString();
            GTEST_SKIP() << "no Firebird server for the shared-index cases: " << server.Error().toStdString();
        }
        // The server reads the file where the test put it; the client reaches it only through the server.
        const QString serverSource = ServerTemplateDatabase(server);
        ASSERT_FALSE(serverSource.isEmpty());
        const QString name = QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
        ServerFile = server.DataFolder() + u'/' + name;
        ASSERT_TRUE(QFile::copy(serverSource, ServerFile));
        params.Database = server.DatabaseString(name);
        params.UserName = server.UserName();
        params.Password = server.Password();
    } else {
        const QString source = TemplateDatabase();
        ASSERT_FALSE(source.isEmpty());
        params = TestParams(Temp->file(QStringLiteral("db/index.fdb")));
        QDir().mkpath(Temp->file(QStringLiteral("db")));
        ASSERT_TRUE(QFile::copy(source, params.Database));
    }
    Module = std::make_unique<TdbfrmDataModule>(params);
    ASSERT_TRUE(Module->Connected()) << Module->LastError().toStdString();
    Mgr = std::make_unique<TNV_DB_Mgr>(Module.get());
}

void IndexDbTest::TearDown()
{
    Mgr.reset();
    Module.reset();
    for (const QString& file : Made)
        QFile::remove(file);
    if (!ServerFile.isEmpty())
        QFile::remove(ServerFile);
    Temp.reset();
}

QString IndexDbTest::CategoryText(int Level1Index)
{
    return TNV_LibraryLayout::Level1DirName(Level1Index) + QStringLiteral("类");
}

QString IndexDbTest::MakePackage(int Level1Index, const QString& Name)
{
    const QString folder = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(Level1Index);
    QDir().mkpath(folder);
    // A per-test prefix keeps tests apart inside the shared library folders.
    const QString file = folder + u'/' + Name;
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write("PK");
    Made << file;
    return file;
}

TNV_DB_FieldValue_Tag IndexDbTest::MakeRow(int Level1Index, const QString& Name, int Xing, const QDateTime& Imported)
{
    TNV_DB_FieldValue_Tag row;
    row.FileName = MakePackage(Level1Index, Name);
    row.SetPathOfFileName();
    row.SetFileType();
    if (Level1Index >= 0 && Level1Index < C_Level1Index_Other)
        row.SetLevel1(CategoryCode(Level1Index), CategoryText(Level1Index), false, true);
    row.SetXingLevel(Xing);
    row.ImportDateTime = Imported;
    row.LastWriteTime = Imported;
    row.UpDate_DateTime_Tag = Imported;
    return row;
}

TNV_DB_FieldValue_Tag IndexDbTest::CategoryFilter(int Level1Index)
{
    TNV_DB_FieldValue_Tag filter;
    if (Level1Index >= 0 && Level1Index < C_Level1Index_Other)
        filter.SetLevel1(CategoryCode(Level1Index), CategoryText(Level1Index), false, true);
    else
        filter.SetLevel1(QString(), QString(), false, true);
    return filter;
}

QStringList IndexDbTest::ListNames(const TNV_DB_FieldValue_Tag& Filter)
{
    Mgr->ClearDBValue();
    bool isOver = false;
    EXPECT_TRUE(Mgr->QueryDB_PPTInfo_Level(&Filter, 0, 0, isOver));
    QStringList names;
    for (int index = 0; index < Mgr->Count(); ++index)
        names << BaseName(Mgr->Items(index)->FileName);
    return names;
}

QString BaseName(const QString& path)
{
    return QFileInfo(path).fileName();
}

INSTANTIATE_TEST_SUITE_P(Engines, IndexDbBackendTest,
                         ::testing::Values(IndexDbBackend::Embedded, IndexDbBackend::Server), [](const auto& info) {
                             return std::string(info.param == IndexDbBackend::Server ? "Server" : "Embedded");
                         });
