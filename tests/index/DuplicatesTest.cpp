// The content key in the index: stored with the row and kept by a caller that
// passes none, grouped into duplicates among the clips the listing would show,
// matched for an import, and added in place to an index made before it, also
// by several members opening it together.
#include "IndexDbFixture.h"

#include "common/NV_LibraryLayout.h"
#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/NV_DB_Schema.h"

#include <QFile>

#include <barrier>
#include <thread>
#include <tuple>
#include <vector>

namespace {
const QString KeyA = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString KeyB = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
const QString KeyC = QStringLiteral("cccccccccccccccccccccccccccccccc");

// Each group as base names, for comparing with what a test stored.
std::vector<QStringList> GroupNames(const std::vector<TNV_DB_DuplicateGroup>& Groups)
{
    std::vector<QStringList> names;
    for (const TNV_DB_DuplicateGroup& group : Groups) {
        QStringList files;
        for (const QString& file : group.FileNames)
            files << BaseName(file);
        names.push_back(files);
    }
    return names;
}

void Execute(TFbSession& Session, const QString& Sql)
{
    auto transaction = Session.Begin(TFbTransaction::fbtReadWrite);
    Session.ExecuteImmediate(*transaction, Sql);
    transaction->Commit();
}

qint64 CatalogueCount(TFbSession& Session, const QString& Sql)
{
    auto transaction = Session.Begin(TFbTransaction::fbtReadOnlySnapshot);
    auto statement = Session.Statement(*transaction, Sql);
    auto cursor = statement->Open(*transaction, {});
    const qint64 count = cursor->Next() ? cursor->Row().Integer(0) : -1;
    cursor->Close();
    transaction->Commit();
    return count;
}
} // namespace

class DuplicatesTest : public IndexDbBackendTest
{
protected:
    TNV_DB_FieldValue_Tag KeyedRow(int Level1Index, const QString& Name, const QString& Key)
    {
        TNV_DB_FieldValue_Tag row = MakeRow(Level1Index, Name);
        row.ContentKey = Key;
        return row;
    }
    QString StoredKey(const QString& Name)
    {
        for (int level1 : {0, 1, 5}) {
            ListNames(CategoryFilter(level1));
            for (int index = 0; index < Mgr->Count(); ++index)
                if (BaseName(Mgr->Items(index)->FileName) == Name)
                    return Mgr->Items(index)->ContentKey;
        }
        return QStringLiteral("<no row>");
    }
    // Closes the index and changes it as an older program would have left it.
    void CloseAndRun(const QStringList& Statements)
    {
        const TNV_DB_ConnectParams params = Module->ConnectParams();
        Mgr.reset();
        Module.reset();
        auto session = TFbSession::Attach(params);
        for (const QString& sql : Statements)
            Execute(*session, sql);
    }
    void Open(const TNV_DB_ConnectParams& Params)
    {
        Module = std::make_unique<TdbfrmDataModule>(Params);
        ASSERT_TRUE(Module->Connected()) << Module->LastError().toStdString();
        Mgr = std::make_unique<TNV_DB_Mgr>(Module.get());
    }
    // What an index of schema 2 had: no key column, no key index, no change
    // counter, and a
    // procedure without the key (its body does not matter to the upgrade,
    // only that it has no key parameter and so would be left alone if the
    // upgrade looked at the version alone).
    static QStringList AsSchemaTwo()
    {
        return {QStringLiteral("CREATE OR ALTER PROCEDURE ADDDATA_PPTINFO (SFILENAME VARCHAR(500)) AS BEGIN END"),
                QStringLiteral("DROP INDEX IX_PPTINFO_CONTENTKEY"),
                QStringLiteral("ALTER TABLE PPTINFO_TABLE DROP s_contentkey"),
                QStringLiteral("DROP SEQUENCE SLIDORA_CHANGES"),
                QStringLiteral("UPDATE SLIDORA_SCHEMA SET n_version = 2")};
    }
    void ExpectCurrentSchema()
    {
        auto session = TFbSession::Attach(Module->ConnectParams());
        EXPECT_EQ(CatalogueCount(*session, QStringLiteral("SELECT MIN(n_version) FROM SLIDORA_SCHEMA")),
                  TNV_DB_Schema::C_SchemaVersion);
        EXPECT_EQ(CatalogueCount(*session, QStringLiteral("SELECT COUNT(*) FROM SLIDORA_SCHEMA")), 1);
        EXPECT_EQ(CatalogueCount(*session, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                                          "RDB$INDEX_NAME = 'IX_PPTINFO_CONTENTKEY'")),
                  1);
        EXPECT_EQ(CatalogueCount(*session, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS WHERE "
                                                          "RDB$PROCEDURE_NAME = 'ADDDATA_PPTINFO' AND "
                                                          "RDB$PARAMETER_TYPE = 0")),
                  32);
        EXPECT_EQ(CatalogueCount(*session, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE "
                                                          "RDB$GENERATOR_NAME = 'SLIDORA_CHANGES'")),
                  1);
    }
};

