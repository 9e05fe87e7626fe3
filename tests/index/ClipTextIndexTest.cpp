// The text index on its own: ties in relevance come in the grid's order
// (more stars first), rows without times are stored, the view filters narrow
// the hits, and whatever lies at the index's place when it cannot be opened
// is replaced by a new, incomplete index; a process that dies in the middle
// of an operation leaves the index marked incomplete; phrases hold in Latin
// text and Chinese runs are found as substrings, quoted or not.
#include "index/ClipTextIndex.h"
#include "index/NV_DB_FieldValue_Tag.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TNV_DB_FieldValue_Tag Row(const QString& file, int stars, const QStringList& tags = {})
{
    TNV_DB_FieldValue_Tag row;
    row.Empty();
    row.FileName = file;
    row.SetXingLevel(stars);
    row.COMMENT = tags;
    return row;
}

QStringList Names(const std::vector<TClipTextHit>& hits)
{
    QStringList names;
    for (const TClipTextHit& hit : hits)
        names << QFileInfo(hit.FileName).fileName();
    return names;
}

} // namespace

TEST(ClipTextIndexTest, EqualRelevanceInGridOrderAndFiltersNarrow)
{
    TempDir dir;
    TClipTextIndex index(dir.file("t.search"));
    ASSERT_TRUE(index.BeginWrite());
    // Rows straight from code carry no times at all.
    for (const auto& [name, stars] : {std::pair{"one.pptx", 1}, {"five.pptx", 5}, {"three.pptx", 3}})
        ASSERT_TRUE(index.Put(Row(dir.file(QString("a/") + name), stars, {"Blue"}), {{1, "same words", {}}}));
    ASSERT_TRUE(index.Put(Row(dir.file("b/other.pptx"), 2), {{1, "same words", {}}}));
    ASSERT_TRUE(index.EndWrite());

    int total = 0;
    QString error;
    EXPECT_EQ(Names(index.Search("same", {}, 0, 10, total, error)),
              (QStringList{"five.pptx", "three.pptx", "other.pptx", "one.pptx"}));
    EXPECT_EQ(total, 4);
    EXPECT_EQ(Names(index.Search("same", {}, 1, 2, total, error)), (QStringList{"three.pptx", "other.pptx"}));

    TNV_DB_FieldValue_Tag folder;
    folder.Empty();
    folder.EmptyFilter();
    folder.FilterFilePath = dir.file("a");
    TNV_DB_FieldValue_Tag tagged = folder;
    tagged.IsFilterComment = true;
    tagged.FilterComment = QStringList{"blue"};
    TNV_DB_FieldValue_Tag threeStars = folder;
    threeStars.IsFilterLevelXing = true;
    threeStars.FilterLevelXing = 3;
    EXPECT_EQ(Names(index.Search("same", {folder}, 0, 10, total, error)).size(), 3);
    EXPECT_EQ(Names(index.Search("same", {tagged}, 0, 10, total, error)).size(), 3) << "tags without letter case";
    EXPECT_EQ(Names(index.Search("same", {threeStars}, 0, 10, total, error)), QStringList{"three.pptx"});
    tagged.FilterComment = QStringList{"red"};
    EXPECT_TRUE(index.Search("same", {tagged}, 0, 10, total, error).empty());
    EXPECT_TRUE(error.isEmpty());
}

TEST(ClipTextIndexTest, WhateverBlocksItsPlaceIsReplaced)
{
    TempDir dir;
    const QString place = dir.write("t.search", "not a database");
    TClipTextIndex index(place);
    EXPECT_FALSE(index.IsComplete());
    ASSERT_TRUE(index.BeginWrite());
    ASSERT_TRUE(index.Put(Row(dir.file("x.pptx"), 0), {{1, "hello", {}}}));
    index.MarkComplete();
    ASSERT_TRUE(index.EndWrite());
    EXPECT_TRUE(index.IsComplete());
    int total = 0;
    QString error;
    EXPECT_EQ(Names(index.Search("HELLO", {}, 0, 10, total, error)), QStringList{"x.pptx"});

    // A second writer (another process) is refused and the index marked behind.
    TClipTextIndex first(place);
    TClipTextIndex second(place);
    ASSERT_TRUE(first.BeginWrite());
    EXPECT_FALSE(second.BeginWrite());
    EXPECT_FALSE(second.IsComplete());
}

TEST(ClipTextIndexTest, CrashInTheMiddleOfAnOperationLeavesItIncomplete)
{
    TempDir dir;
    const QString place = dir.file("t.search");
    {
        TClipTextIndex index(place);
        ASSERT_TRUE(index.BeginWrite());
        ASSERT_TRUE(index.Put(Row(dir.file("x.pptx"), 0), {{1, "hello", {}}}));
        index.MarkComplete();
        ASSERT_TRUE(index.EndWrite());
        ASSERT_TRUE(index.IsComplete());
        // An operation that ends normally leaves a complete index complete.
        ASSERT_TRUE(index.BeginWrite());
        ASSERT_TRUE(index.Put(Row(dir.file("y.pptx"), 0), {{1, "world", {}}}));
        ASSERT_TRUE(index.EndWrite());
        ASSERT_TRUE(index.IsComplete());
    }
    // The process dies after changing the index and before the operation's
    // commit: its changes are lost, and the index must say so.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TClipTextIndex index(place);
        const bool written = index.BeginWrite() && index.Put(Row(dir.file("z.pptx"), 0), {{1, "lost", {}}});
        _exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    TClipTextIndex index(place);
    EXPECT_FALSE(index.IsComplete());
    int total = 0;
    QString error;
    EXPECT_EQ(Names(index.Search("hello", {}, 0, 10, total, error)), QStringList{"x.pptx"}) << "still readable";
}

TEST(ClipTextIndexTest, PhrasesInLatinAndChineseText)
{
    TempDir dir;
    TClipTextIndex index(dir.file("t.search"));
    ASSERT_TRUE(index.BeginWrite());
    ASSERT_TRUE(
        index.Put(Row(dir.file("a.pptx"), 0), {{1, QString::fromUtf8("Quarterly Results alpha 市场营销 beta"), {}}}));
    ASSERT_TRUE(index.EndWrite());
    const struct
    {
        const char* query;
        bool found;
    } cases[] = {
        {"\"quarterly results\"", true}, {"\"results quarterly\"", false},
        {"\"alpha beta\"", false}, // a Chinese run lies between them
        {"\"市场营销\"", true},          {"场营", true},
        {"\"营销 beta\"", true},         {"营市", false},
    };
    for (const auto& c : cases) {
        int total = 0;
        QString error;
        EXPECT_EQ(index.Search(QString::fromUtf8(c.query), {}, 0, 10, total, error).size(), c.found ? 1u : 0u)
            << c.query;
        EXPECT_TRUE(error.isEmpty()) << c.query;
    }
}
