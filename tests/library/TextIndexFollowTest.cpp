// The text index of the slides follows the library: an import stores the
// words of each package, a classification write and a category move carry
// the clip's new values and name over, a removal and a rescan drop what left,
// a missing or damaged index is rebuilt from the packages, and another
// machine's text index of the same library takes in what this one changed.
#include "LibraryFixture.h"

#include "index/NV_DB_ChangeCounter.h"
#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/ClipTextWriter.h"
#include "support/ClassifiedPackage.h"
#include "support/SlideDeck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

class TextIndexFollow : public LibraryFixture
{
protected:
    // The path is taken relative to the temporary folder, and the parent folders are created
    // before the package is saved. Keywords and category go into the classification; the slides
    // come from the specs.
    QString makeDeck(const QString& relativePath, const QString& category, const std::vector<SlideSpec>& slides,
                     const QString& keywords = {})
    {
        const QString file = tmp.file(relativePath);
        QDir().mkpath(QFileInfo(file).absolutePath());
        PackageBuilder builder = ClassifiedPackage({{}, keywords, category, {}});
        AddSlides(builder, slides);
        EXPECT_TRUE(builder.AddThumbnail().Save(file));
        return file;
    }

    // The index is reached through the manager's follower on every call.
    const TClipTextIndex& index() { return mgr->ClipText()->Index(); }

    // Names (no folder) of the clips the index finds, in its order; filters as a view's.
    QStringList find(const QString& text, const std::vector<TNV_DB_FieldValue_Tag>& filters = {})
    {
        int total = 0;
        QString error;
        // Asks for up to 100 hits from offset 0. Any error fails the test, but the names found are
        // still returned.
        const auto hits = index().Search(text, filters, 0, 100, total, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QStringList names;
        for (const TClipTextHit& hit : hits)
            names << QFileInfo(hit.FileName).fileName();
        return names;
    }

    // Both the field values and the filters are cleared before the file-path filter is set, so the
    // filter matches only this level-1 folder.
    TNV_DB_FieldValue_Tag folderFilter(int level1)
    {
        TNV_DB_FieldValue_Tag filter;
        filter.Empty();
        filter.EmptyFilter();
        filter.FilterFilePath = level1Dir(level1);
        return filter;
    }

    // The position in the current rows of the clip of this name, as a selection.
    TIntegerList selected(const QString& name)
    {
        // Matches by file name alone, so a clip of the same name in any listed folder is selected
        // too.
        TIntegerList selection;
        for (int i = 0; i < mgr->DBMgr()->Count(); ++i)
            if (QFileInfo(mgr->DBMgr()->Items(i)->FileName).fileName() == name)
                selection.Add(i);
        return selection;
    }

    // english.pptx has accented text on slide 1, and "growth" plus notes on slide 2. chinese.pptx
    // has a run of Chinese text on slide 2 and Chinese notes. Both are Logic packages, so they
    // land in level-1 folder 1.
    void importTwo()
    {
        makeDeck("drop/english.pptx", Cat::Logic,
                 {{{"Quarterly results", "Café déjà vu"}, {}}, {{"Revenue growth"}, {"Mention the NEW customers"}}});
        makeDeck("drop/chinese.pptx", Cat::Logic, {{{"第一张"}, {}}, {{"第二张幻灯片讲市场营销"}, {"记得提到新客户"}}});
        ASSERT_TRUE(import({tmp.file("drop")}));
    }
};

} // namespace

