// TNV_FileInfo_Base: the extension test, the text slots, Close and Assign.
#include "package/NV_FileInfo_PPTX.h"

#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Pairs a file name with whether FileMatchesExts should accept it.
struct ExtensionCase
{
    const char* fileName;
    bool matches;
};

class FileMatchesExtsTest : public testing::TestWithParam<ExtensionCase>
{
};

TEST_P(FileMatchesExtsTest, TakesTheLastComponentsExtension)
{
    const TNV_FileInfo_PPTX reader;
    EXPECT_EQ(reader.FileMatchesExts(QString::fromUtf8(GetParam().fileName)), GetParam().matches)
        << GetParam().fileName;
}

// Taken together, these cases show that only the extension of the last path component counts, with
// either separator. Letter case is ignored, but the extension must be exactly pptx, potx or ppsx.
// A trailing dot, a missing extension, an extra suffix and a pptx-named folder are all rejected.
INSTANTIATE_TEST_SUITE_P(Names, FileMatchesExtsTest,
                         testing::Values(ExtensionCase{"/a/b/deck.pptx", true}, ExtensionCase{"deck.PPTX", true},
                                         ExtensionCase{"deck.Potx", true}, ExtensionCase{"show.ppsx", true},
                                         ExtensionCase{"old.ppt", false}, ExtensionCase{"macro.pptm", false},
                                         ExtensionCase{"deck.pptx.bak", false}, ExtensionCase{"noext", false},
                                         ExtensionCase{"trailingdot.", false}, ExtensionCase{"", false},
                                         ExtensionCase{"/folder.pptx/readme", false},
                                         ExtensionCase{"D:\\clips.pptx\\deck", false},
                                         ExtensionCase{"D:\\clips\\图表.pptx", true}));

TEST(FileInfoBaseTest, AcceptsTheThreeExtensions)
{
    const TNV_FileInfo_PPTX reader;
    // EXPECT_EQ on QStringList also compares the order of the three extensions.
    EXPECT_EQ(reader.SupportFileType(), QStringList({"pptx", "potx", "ppsx"}));
}

TEST(FileInfoBaseTest, ItemsOutsideTheFiveReadEmptyAndIgnoreWrites)
{
    TNV_FileInfo_PPTX reader;
    // Fills all five slots first, so the checks below show that writes at -1 and 5 neither fail
    // loudly nor spill into a neighbouring slot.
    for (int index = 0; index < 5; ++index) {
        reader.SetFileInfoItems(index, QString::number(index));
    }
    reader.SetFileInfoItems(-1, QStringLiteral("x"));
    reader.SetFileInfoItems(5, QStringLiteral("x"));
    EXPECT_EQ(reader.GetFileInfoItems(-1), QString());
    EXPECT_EQ(reader.GetFileInfoItems(5), QString());
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(reader.GetFileInfoItems(index), QString::number(index));
    }
}

TEST(FileInfoBaseTest, CloseEmptiesNameAndTextsButKeepsPictureAndTimes)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("a.pptx"));
    ASSERT_TRUE(PackageBuilder::Minimal().AddCoreProperties({"s", "k", "c", "d", "e"}).AddThumbnail().Save(file));
    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    ASSERT_FALSE(reader.ThumbImage().isEmpty());
    // Close(false) leaves the file name in place. Close(true) empties the name and the five texts,
    // but the thumbnail bytes and the file times survive both calls.
    EXPECT_TRUE(reader.Close(false));
    EXPECT_EQ(reader.FileName(), file);
    EXPECT_TRUE(reader.Close(true));
    EXPECT_TRUE(reader.FileName().isEmpty());
    for (const QString& text : reader.FileInfo()) {
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_FALSE(reader.ThumbImage().isEmpty());
    EXPECT_TRUE(reader.LastWriteTime().isValid());
}

TEST(FileInfoBaseTest, AssignCopiesEverythingButTheDefaultPicture)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("a.pptx"));
    ASSERT_TRUE(PackageBuilder::Minimal().AddCoreProperties({"s", "k", "c", "d", "e"}).AddThumbnail().Save(file));
    TNV_FileInfo_PPTX source;
    // The default picture is set only on the source, so that an empty value on the copy shows
    // Assign leaves it out.
    source.SetThumbImageDefaultFileName(QStringLiteral("/default.jpg"));
    ASSERT_TRUE(source.Open(file));

    TNV_FileInfo_PPTX copy;
    copy.Assign(source);
    EXPECT_EQ(copy.FileName(), source.FileName());
    EXPECT_EQ(copy.FileInfo(), source.FileInfo());
    EXPECT_EQ(copy.ThumbImage(), source.ThumbImage());
    EXPECT_EQ(copy.CreationTime(), source.CreationTime());
    EXPECT_EQ(copy.LastWriteTime(), source.LastWriteTime());
    EXPECT_EQ(copy.LastAccessTime(), source.LastAccessTime());
    EXPECT_EQ(copy.IsError(), source.IsError());
    EXPECT_TRUE(copy.ThumbImageDefaultFileName().isEmpty());

    // The copy is a saved state: later reads of the source leave it alone.
    source.SetFileInfoItems(0, QStringLiteral("changed"));
    // The copy still holds the text read from the package, so Assign copied the texts rather than
    // sharing them.
    EXPECT_EQ(copy.GetFileInfoItems(0), QStringLiteral("s"));
}

TEST(FileInfoBaseTest, OpenTakesTheFileTimes)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("a.pptx"));
    ASSERT_TRUE(PackageBuilder::Minimal().Save(file));
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    // Three days in the past, so the time cannot be confused with the moment the file was created.
    // Below, the times are compared in whole seconds because the file system need not keep
    // milliseconds.
    const QDateTime when = QDateTime::currentDateTime().addDays(-3);
    ASSERT_TRUE(touch.setFileTime(when, QFileDevice::FileModificationTime));
    touch.close();

    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.LastWriteTime().toSecsSinceEpoch(), when.toSecsSinceEpoch());
    // Open reports file times in local time, not in UTC.
    EXPECT_EQ(reader.LastWriteTime().timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(reader.CreationTime().isValid());
    EXPECT_TRUE(reader.LastAccessTime().isValid());
}

TEST(FileInfoBaseTest, OpenOfAMissingFileFails)
{
    TempDir dir;
    TNV_FileInfo_PPTX reader;
    // The stale text shows that a failed Open still clears the texts. A missing file does not set
    // IsError, yet ReadFileInfo on it returns false.
    reader.SetFileInfoItems(0, QStringLiteral("old"));
    EXPECT_FALSE(reader.Open(dir.file(QStringLiteral("missing.pptx"))));
    EXPECT_EQ(reader.GetFileInfoItems(0), QString());
    EXPECT_FALSE(reader.IsError());
    EXPECT_FALSE(reader.ReadFileInfo());
}

} // namespace
