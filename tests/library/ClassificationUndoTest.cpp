// Taking back a tag or star write: packages come back byte for byte and rows
// as they were; packages the write skipped, or that changed since, are left.
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"
#include "library/NV_ClassificationUndo.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

class ClassificationUndoTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            makePackage(QString("drop/u%1.pptx").arg(i), Cat::Logic, "BL02-4:3标准", {}, "old tag");
        ASSERT_TRUE(import({tmp.file("drop")}));
        ASSERT_EQ(listFolder(1), 4);
        for (int i = 0; i < 4; ++i)
            files << mgr->DBMgr()->Items(i)->FileName;
        selection = allRows();
        for (const QString& file : files)
            before << ReadAll(file);
    }
    TNV_ClassificationUndo& undo() { return *mgr->ClassificationUndo(); }
    // Edit callback for Write that returns false when the row already holds `level`, so Write
    // counts the row as unchanged and leaves it alone. For example, a row at 3 asked for 3 returns
    // false.
    static bool starsTo(TNV_DB_FieldValue_Tag& row, int level)
    {
        if (row.XingLevel == level)
            return false;
        row.SetXingLevel(level);
        return true;
    }
    int storedStars(const QString& file)
    {
        // Relists folder 1 so the level is read back from the index rather than taken from a row
        // held in memory. Returns -1 when no listed row has this file.
        listFolder(1);
        const TNV_DB_FieldValue_Tag* row = rowOf(file);
        return row ? row->XingLevel : -1;
    }
    QStringList hiddenUndoFolders() const
    {
        // Kept copies for an undo lie in hidden folders at the library root that match this
        // pattern. Counting them shows whether a write made copies and whether an undo cleared
        // them.
        return QDir(root()).entryList({".slidora-undo-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QStringList files;
    QList<QByteArray> before;
    TIntegerList selection;
};

} // namespace

TEST_F(ClassificationUndoTest, UndoPutsBackEveryWrittenPackageByteForByteAndItsRow)
{
    int changed = -1;
    int written = -1;
    // All four packages start at level 0, so the callback returns true for each one, and all four
    // are both changed and written.
    ASSERT_TRUE(undo().Write(
        selection, [](TNV_DB_FieldValue_Tag& row) { return starsTo(row, 4); }, changed, written));
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(written, 4);
    EXPECT_EQ(undo().UndoCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(ReadAll(files[i]), before[i]) << i;
        // The write must reach the package's own text, not only its row.
        EXPECT_TRUE(textsOf(files[i])[1].contains(QString::fromUtf8("XJ-四级"))) << i;
        EXPECT_EQ(storedStars(files[i]), 4) << i;
    }
    EXPECT_EQ(hiddenUndoFolders().size(), 1) << "the kept packages lie in one hidden folder";

    std::atomic<bool> stop{false};
    int restored = -1;
    // The stop flag stays false, so Undo runs to the end over every kept package.
    ASSERT_TRUE(undo().Undo(stop, restored));
    EXPECT_EQ(restored, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ReadAll(files[i]), before[i]) << i;
        // The rows come back too: the imported packages held level 0.
        EXPECT_EQ(storedStars(files[i]), 0) << i;
    }
    // A write can be taken back only once, and the hidden folder goes with it.
    EXPECT_FALSE(undo().CanUndo()) << "once";
    EXPECT_TRUE(hiddenUndoFolders().isEmpty());
}