TEST_P(DuplicatesTest, TheKeyIsStoredFollowsAMoveAndIsKeptByACallerWithoutIt)
{
    TNV_DB_FieldValue_Tag row = KeyedRow(0, QStringLiteral("a.pptx"), KeyA);
    ASSERT_TRUE(Store(row));
    EXPECT_EQ(StoredKey(QStringLiteral("a.pptx")), KeyA);

    // A move (new name, same row) carries the key given with it.
    row.NewFileName = MakePackage(1, QStringLiteral("moved.pptx"));
    ASSERT_TRUE(Store(row));
    EXPECT_EQ(StoredKey(QStringLiteral("moved.pptx")), KeyA);

    // A program from before the key calls the procedure with 31 values: the
    // key stays. An empty key from this program is stored as given.
    {
        auto session = TFbSession::Attach(Module->ConnectParams());
        auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
        auto statement =
            session->Statement(*transaction, QStringLiteral("EXECUTE PROCEDURE ADDDATA_PPTINFO(?, ?, ?, ?, ?, ?, ?, ?, "
                                                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                            "?, ?, ?, ?)"));
        TNV_DB_FieldValue_Tag older = row;
        older.FileName = row.NewFileName;
        older.NewFileName.clear();
        older.XingLevel = 3;
        QVariantList values;
        ASSERT_TRUE(older.CopyToDataSetParam(values));
        values.removeLast();
        statement->Execute(*transaction, values);
        transaction->Commit();
    }
    EXPECT_EQ(StoredKey(QStringLiteral("moved.pptx")), KeyA);
    TNV_DB_FieldValue_Tag cleared = KeyedRow(1, QStringLiteral("moved.pptx"), QString());
    ASSERT_TRUE(Store(cleared));
    EXPECT_EQ(StoredKey(QStringLiteral("moved.pptx")), QString());
}

TEST_P(DuplicatesTest, GroupsHoldTheListableClipsOfEqualKeys)
{
    for (const auto& [level1, name, key] : std::vector<std::tuple<int, QString, QString>>{
             {0, "b.pptx", KeyA},
             {1, "a.pptx", KeyA},
             {5, "c.pptx", KeyA},
             {0, "single.pptx", KeyB},
             {0, "nokey1.pptx", QString()},
             {1, "nokey2.pptx", QString()},
             {0, "marked.pptx", KeyC},
             {1, "kept.pptx", KeyC},
             {0, "gone.pptx", KeyC},
             {0, "disabled.pptx", KeyC},
         }) {
        TNV_DB_FieldValue_Tag row = KeyedRow(level1, name, key);
        row.IsEnabled = name != QStringLiteral("disabled.pptx");
        ASSERT_TRUE(Store(row));
    }
    // A removal's first phase marks the row; a file removed behind the
    // program's back still has its row.
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0) + "/marked.pptx"));
    ASSERT_TRUE(QFile::remove(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0) + "/gone.pptx"));

    const auto groups = Mgr->DuplicateGroups();
    ASSERT_TRUE(groups.has_value());
    // Paths in order: the folders of categories 0, 1 and the bin sort so.
    ASSERT_EQ(GroupNames(*groups), (std::vector<QStringList>{{"b.pptx", "a.pptx", "c.pptx"}}));
    EXPECT_EQ(groups->front().ContentKey, KeyA);
    EXPECT_TRUE(groups->front().FileNames.front().startsWith(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0)))
        << "paths, not names";

    // Marks taken back make the third content a group again.
    ASSERT_TRUE(Mgr->Delete_PPTInfo(1, QString()));
    EXPECT_EQ(GroupNames(*Mgr->DuplicateGroups()),
              (std::vector<QStringList>{{"b.pptx", "a.pptx", "c.pptx"}, {"marked.pptx", "kept.pptx"}}));
}