TEST_F(TextIndexFollow, ImportStoresWordsChineseAndNotes)
{
    importTwo();
    EXPECT_EQ(find("quarterly"), QStringList{"english.pptx"});
    EXPECT_EQ(find("QUARTERLY Results"), QStringList{"english.pptx"});
    // Folding applies on both sides: "cafe deja" matches "Café déjà vu".
    EXPECT_EQ(find("cafe deja"), QStringList{"english.pptx"}) << "accents and case do not matter";
    EXPECT_EQ(find("\"quarterly results\""), QStringList{"english.pptx"});
    EXPECT_TRUE(find("\"results quarterly\"").isEmpty()) << "a phrase keeps its order";
    EXPECT_EQ(find("customers"), QStringList{"english.pptx"});
    // Any two or more characters of a run of Chinese text.
    for (const char* part : {"市场", "场营", "幻灯片讲", "新客户", "第二张幻灯片讲市场营销"})
        EXPECT_EQ(find(QString::fromUtf8(part)), QStringList{"chinese.pptx"}) << part;
    // The reversed pair does not occur in the run, so it finds nothing.
    EXPECT_TRUE(find("场市").isEmpty());

    int total = 0;
    QString error;
    // The phrase occurs only in the notes of slide 2, so the hit reports slide 2, InNotes, and the
    // whole notes text as the snippet.
    const auto notes = index().Search(QString::fromUtf8("新客户"), {}, 0, 10, total, error);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].SlideNumber, 2);
    EXPECT_TRUE(notes[0].InNotes);
    EXPECT_EQ(notes[0].Snippet, QString::fromUtf8("记得提到新客户"));
    const auto slide = index().Search("growth", {}, 0, 10, total, error);
    ASSERT_EQ(slide.size(), 1u);
    EXPECT_EQ(slide[0].SlideNumber, 2);
    EXPECT_FALSE(slide[0].InNotes);
    // A hit carries the clip's path in the library, not its path in drop.
    EXPECT_EQ(slide[0].FileName, level1Dir(1) + "/english.pptx");
}

TEST_F(TextIndexFollow, WriteCarriesTheNewClassificationIntoTheFilters)
{
    importTwo();
    ASSERT_EQ(listFolder(1), 2);
    TIntegerList english;
    for (int i = 0; i < mgr->DBMgr()->Count(); ++i)
        if (mgr->DBMgr()->Items(i)->FileName == level1Dir(1) + "/english.pptx")
            english.Add(i);
    // Exactly one row must be the English clip, or the write below would touch the wrong
    // selection.
    ASSERT_EQ(english.Count(), 1);
    TNV_DB_FieldValue_Tag threeStars = folderFilter(1);
    threeStars.IsFilterLevelXing = true;
    threeStars.FilterLevelXing = 3;
    // Before the write, the three-star filter finds nothing.
    EXPECT_TRUE(find("growth", {threeStars}).isEmpty());

    mgr->DBMgr()->Items(english[0])->SetXingLevel(3);
    int written = 0;
    // After the write, the filter finds the clip and its words are still indexed. A two-star
    // filter finds nothing again.
    ASSERT_TRUE(mgr->WritePPTAndDB(&english, false, written));
    ASSERT_EQ(written, 1);
    EXPECT_EQ(find("growth", {threeStars}), QStringList{"english.pptx"});
    EXPECT_EQ(find("quarterly"), QStringList{"english.pptx"}) << "the words stay";
    threeStars.FilterLevelXing = 2;
    EXPECT_TRUE(find("growth", {threeStars}).isEmpty());
}

TEST_F(TextIndexFollow, MoveOutOfTheBinFollowsTheFileAndRemovalDropsIt)
{
    // A package without a category lands in level-1 folder 5, where the folder filter finds it.
    makeDeck("drop/unfiled.pptx", QString(), {{{"orphan slide words"}, {}}});
    ASSERT_TRUE(import({tmp.file("drop")}));
    EXPECT_EQ(find("orphan", {folderFilter(5)}), QStringList{"unfiled.pptx"});

    ASSERT_EQ(listFolder(5), 1);
    TIntegerList one;
    one.Add(0);
    int written = 0;
    // Moves row 0 to level-1 index 2. The hit's path and folder filter follow the file into its
    // new folder.
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&one, 2, written));
    ASSERT_EQ(written, 1);
    EXPECT_TRUE(find("orphan", {folderFilter(5)}).isEmpty());
    EXPECT_EQ(find("orphan", {folderFilter(2)}), QStringList{"unfiled.pptx"});
    int total = 0;
    QString error;
    const auto hits = index().Search("orphan", {}, 0, 10, total, error);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].FileName, level1Dir(2) + "/unfiled.pptx");

    ASSERT_EQ(listFolder(2), 1);
    int deleted = 0;
    // `one` still selects row 0, which after listing folder 2 is the moved clip. Its removal takes
    // the clip's words out of the index.
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&one, deleted));
    ASSERT_EQ(deleted, 1);
    EXPECT_TRUE(find("orphan").isEmpty());
}

