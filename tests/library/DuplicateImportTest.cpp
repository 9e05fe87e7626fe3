// Content keys through the library: an import tells which packages the
// library holds already (under any name and classification, or earlier in the
// same import) and can leave them out untouched; a rescan fills the keys of
// rows that have none and checks nothing; classification writes and category
// moves keep the key.
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"
#include "support/ClassifiedPackage.h"

#include <QDir>
#include <QFileInfo>

namespace {

class DuplicateImport : public LibraryFixture
{
protected:
    // A package whose one slide says `slide`: equal slides, equal content.
    QString deck(const QString& relativePath, const QString& category, const QByteArray& slide,
                 const QString& keywords = {}) const
    {
        const QString file = QDir::isAbsolutePath(relativePath) ? relativePath : tmp.file(relativePath);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(ClassifiedPackage({QString(), keywords, category})
                        .AddThumbnail()
                        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), slide)
                        .Save(file));
        return file;
    }
    TNV_PPTFile_Mgr::ImportOutcome runImport(const QStringList& paths, bool skip)
    {
        mgr->Empty();
        mgr->SetSkipDuplicates(skip);
        for (const QString& path : paths)
            mgr->AddFileOrDir(path);
        const std::atomic<bool> stop{false};
        return mgr->RunImportPhases(stop);
    }
    // Base name -> the one it duplicates (base name), from the last import.
    QStringList duplicates() const
    {
        QStringList pairs;
        for (const auto& duplicate : mgr->ImportDuplicates())
            pairs << QFileInfo(duplicate.FileName).fileName() + u'>' + QFileInfo(duplicate.HeldBy).fileName();
        pairs.sort();
        return pairs;
    }
    QString keyOf(int level1Index, const QString& name)
    {
        listFolder(level1Index);
        const TNV_DB_FieldValue_Tag* row = rowOf(level1Dir(level1Index) + u'/' + name);
        return row ? row->ContentKey : QStringLiteral("<no row>");
    }
    void SetUp() override
    {
        LibraryFixture::SetUp();
        deck("first/a.pptx", Cat::Theme, "<slide>alpha</slide>");
        ASSERT_EQ(runImport({tmp.file("first")}, false), TNV_PPTFile_Mgr::ImportOutcome::Done);
        ASSERT_TRUE(mgr->ImportDuplicates().empty());
        // The next drop: a renamed copy of a.pptx classified otherwise, a new
        // deck, and a copy of the new deck in the same drop.
        deck("drop/renamed.pptx", Cat::Charts, "<slide>alpha</slide>", "XJ-三级");
        deck("drop/b.pptx", Cat::Logic, "<slide>beta</slide>");
        deck("drop/sub/b again.pptx", Cat::Logic, "<slide>beta</slide>");
        deck("drop/changed.pptx", Cat::Theme, "<slide>alphA</slide>");
    }
};

} // namespace

TEST_F(DuplicateImport, AnImportCountsWhatTheLibraryHoldsAlreadyAndTakesEverything)
{
    ASSERT_EQ(runImport({tmp.file("drop")}, false), TNV_PPTFile_Mgr::ImportOutcome::Done);
    EXPECT_EQ(duplicates(), (QStringList{"b again.pptx>b.pptx", "renamed.pptx>a.pptx"}));
    EXPECT_EQ(mgr->ImportRowCount(), 4);
    EXPECT_EQ(packagesIn(level1Dir(2)), QStringList{"renamed.pptx"});
    EXPECT_EQ(packagesIn(level1Dir(1)), (QStringList{"b again.pptx", "b.pptx"}));
    EXPECT_EQ(keyOf(2, "renamed.pptx"), keyOf(0, "a.pptx"));
    EXPECT_NE(keyOf(0, "changed.pptx"), keyOf(0, "a.pptx"));
    EXPECT_EQ(keyOf(0, "a.pptx").size(), 32);
}

TEST_F(DuplicateImport, SkippingLeavesThemOutUntouchedAndImportsTheRest)
{
    const QByteArray renamedBefore = ReadAll(tmp.file("drop/renamed.pptx"));
    ASSERT_EQ(runImport({tmp.file("drop")}, true), TNV_PPTFile_Mgr::ImportOutcome::Done);
    EXPECT_EQ(duplicates(), (QStringList{"b again.pptx>b.pptx", "renamed.pptx>a.pptx"}));
    EXPECT_EQ(mgr->ImportRowCount(), 2);
    EXPECT_TRUE(packagesIn(level1Dir(2)).isEmpty());
    EXPECT_EQ(packagesIn(level1Dir(1)), QStringList{"b.pptx"});
    EXPECT_EQ(packagesIn(level1Dir(0)), (QStringList{"a.pptx", "changed.pptx"}));
    EXPECT_EQ(ReadAll(tmp.file("drop/renamed.pptx")), renamedBefore) << "a source is never changed";
    EXPECT_TRUE(QFileInfo::exists(tmp.file("drop/sub/b again.pptx")));
    EXPECT_EQ(listFolder(1), 1);
    EXPECT_EQ(listFolder(2), 0);

    // The same drop again: everything is there now.
    ASSERT_EQ(runImport({tmp.file("drop")}, true), TNV_PPTFile_Mgr::ImportOutcome::Done);
    EXPECT_EQ(mgr->ImportDuplicates().size(), 4u);
    EXPECT_EQ(mgr->ImportRowCount(), 0);
}

TEST_F(DuplicateImport, ARescanFillsMissingKeysAndChecksNothing)
{
    ASSERT_EQ(runImport({tmp.file("drop")}, false), TNV_PPTFile_Mgr::ImportOutcome::Done);
    const QString key = keyOf(1, "b.pptx");
    // Rows as an index from before the key holds them.
    ASSERT_EQ(listFolder(1), 2);
    for (int i = 0; i < mgr->DBMgr()->Count(); ++i)
        mgr->DBMgr()->Items(i)->ContentKey.clear();
    ASSERT_TRUE(mgr->DBMgr()->AddDB_PPTInfo());
    ASSERT_EQ(keyOf(1, "b.pptx"), QString());

    ASSERT_TRUE(mgr->UpdateClipBinAndDB(1));
    EXPECT_TRUE(mgr->ImportDuplicates().empty()) << "a rescan reads what is in the library already";
    EXPECT_EQ(keyOf(1, "b.pptx"), key);
    EXPECT_EQ(keyOf(1, "b again.pptx"), key);
    EXPECT_EQ(packagesIn(level1Dir(1)), (QStringList{"b again.pptx", "b.pptx"}));
}

TEST_F(DuplicateImport, ClassificationWritesAndMovesKeepTheKey)
{
    const QString key = keyOf(0, "a.pptx");
    const QByteArray before = ReadAll(level1Dir(0) + "/a.pptx");
    ASSERT_EQ(listFolder(0), 1);
    TIntegerList selection;
    selection.Add(0);
    mgr->DBMgr()->Items(0)->SetXingLevel(4);
    // A row without its key (an older index) gains it from the write.
    mgr->DBMgr()->Items(0)->ContentKey.clear();
    int written = 0;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, false, written));
    ASSERT_EQ(written, 1);
    ASSERT_NE(ReadAll(level1Dir(0) + "/a.pptx"), before) << "the write changed the package";
    EXPECT_EQ(keyOf(0, "a.pptx"), key);

    ASSERT_EQ(listFolder(0), 1);
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&selection, 4, written));
    ASSERT_EQ(written, 1);
    EXPECT_EQ(keyOf(4, "a.pptx"), key);
}
