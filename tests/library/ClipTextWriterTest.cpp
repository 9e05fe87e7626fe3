// The text index's writer thread: an operation hands its changes over and
// goes on, a search waits for what was handed over, a package that a later
// change moved or removed before the thread read it ends up where the later
// change put it, the incomplete marker stays on disk until the last change is
// written, and a writer that goes away writes its queue first.
#include "library/ClipTextWriter.h"
#include "library/ClipTextFollower.h"

#include "support/SlideDeck.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A blank row that names only the file. The words the index holds come from the package on disk,
// not from the row.
TNV_DB_FieldValue_Tag Row(const QString& file)
{
    TNV_DB_FieldValue_Tag row;
    row.Empty();
    row.FileName = file;
    return row;
}

// Saves a one-slide package whose slide says `words`, creating parent folders first. EXPECT_TRUE
// records a failed save without ending the test.
QString Deck(const TempDir& dir, const QString& relative, const QString& words)
{
    const QString file = dir.file(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    PackageBuilder builder;
    AddSlides(builder, {{{words}, {}}});
    EXPECT_TRUE(builder.Save(file));
    return file;
}

// Base names of up to 10 hits, starting at offset 0. A non-empty error string fails the test.
QStringList Find(const TClipTextIndex& index, const QString& words)
{
    int total = 0;
    QString error;
    QStringList names;
    for (const TClipTextHit& hit : index.Search(words, {}, 0, 10, total, error))
        names << QFileInfo(hit.FileName).fileName();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return names;
}

// An index that holds the whole (empty) library, so that a search does not rebuild it.
void StartComplete(ClipTextWriter& writer)
{
    ASSERT_TRUE(writer.BeginOperation());
    writer.WithIndex([](TClipTextIndex& index) {
        // MarkComplete runs inside WithIndex as part of an operation, and WaitIdle then waits
        // until that change is written.
        index.MarkComplete();
        return true;
    });
    writer.EndOperation();
    ASSERT_TRUE(writer.WaitIdle());
}

// Keeps the writer's thread from writing until released.
class HeldWriter
{
public:
    // The constructor calls WithIndex from its own thread and waits until the callback is entered.
    // When it returns, the index is held, and the callback blocks until Release.
    explicit HeldWriter(ClipTextWriter& writer)
        : FThread([this, &writer] {
              writer.WithIndex([this](TClipTextIndex&) {
                  FHeld.set_value();
                  FRelease.get_future().wait();
                  return true;
              });
          })
    {
        FHeld.get_future().wait();
    }
    // Releasing on destruction keeps the thread from outliving the writer it holds.
    ~HeldWriter() { Release(); }
    void Release()
    {
        // Checking joinable makes a second Release do nothing. Calling set_value twice on the same
        // promise would throw std::future_error.
        if (FThread.joinable()) {
            FRelease.set_value();
            FThread.join();
        }
    }

private:
    std::promise<void> FHeld;
    std::promise<void> FRelease;
    std::thread FThread;
};

} // namespace

TEST(ClipTextWriterTest, AnOperationGoesOnWhileASearchWaitsForItsText)
{
    TempDir dir;
    const QString deck = Deck(dir, "lib/a.pptx", "harbour lighthouse");
    ClipTextFollower follower(nullptr, dir.file("t.search"));
    std::shared_ptr<ClipTextWriter> writer = ClipTextWriter::For(dir.file("t.search"));
    StartComplete(*writer);
    std::unique_ptr<HeldWriter> held;
    {
        // The operation hands the clip over and ends while nothing can be written.
        ClipTextFollower::Scope scope(follower);
        // The hold starts before Stored, so the clip is still queued when the scope ends.
        held = std::make_unique<HeldWriter>(*writer);
        follower.Stored(Row(deck));
    }
    // Ending the operation does not wait for the write: the clip is still queued.
    EXPECT_GE(writer->Pending(), 1);

    std::atomic<bool> stop{false};
    auto search = std::async(std::launch::async, [&] {
        int total = 0;
        QString error;
        bool rebuilt = false;
        return follower.Search("lighthouse", {}, 0, 10, total, error, rebuilt, stop);
    });
    // Still running after 100 ms counts as waiting. A search that had already finished would not
    // have waited for the queued clip.
    EXPECT_EQ(search.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the search must wait for the text handed over";
    // Releasing the hold lets the thread write the clip, after which the waiting search finds it.
    held.reset();
    const std::vector<TClipTextHit> hits = search.get();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].FileName, deck);
}

