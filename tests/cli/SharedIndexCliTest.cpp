// The first team member creates the shared index on the server with the
// tool; every member's tool then works on it. The password setting never
// appears in what the tool prints.
#include "CliFixture.h"

#include "support/FirebirdTestServer.h"

#include <QSettings>
#include <QUuid>

namespace {
// Each case gets a new database, named by a fresh UUID on the shared test server, so cases never
// meet each other's data. The settings are written into the config file under the temporary
// folder.
class SharedIndexCli : public CliFixture
{
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        const FirebirdTestServer& server = FirebirdTestServer::Shared();
        if (!server.Running()) {
            // Without a server, the case fails if a server is required and is skipped otherwise.
            if (FirebirdTestServer::Required())
                FAIL() << server.Error().toStdString();
            GTEST_SKIP() << "no Firebird server for the shared-index cases: " << server.Error().toStdString();
        }
        Password = server.Password();
        // Id128 gives a UUID without braces or hyphens, usable as a file name.
        Database = server.DatabaseString(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
        Set(Database, server.UserName(), Password);
    }

    void Set(const QString& database, const QString& user, const QString& password) const
    {
        QSettings settings(tmp.file("config/Norvel/Slidora.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Database/Database"), database);
        settings.setValue(QStringLiteral("Database/UserName"), user);
        settings.setValue(QStringLiteral("Database/Password"), password);
        settings.setValue(QStringLiteral("Database/ForcedWrites"), false);
    }

    // Both output streams are searched for the literal password text, whatever it currently is.
    void ExpectNoPassword(const CliResult& result) const
    {
        EXPECT_FALSE(result.out.contains(Password)) << result.out.toStdString();
        EXPECT_FALSE(result.err.contains(Password)) << result.err.toStdString();
    }

    QString Password;
    QString Database;
};
} // namespace

TEST_F(SharedIndexCli, CreateIndexMakesTheDatabaseEveryCommandThenUses)
{
    const CliResult before = run({QStringLiteral("count")});
    // Before create-index, even a count fails with status 1.
    EXPECT_EQ(before.status, 1); // no database there yet
    ExpectNoPassword(before);

    const CliResult created = run({QStringLiteral("create-index")});
    EXPECT_EQ(created.status, 0) << created.err.toStdString();
    // The tool echoes the database string it created, but never the password.
    EXPECT_TRUE(created.out.contains(Database));
    ExpectNoPassword(created);

    const CliResult counted = run({QStringLiteral("count"), QStringLiteral("--json")});
    EXPECT_EQ(counted.status, 0) << counted.err.toStdString();
    EXPECT_TRUE(counted.out.contains(QStringLiteral("\"total\": 0"))) << counted.out.toStdString();

    // Creating an index that already exists fails with status 1 and a message.
    const CliResult again = run({QStringLiteral("create-index")});
    EXPECT_EQ(again.status, 1);
    EXPECT_FALSE(again.err.isEmpty());
    ExpectNoPassword(again);
}

TEST_F(SharedIndexCli, AWrongPasswordIsReportedWithoutEchoingIt)
{
    ASSERT_EQ(run({QStringLiteral("create-index")}).status, 0);
    // The member is changed too, so ExpectNoPassword checks for the wrong password that was sent.
    Password = QStringLiteral("Wrong-Team-Password-42");
    Set(Database, FirebirdTestServer::Shared().UserName(), Password);
    const CliResult result = run({QStringLiteral("count")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("password"))) << result.err.toStdString();
    ExpectNoPassword(result);
}

TEST_F(SharedIndexCli, ALocalIndexIsNotCreatedThisWay)
{
    // A plain local file path is refused, and the message names the host:/path form that is
    // expected.
    Set(tmp.file("index.fdb"), QStringLiteral("NVDB"), Password);
    const CliResult result = run({QStringLiteral("create-index")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("host:/path"))) << result.err.toStdString();
}
