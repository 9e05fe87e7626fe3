// The text index on its own: ties in relevance come in the grid's order
// (more stars first), rows without times are stored, the view filters narrow
// the hits, and whatever lies at the index's place when it cannot be opened
// is replaced by a new, incomplete index.
#include "index/ClipTextIndex.h"
#include "index/NV_DB_FieldValue_Tag.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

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