TEST_F(TextIndexFollow, RescanDropsPackagesThatLeftAndReadsNewOnes)
{
    importTwo();
    // The English file is deleted behind the library's back. added.pptx is built elsewhere and
    // copied in, so the rescan meets it as a new package.
    ASSERT_TRUE(QFile::remove(level1Dir(1) + "/english.pptx"));
    const QString added = makeDeck("elsewhere/added.pptx", Cat::Logic, {{{"freshly copied deck"}, {}}});
    ASSERT_TRUE(QFile::copy(added, level1Dir(1) + "/added.pptx"));
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(1));
    EXPECT_TRUE(find("quarterly").isEmpty());
    EXPECT_EQ(find("freshly"), QStringList{"added.pptx"});
    // chinese.pptx was untouched and can still be found.
    EXPECT_EQ(find("市场"), QStringList{"chinese.pptx"});
}

TEST_F(TextIndexFollow, MissingOrDamagedIndexIsRebuiltFromThePackages)
{
    importTwo();
    ClipTextFollower& follower = *mgr->ClipText();
    // A fresh index has never seen the whole library.
    EXPECT_FALSE(follower.IsComplete());
    std::atomic<bool> stop{false};
    // Rebuild reads every package and marks the index complete.
    ASSERT_TRUE(follower.Rebuild(stop));
    EXPECT_TRUE(follower.IsComplete());

    // Every file of the database overwritten with junk.
    QDirIterator files(index().Folder(), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(randomBytes(4096));
    }
    // The overwritten files make IsComplete false. The next Search rebuilds before answering and
    // reports that through rebuilt.
    EXPECT_FALSE(follower.IsComplete());
    int total = 0;
    QString error;
    bool rebuilt = false;
    const auto hits = follower.Search(QString::fromUtf8("营销"), {}, 0, 10, total, error, rebuilt, stop);
    EXPECT_TRUE(rebuilt);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(QFileInfo(hits[0].FileName).fileName(), "chinese.pptx");
    EXPECT_TRUE(follower.IsComplete());

    // Gone entirely: the same.
    ASSERT_TRUE(QDir(index().Folder()).removeRecursively());
    // With the folder removed, Search rebuilds again. at(0) throws if the rebuilt index has no
    // hit.
    EXPECT_EQ(QFileInfo(follower.Search("growth", {}, 0, 10, total, error, rebuilt, stop).at(0).FileName).fileName(),
              "english.pptx");
    EXPECT_TRUE(rebuilt);
}

TEST_F(TextIndexFollow, HostileAndEmptyPackagesImportWithoutText)
{
    // The empty deck and the deck whose slide uses a DOCTYPE with an entity both still import.
    // Neither adds words that a search can find.
    makeDeck("drop/empty.pptx", Cat::Logic, {});
    PackageBuilder hostile = ClassifiedPackage({{}, {}, Cat::Logic, {}});
    AddSlides(hostile, {{{"never seen"}, {}}});
    hostile.SetEntry("ppt/slides/slide1.xml", "<!DOCTYPE x [<!ENTITY a \"aaaaaaaa\">]><x>&a;&a;</x>");
    ASSERT_TRUE(hostile.AddThumbnail().Save(tmp.file("drop/hostile.pptx")));
    makeDeck("drop/plain.pptx", Cat::Logic, {{{"plain words"}, {}}});
    ASSERT_TRUE(import({tmp.file("drop")}));
    EXPECT_EQ(listFolder(1), 3);
    // ClipCount counts all three clips, including those without words.
    EXPECT_EQ(index().ClipCount(), 3);
    EXPECT_TRUE(find("never").isEmpty());
    EXPECT_TRUE(find("aaaaaaaa").isEmpty());
    EXPECT_EQ(find("plain"), QStringList{"plain.pptx"});
}