TEST_P(DuplicatesTest, HoldersAreOtherListableClipsOfTheSameKey)
{
    ASSERT_TRUE(Store(KeyedRow(0, QStringLiteral("held.pptx"), KeyA)));
    ASSERT_TRUE(Store(KeyedRow(0, QStringLiteral("gone.pptx"), KeyB)));
    ASSERT_TRUE(QFile::remove(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0) + "/gone.pptx"));
    const QString held = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0) + "/held.pptx";
    const auto holders =
        Mgr->ContentHolders({KeyA, KeyA, KeyB, KeyC, QString()}, {"/elsewhere/new.pptx", held, "/elsewhere/b.pptx",
                                                                  "/elsewhere/c.pptx", "/elsewhere/d.pptx"});
    ASSERT_TRUE(holders.has_value());
    EXPECT_EQ(*holders, (QStringList{held, QString(), QString(), QString(), QString()}));
}

TEST_P(DuplicatesTest, AnIndexWithoutTheKeyGainsItInPlaceWhenOpenedByMembersTogether)
{
    ASSERT_TRUE(Store(KeyedRow(0, QStringLiteral("a.pptx"), KeyA)));
    ASSERT_TRUE(Store(KeyedRow(1, QStringLiteral("b.pptx"), KeyA)));
    ASSERT_TRUE(Store(KeyedRow(5, QStringLiteral("c.pptx"), KeyB)));
    const TNV_DB_ConnectParams params = Module->ConnectParams();
    CloseAndRun(AsSchemaTwo());

    constexpr int Members = 4;
    std::barrier start(Members);
    std::vector<std::string> errors(Members);
    std::vector<std::thread> threads;
    for (int member = 0; member < Members; ++member)
        threads.emplace_back([&, member] {
            start.arrive_and_wait();
            TdbfrmDataModule module(params);
            if (!module.Connected())
                errors[static_cast<size_t>(member)] = module.LastErrorDetail().toStdString();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& error : errors)
        EXPECT_EQ(error, "");

    Open(params);
    ExpectCurrentSchema();
    // Every row is still there; none has a key until its package is read again.
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{"a.pptx"});
    EXPECT_EQ(ListNames(CategoryFilter(5)), QStringList{"c.pptx"});
    EXPECT_EQ(StoredKey(QStringLiteral("a.pptx")), QString());
    EXPECT_TRUE(Mgr->DuplicateGroups().value().empty());
    // Rows written again (as a rescan writes them) carry their keys.
    ASSERT_TRUE(Store(KeyedRow(0, QStringLiteral("a.pptx"), KeyA)));
    ASSERT_TRUE(Store(KeyedRow(1, QStringLiteral("b.pptx"), KeyA)));
    EXPECT_EQ(GroupNames(Mgr->DuplicateGroups().value()), (std::vector<QStringList>{{"a.pptx", "b.pptx"}}));
}

TEST_P(DuplicatesTest, AnUpgradeCutShortAfterTheColumnRunsAgainCleanly)
{
    ASSERT_TRUE(Store(KeyedRow(0, QStringLiteral("a.pptx"), KeyA)));
    const TNV_DB_ConnectParams params = Module->ConnectParams();
    CloseAndRun(AsSchemaTwo() + QStringList{QStringLiteral("ALTER TABLE PPTINFO_TABLE ADD s_contentkey VARCHAR(32) "
                                                           "CHARACTER SET ASCII DEFAULT '' NOT NULL")});
    Open(params);
    ExpectCurrentSchema();
    EXPECT_EQ(ListNames(CategoryFilter(0)), QStringList{"a.pptx"});
    ASSERT_TRUE(Store(KeyedRow(0, QStringLiteral("a.pptx"), KeyA)));
    EXPECT_EQ(StoredKey(QStringLiteral("a.pptx")), KeyA);
}

INSTANTIATE_TEST_SUITE_P(Engines, DuplicatesTest, ::testing::Values(IndexDbBackend::Embedded, IndexDbBackend::Server),
                         [](const auto& info) {
                             return std::string(info.param == IndexDbBackend::Server ? "Server" : "Embedded");
                         });