TEST(ClipTextWriterTest, APackageMovedOrRemovedBeforeItWasReadEndsWhereTheLaterChangePutIt)
{
    TempDir dir;
    const QString moved = Deck(dir, "lib/bin/moved.pptx", "quarterly figures");
    const QString removed = Deck(dir, "lib/bin/removed.pptx", "obsolete plan");
    const QString movedTo = dir.file("lib/logic/moved.pptx");
    QDir().mkpath(QFileInfo(movedTo).absolutePath());
    std::shared_ptr<ClipTextWriter> writer = ClipTextWriter::For(dir.file("t.search"));

    ASSERT_TRUE(writer->BeginOperation());
    // Held before both Stores, so the thread reads neither package until the rename and the
    // removal below have happened on disk.
    auto held = std::make_unique<HeldWriter>(*writer);
    writer->Store(Row(moved));
    writer->Store(Row(removed));
    // Both happen on disk before the thread gets to read either package.
    ASSERT_TRUE(QFile::rename(moved, movedTo));
    ASSERT_TRUE(QFile::remove(removed));
    TNV_DB_FieldValue_Tag after = Row(moved);
    after.NewFileName = movedTo;
    // Change passes the old name, with the new one in NewFileName. The still-queued store of
    // `moved` must end up under movedTo.
    writer->Change(after, moved);
    writer->Remove(removed);
    held.reset();
    // The operation ends after the release, and WaitIdle waits until all four queued changes are
    // written.
    writer->EndOperation();
    ASSERT_TRUE(writer->WaitIdle());

    const TClipTextIndex& index = writer->Index();
    // Only the moved package remains; the removed one is absent even though its store was queued
    // before its removal.
    EXPECT_EQ(index.ClipCount(), 1);
    int total = 0;
    QString error;
    const std::vector<TClipTextHit> hits = index.Search("quarterly", {}, 0, 10, total, error);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].FileName, movedTo) << "stored under its new name, with its words";
    EXPECT_TRUE(Find(index, "obsolete").isEmpty());
}

TEST(ClipTextWriterTest, TheIndexPassesForIncompleteUntilTheLastChangeIsWritten)
{
    TempDir dir;
    const QString folder = dir.file("t.search");
    // The incomplete marker is a file beside the index folder, named after the folder with
    // ".incomplete" added.
    const QString marker = folder + ".incomplete";
    const QString deck = Deck(dir, "lib/a.pptx", "first words");
    std::shared_ptr<ClipTextWriter> writer = ClipTextWriter::For(folder);
    StartComplete(*writer);
    ASSERT_TRUE(writer->Index().IsComplete());
    ASSERT_FALSE(QFileInfo::exists(marker));

    ASSERT_TRUE(writer->BeginOperation());
    EXPECT_TRUE(QFileInfo::exists(marker)) << "on disk before the operation changes anything";
    // The hold keeps the Store queued past EndOperation, so the marker can be checked while a
    // change is unwritten.
    auto held = std::make_unique<HeldWriter>(*writer);
    writer->Store(Row(deck));
    writer->EndOperation();
    // A crash now would lose the change: the marker must still say so.
    EXPECT_TRUE(QFileInfo::exists(marker));
    // The index itself also reports incomplete while a change is queued.
    EXPECT_FALSE(writer->Index().IsComplete());
    held.reset();
    ASSERT_TRUE(writer->WaitIdle());
    // Once the last change is written, the marker is gone and the index is complete again.
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(writer->Index().IsComplete());
    EXPECT_EQ(Find(writer->Index(), "first"), QStringList{"a.pptx"});
}

TEST(ClipTextWriterTest, AWriterThatGoesAwayWritesItsQueueFirst)
{
    TempDir dir;
    const QString folder = dir.file("t.search");
    QStringList decks;
    // Each package has its own word, so finding word29 shows that the whole queue was written, not
    // just its front.
    for (int i = 0; i < 30; ++i)
        decks << Deck(dir, QString("lib/d%1.pptx").arg(i), QString("common word%1").arg(i));
    {
        std::shared_ptr<ClipTextWriter> writer = ClipTextWriter::For(folder);
        ASSERT_TRUE(writer->BeginOperation());
        for (const QString& deck : decks)
            writer->Store(Row(deck));
        writer->EndOperation();
    }
    // The first writer's pointer went out of scope without a WaitIdle. A new writer on the same
    // folder sees only what reached disk.
    std::shared_ptr<ClipTextWriter> again = ClipTextWriter::For(folder);
    EXPECT_EQ(again->Index().ClipCount(), 30);
    EXPECT_EQ(Find(again->Index(), "word29"), QStringList{"d29.pptx"});
}

TEST(ClipTextWriterTest, AStopEndsASearchThatWaitsForAnOpenOperation)
{
    TempDir dir;
    ClipTextFollower follower(nullptr, dir.file("t.search"));
    // The scope stays open for the whole test, so the search waits for an operation that never
    // ends, and only the stop flag can end it.
    ClipTextFollower::Scope scope(follower);
    std::atomic<bool> stop{false};
    auto search = std::async(std::launch::async, [&] {
        int total = 0;
        QString error;
        bool rebuilt = false;
        follower.Search("anything", {}, 0, 10, total, error, rebuilt, stop);
        return error;
    });
    EXPECT_EQ(search.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    stop = true;
    // A stopped search ends with the error text "stopped".
    EXPECT_EQ(search.get(), "stopped");
}
