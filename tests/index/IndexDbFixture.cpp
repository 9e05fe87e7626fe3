// The per-test index database and package helpers.
#include "IndexDbFixture.h"

#include "common/NV_LibraryLayout.h"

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
} // namespace

void IndexDbTest::SetUp()
{
    Temp = std::make_unique<TempDir>();
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    const TNV_DB_ConnectParams params = TestParams(Temp->file(QStringLiteral("db/index.fdb")));
    const QString source = TemplateDatabase();
    ASSERT_FALSE(source.isEmpty());
    QDir().mkpath(Temp->file(QStringLiteral("db")));
    ASSERT_TRUE(QFile::copy(source, params.Database));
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
