// A temporary library with the shipped category tree, a real embedded index
// and packages made in code; plus a progress observer that presses "stop"
// after a given number of packages, as the dialogs' stop button would.
#pragma once

#include "index/dbfrmDataModule.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/TempDir.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

// Classification texts as the shipped configuration spells them.
namespace Cat {
inline const QString Theme = QString::fromUtf8("ZTMB-主题模板");  // level-1 index 0
inline const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // 1
inline const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2
inline const QString Works = QString::fromUtf8("YSZP-演示作品");  // 4
} // namespace Cat

// Incompressible bytes, so that a package really takes that much room.
QByteArray randomBytes(int size);

class LibraryFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const;
    QString level1Dir(int index) const;
    // A package with these core-property texts (the creator is "tester"); a
    // relative path lies in the temporary folder.
    QString makePackage(const QString& relativePath, const QString& category, const QString& keywords = {},
                        const QString& subject = {}, const QString& tags = {}) const;
    // Runs a whole import of the given paths; false when a phase failed.
    bool import(const QStringList& paths);
    // Lists the rows of one level-1 folder into the index manager's current rows.
    int listFolder(int level1Index);
    // The current row of a file, or null.
    TNV_DB_FieldValue_Tag* rowOf(const QString& file) const;
    // Positions of all current rows.
    TIntegerList allRows() const;
    // The five texts of a package as read from it now.
    std::array<QString, 5> textsOf(const QString& file) const;
    QStringList packagesIn(const QString& folder) const;

    // Sets `flag` once the innermost progress reaches `packages` done.
    void stopAfter(std::atomic<bool>& flag, int packages);

    TempDir tmp;
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> progress;
    std::unique_ptr<TdbfrmDataModule> data;
    std::unique_ptr<TNV_PPTFile_Mgr> mgr;
};
