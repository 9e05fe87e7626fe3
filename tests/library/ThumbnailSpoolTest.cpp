// The spool gives back exactly the pictures put in, leaves no named file
// behind, and says so when it cannot take a picture (the import then keeps
// that one in memory).
#include "library/ThumbnailSpool.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <vector>

TEST(ThumbnailSpool, GivesBackEachPictureAsPut)
{
    TempDir tmp;
    QDir().mkpath(tmp.file("lib"));
    std::vector<QByteArray> pictures;
    std::vector<ThumbnailSpool::Ticket> tickets;
    {
        ThumbnailSpool spool(tmp.file("lib"));
        for (int i = 0; i < 20; ++i) {
            pictures.push_back(QByteArray(1000 + i * 37, static_cast<char>('a' + i)));
            tickets.push_back(spool.Put(pictures.back()));
            ASSERT_TRUE(tickets.back().IsValid()) << i;
        }
        EXPECT_FALSE(spool.Put(QByteArray()).IsValid()) << "an empty picture needs no room";
        // Out of order, and twice: reading does not consume.
        for (int i = 19; i >= 0; --i)
            EXPECT_EQ(spool.Get(tickets[static_cast<size_t>(i)]), pictures[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(spool.Get(tickets[3]), pictures[3]);
        EXPECT_TRUE(spool.Get(ThumbnailSpool::Ticket{}).isEmpty());
        EXPECT_TRUE(spool.Get(ThumbnailSpool::Ticket{1 << 30, 10}).isEmpty()) << "beyond the end";
    }
    EXPECT_TRUE(QDir(tmp.file("lib")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "the spool leaves nothing behind";
}

TEST(ThumbnailSpool, AFolderThatCannotTakeTheSpoolGivesNoTicket)
{
    TempDir tmp;
    ThumbnailSpool spool(tmp.file("missing"));
    EXPECT_FALSE(spool.Put("jpeg bytes").IsValid());
}