TEST_F(TextIndexFollow, AnotherMachinesTextIndexTakesInWhatThisOneChanged)
{
    // A member on another machine: the same index database and library, a text
    // index of its own that none of this process's operations writes.
    ClipTextFollower other(data.get(), tmp.file("other-machine/PPTFileInfo.search"));
    const auto otherFinds = [&](const QString& text, const std::vector<TNV_DB_FieldValue_Tag>& filters = {}) {
        std::atomic<bool> stop{false};
        int total = 0;
        QString error;
        bool rebuilt = false;
        QStringList names;
        for (const TClipTextHit& hit : other.Search(text, filters, 0, 100, total, error, rebuilt, stop))
            names << QFileInfo(hit.FileName).fileName();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return names;
    };
    // Before any import, the other index finds nothing.
    EXPECT_TRUE(otherFinds("quarterly").isEmpty());

    importTwo();
    // The other index finds the imported words, although no operation here writes to it.
    EXPECT_EQ(otherFinds("quarterly"), QStringList{"english.pptx"});
    EXPECT_EQ(otherFinds(QString::fromUtf8("营销")), QStringList{"chinese.pptx"});

    ASSERT_EQ(listFolder(1), 2);
    TIntegerList english = selected("english.pptx");
    ASSERT_EQ(english.Count(), 1);
    mgr->DBMgr()->Items(english[0])->SetXingLevel(3);
    int written = 0;
    ASSERT_TRUE(mgr->WritePPTAndDB(&english, false, written));
    ASSERT_EQ(written, 1);
    TNV_DB_FieldValue_Tag threeStars = folderFilter(1);
    threeStars.IsFilterLevelXing = true;
    threeStars.FilterLevelXing = 3;
    // The new star level reaches the other index, as its filter shows.
    EXPECT_EQ(otherFinds("growth", {threeStars}), QStringList{"english.pptx"}) << "the new stars came across";

    ASSERT_EQ(listFolder(1), 2);
    english = selected("english.pptx");
    int deleted = 0;
    // The selection is rebuilt after relisting, so it points at the English row.
    ASSERT_TRUE(mgr->DeletePPTToRecycleBin(&english, deleted));
    ASSERT_EQ(deleted, 1);
    EXPECT_TRUE(otherFinds("quarterly").isEmpty()) << "the removal came across";
    EXPECT_EQ(otherFinds(QString::fromUtf8("营销")), QStringList{"chinese.pptx"});
}

TEST_F(TextIndexFollow, OwnOperationsKeepTheIndexInStepUnlessSomeoneElseChangedTheLibrary)
{
    importTwo();
    ClipTextFollower& follower = *mgr->ClipText();
    std::atomic<bool> stop{false};
    ASSERT_TRUE(follower.Rebuild(stop));
    std::shared_ptr<ClipTextWriter> writer = ClipTextWriter::For(index().Folder());
    // The counter reads a value from the shared database. After a rebuild, the writer has seen
    // exactly that value.
    const TNV_DB_ChangeCounter counter(data.get());
    ASSERT_TRUE(counter.Current().has_value());
    EXPECT_EQ(writer->ChangesSeen(), counter.Current());

    // This machine's own write: the index followed it and still holds everything.
    ASSERT_EQ(listFolder(1), 2);
    TIntegerList chinese = selected("chinese.pptx");
    mgr->DBMgr()->Items(chinese[0])->SetXingLevel(5);
    int written = 0;
    ASSERT_TRUE(mgr->WritePPTAndDB(&chinese, false, written));
    // WaitWritten waits until the follower's write is done. After that, the writer's seen value
    // matches the counter again.
    ASSERT_TRUE(follower.WaitWritten());
    EXPECT_EQ(writer->ChangesSeen(), counter.Current());

    // Someone else's change in between: the next own operation cannot vouch for it.
    ASSERT_TRUE(counter.Raise().has_value());
    mgr->DBMgr()->Items(chinese[0])->SetXingLevel(4);
    ASSERT_TRUE(mgr->WritePPTAndDB(&chinese, false, written));
    ASSERT_TRUE(follower.WaitWritten());
    EXPECT_NE(writer->ChangesSeen(), counter.Current());
    EXPECT_EQ(find(QString::fromUtf8("营销")), QStringList{"chinese.pptx"});
}

TEST_F(TextIndexFollow, ARebuildTellsHowManyPackagesItHasRead)
{
    // Seven one-slide decks give the rebuild seven packages to read.
    for (int i = 0; i < 7; ++i)
        makeDeck(QString("drop/deck%1.pptx").arg(i), Cat::Logic, {{{QString("words %1").arg(i)}, {}}});
    ASSERT_TRUE(import({tmp.file("drop")}));
    ClipTextFollower& follower = *mgr->ClipText();
    std::vector<int> told;
    // The callback records each count of packages read. It is cleared after the rebuild, so the
    // follower no longer refers to told.
    follower.SetReadProgress([&](int read) { told.push_back(read); });
    std::atomic<bool> stop{false};
    ASSERT_TRUE(follower.Rebuild(stop));
    follower.SetReadProgress({});
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // The counts never go down, and the last one equals the number of imported packages.
    EXPECT_EQ(told.back(), 7) << "the last word counts every package";
}
