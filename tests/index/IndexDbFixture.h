// A fresh index database for each test, and packages made inside the
// library's level-1 folders for the rows to point at. The database is a file
// in a temporary folder opened by the embedded engine, or, for the cases that
// run both ways, a file of the tests' own Firebird server reached over loopback
// as a team member's program reaches a shared index.
#pragma once

#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

enum class IndexDbBackend { Embedded, Server };

class IndexDbTest : public ::testing::Test
{
public:
    // A filter for one category: code and text must match exactly.
    static TNV_DB_FieldValue_Tag CategoryFilter(int Level1Index);
    static QString CategoryCode(int Level1Index) { return QStringLiteral("L%1").arg(Level1Index); }
    static QString CategoryText(int Level1Index);

protected:
    virtual IndexDbBackend Backend() const { return IndexDbBackend::Embedded; }
    void SetUp() override;
    void TearDown() override;

    // Creates a small file in the level-1 folder and returns its path.
    QString MakePackage(int Level1Index, const QString& Name);
    // A row for a new package in a level-1 folder with the category's code and text.
    TNV_DB_FieldValue_Tag MakeRow(int Level1Index, const QString& Name, int Xing = 0,
                                  const QDateTime& Imported = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    bool Store(const TNV_DB_FieldValue_Tag& Row) { return Mgr->AddDB_PPTInfo(&Row); }
    // The whole listing for a filter, as file names without folders, in order.
    QStringList ListNames(const TNV_DB_FieldValue_Tag& Filter);
    std::unique_ptr<TempDir> Temp;
    std::unique_ptr<TdbfrmDataModule> Module;
    std::unique_ptr<TNV_DB_Mgr> Mgr;
    QStringList Made;   // files to remove after the test
    QString ServerFile; // the server's database file of this test
};

// The cases that hold for a shared index as much as for the local file.
class IndexDbBackendTest : public IndexDbTest, public ::testing::WithParamInterface<IndexDbBackend>
{
protected:
    IndexDbBackend Backend() const override { return GetParam(); }
};

QString BaseName(const QString& path);