TEST_F(ClassificationUndoTest, RowsTheWriteSkippedGoBackInMemoryAndAreNotUndone)
{
    ::chmod(QFile::encodeName(files[1]).constData(), 0444);
    int changed = -1;
    int written = -1;
    ASSERT_TRUE(undo().Write(
        selection,
        [](TNV_DB_FieldValue_Tag& row) {
            row.COMMENT << QString::fromUtf8("新 \"标签\" 🎉");
            return true;
        },
        changed, written));
    // `changed` counts the rows the callback altered (4), while `written` counts the packages that
    // reached disk (3). Written() lists only the written row indices, so row 1 is absent.
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(written, 3);
    EXPECT_EQ(undo().Written().Count(), 3);
    EXPECT_EQ(undo().Written().IndexOf(1), -1);
    // Memory shows what the read-only package holds, not what was asked.
    EXPECT_EQ(mgr->DBMgr()->Items(1)->COMMENT, QStringList{"old tag"});
    EXPECT_EQ(mgr->DBMgr()->Items(0)->COMMENT, (QStringList{"old tag", QString::fromUtf8("新 \"标签\" 🎉")}));
    // Comments are joined by ';' in the package text. The quotes and the emoji must come through
    // unchanged.
    EXPECT_EQ(textsOf(files[0])[3], QString::fromUtf8("old tag;新 \"标签\" 🎉"));
    // UndoCount follows the written packages, not the changed rows, so the read-only package has
    // nothing kept.
    EXPECT_EQ(undo().UndoCount(), 3);
    std::atomic<bool> stop{false};
    int restored = -1;
    ASSERT_TRUE(undo().Undo(stop, restored));
    EXPECT_EQ(restored, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ReadAll(files[i]), before[i]) << i;
    ::chmod(QFile::encodeName(files[1]).constData(), 0644);
}

TEST_F(ClassificationUndoTest, APackageChangedSinceTheWriteKeepsTheNewerChangeAndItsRow)
{
    int changed = -1;
    int written = -1;
    ASSERT_TRUE(undo().Write(
        selection, [](TNV_DB_FieldValue_Tag& row) { return starsTo(row, 2); }, changed, written));
    // Another program saves package 2 after the write.
    const QByteArray theirs = ReadAll(files[2]) + QByteArray(16, '\0');
    {
        QFile file(files[2]);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Appending 16 zero bytes leaves content that differs from what the write produced. Undo
        // treats this as a later change and leaves the package as it is.
        file.write(theirs);
    }
    std::atomic<bool> stop{false};
    int restored = -1;
    ASSERT_TRUE(undo().Undo(stop, restored));
    // Only three of the four are restored; package 2 keeps the other program's bytes.
    EXPECT_EQ(restored, 3);
    EXPECT_EQ(ReadAll(files[2]), theirs);
    EXPECT_EQ(storedStars(files[2]), 2) << "its row stays with the package";
    EXPECT_EQ(ReadAll(files[0]), before[0]);
    EXPECT_EQ(storedStars(files[0]), 0);
}

TEST_F(ClassificationUndoTest, UnchangedRowsAreNotWrittenAndANewWriteReplacesTheOldUndo)
{
    int changed = -1;
    int written = -1;
    // The first write covers only rows 0 and 1.
    TIntegerList first{0, 1};
    ASSERT_TRUE(undo().Write(
        first, [](TNV_DB_FieldValue_Tag& row) { return starsTo(row, 3); }, changed, written));
    const QByteArray afterFirst = ReadAll(files[0]);
    // Rows 0 and 1 hold 3 already: only 2 and 3 change.
    ASSERT_TRUE(undo().Write(
        selection, [](TNV_DB_FieldValue_Tag& row) { return starsTo(row, 3); }, changed, written));
    // Rows 0 and 1 already hold 3, so the callback returns false for them. Only rows 2 and 3 count
    // as changed and written.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(ReadAll(files[0]), afterFirst);
    std::atomic<bool> stop{false};
    int restored = -1;
    ASSERT_TRUE(undo().Undo(stop, restored));
    EXPECT_EQ(restored, 2);
    // The second write's undo replaced the first one's, so package 0 keeps the level set by the
    // first write.
    EXPECT_EQ(ReadAll(files[0]), afterFirst) << "only the last write comes back";
    EXPECT_EQ(ReadAll(files[3]), before[3]);
    // No hidden folder remains: neither the replaced undo's nor the one just used.
    EXPECT_EQ(hiddenUndoFolders().size(), 0);
}
