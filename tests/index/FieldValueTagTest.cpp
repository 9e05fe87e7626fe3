// The row record without a database: lists, star level, tag filter, copying,
// file facts and the text-blob format.
#include "index/NV_DB_ConnectParams.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(FieldValueTag, FreshRecordIsEmptyWithOpenFilter)
{
    // A default record has number 0, is enabled and counted as existing, passes the file-exists
    // filter, has the comment and star-level filters off with the level value at -1, and starts
    // with Level1 disabled.
    const TNV_DB_FieldValue_Tag row;
    EXPECT_EQ(row.Number, 0);
    EXPECT_TRUE(row.IsEnabled);
    EXPECT_FALSE(row.IsDelected);
    EXPECT_TRUE(row.IsFileExists);
    EXPECT_FALSE(row.IsError);
    EXPECT_TRUE(row.IsFilterFileExists);
    EXPECT_FALSE(row.IsFilterComment);
    EXPECT_FALSE(row.IsFilterLevelXing);
    EXPECT_EQ(row.FilterLevelXing, -1);
    EXPECT_FALSE(row.Level1.IsEnabled);
}

TEST(FieldValueTag, EmptyKeepsFilterFields)
{
    TNV_DB_FieldValue_Tag row;
    row.FileName = QStringLiteral("/x/a.pptx");
    row.SetCommentText(QStringLiteral("a;b"));
    row.ThumbImage = "jpeg";
    row.FilterFilePath = QStringLiteral("/x");
    row.IsFilterLevelXing = true;
    // Empty clears the row's data (name, tag list, thumbnail) but leaves the filter fields, here
    // the path filter and the level-filter switch, as they were.
    row.Empty();
    EXPECT_TRUE(row.FileName.isEmpty());
    EXPECT_TRUE(row.COMMENT.isEmpty());
    EXPECT_TRUE(row.ThumbImage.isEmpty());
    EXPECT_EQ(row.FilterFilePath, QStringLiteral("/x"));
    EXPECT_TRUE(row.IsFilterLevelXing);
}

// Written is the text given to the setter, ReadBack what the text getter returns afterwards, and
// Items how many entries the tag list then holds.
struct TextCase
{
    const char* Written;
    const char* ReadBack;
    int Items;
};

class CommentText : public ::testing::TestWithParam<TextCase>
{
};

// Items are trimmed of spaces, tabs and line ends, empty items are dropped and the rest joined by
// ';': " a ; ;b\t;\r\n" reads back as "a;b" with 2 items. Creator text follows the same rules.
TEST_P(CommentText, TrimsItemsAndDropsEmptyOnes)
{
    TNV_DB_FieldValue_Tag row;
    row.SetCommentText(QString::fromUtf8(GetParam().Written));
    EXPECT_EQ(row.CommentText(), QString::fromUtf8(GetParam().ReadBack));
    EXPECT_EQ(row.COMMENT.size(), GetParam().Items);
    row.SetCreatorText(QString::fromUtf8(GetParam().Written));
    EXPECT_EQ(row.CreatorText(), QString::fromUtf8(GetParam().ReadBack));
}

// The cases cover empty input, separators only, non-Latin text and apostrophes, which are kept as
// given.
INSTANTIATE_TEST_SUITE_P(Texts, CommentText,
                         ::testing::Values(TextCase{"", "", 0}, TextCase{" a ; ;b\t;\r\n", "a;b", 2},
                                           TextCase{";;;", "", 0}, TextCase{"红色 ; 蓝色", "红色;蓝色", 2},
                                           TextCase{"it's;x'y", "it's;x'y", 2}));

// Value is passed to SetXingLevel; Level and Text are the expected star level and the expected
// text in Level2 slot 5.
struct XingCase
{
    int Value;
    int Level;
    const char16_t* Text;
};

class SetXingLevel : public ::testing::TestWithParam<XingCase>
{
};

// SetXingLevel(n) puts n in XingLevel and its text with code "XJ" in slot 5; a value outside 1 to
// 5 leaves level 0 and an empty text and code. For example, 3 gives "三级" and 6 gives 0 and "".
TEST_P(SetXingLevel, SetsSlotAndLevelOrEmptiesThem)
{
    TNV_DB_FieldValue_Tag row;
    // Slot 5 starts with "old" text and code and both flags true, so the checks below show that
    // text and code are overwritten while the flags survive.
    row.SetLevel2(5, QStringLiteral("old"), QStringLiteral("old"), true, true);
    row.SetXingLevel(GetParam().Value);
    EXPECT_EQ(row.XingLevel, GetParam().Level);
    EXPECT_EQ(row.Level2[5].Text, QString::fromUtf16(GetParam().Text));
    EXPECT_EQ(row.Level2[5].Code, GetParam().Level ? QStringLiteral("XJ") : QString());
    EXPECT_TRUE(row.Level2[5].IsEnabled); // the slot's flags are left alone
    // The text form gives the same level back.
    row.XingLevel = -7;
    row.SetXingLevel();
    EXPECT_EQ(row.XingLevel, GetParam().Level);
}

INSTANTIATE_TEST_SUITE_P(Levels, SetXingLevel,
                         ::testing::Values(XingCase{3, 3, u"三级"}, XingCase{1, 1, u"一级"}, XingCase{5, 5, u"五级"},
                                           XingCase{0, 0, u""}, XingCase{6, 0, u""}, XingCase{-1, 0, u""}));

// Slot 5 is the highest index used above; 6 and -1 are ignored, so every slot's code stays empty.
TEST(FieldValueTag, SetLevel2IgnoresIndexesOutsideTheSlots)
{
    TNV_DB_FieldValue_Tag row;
    row.SetLevel2(6, QStringLiteral("c"), QStringLiteral("t"), false, true);
    row.SetLevel2(-1, QStringLiteral("c"), QStringLiteral("t"), false, true);
    for (const auto& slot : row.Level2)
        EXPECT_TRUE(slot.Code.isEmpty());
}

struct TagFilterCase
{
    const char* Row;
    const char* Filter;
    bool Listed;
};

class TagFilter : public ::testing::TestWithParam<TagFilterCase>
{
};

// A row passes only if every filter tag is among its tags, ignoring case ("b;A" passes against
// "a;b", "a;c" fails on c). An empty filter list or an empty row list fails.
TEST_P(TagFilter, EveryFilterTagMustBeOnTheRow)
{
    TNV_DB_FieldValue_Tag filter, row;
    // SkipEmptyParts turns an empty filter string into an empty list rather than one empty tag.
    filter.FilterComment = QString::fromUtf8(GetParam().Filter).split(u';', Qt::SkipEmptyParts);
    row.SetCommentText(QString::fromUtf8(GetParam().Row));
    EXPECT_EQ(filter.IsCommentsInFilterComments(&row.COMMENT), GetParam().Listed);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagFilter,
                         ::testing::Values(TagFilterCase{"a;b", "b;A", true}, TagFilterCase{"a;b", "a;c", false},
                                           TagFilterCase{"", "a", false}, TagFilterCase{"a", "", false},
                                           TagFilterCase{"红;Blue", "blue;红", true}));

TEST(FieldValueTag, CommentFilterWithoutAListIsFalse)
{
    TNV_DB_FieldValue_Tag filter;
    filter.FilterComment << QStringLiteral("a");
    // With a filter tag but a null row list, the check answers false.
    EXPECT_FALSE(filter.IsCommentsInFilterComments(nullptr));
}

TEST(FieldValueTag, AssignCopiesDataButNotFilter)
{
    TNV_DB_FieldValue_Tag source, target;
    source.Number = 7;
    source.FileName = QStringLiteral("/a/b.pptx");
    source.SetLevel1(QStringLiteral("c"), QStringLiteral("t"), false, true);
    source.SetXingLevel(4);
    source.SetCommentText(QStringLiteral("x;y"));
    // The explicit length keeps all six bytes, so the thumbnail is compared byte for byte.
    source.ThumbImage = QByteArray("\xFF\xD8jpeg", 6);
    source.IsError = true;
    source.FilterFilePath = QStringLiteral("/filter");
    // Assign copies the data fields but not the filter path, which keeps the target's empty
    // default; a null source changes nothing, as the number stays 7.
    target.Assign(&source);
    EXPECT_EQ(target.Number, 7);
    EXPECT_EQ(target.FileName, source.FileName);
    EXPECT_EQ(target.Level1.Code, QStringLiteral("c"));
    EXPECT_EQ(target.XingLevel, 4);
    EXPECT_EQ(target.CommentText(), QStringLiteral("x;y"));
    EXPECT_EQ(target.ThumbImage, source.ThumbImage);
    EXPECT_TRUE(target.IsError);
    EXPECT_TRUE(target.FilterFilePath.isEmpty());
    target.Assign(nullptr);
    EXPECT_EQ(target.Number, 7);
}

// Type and folder come from NewFileName when that file exists, otherwise from FileName:
// "new/b.potx" exists, so "potx" and the new folder; once the new name is a missing "gone.ppsx",
// "pptx" and the old folder.
TEST(FieldValueTag, FileFactsPreferTheNewNameWhenItExists)
{
    TempDir temp;
    const QString oldFile = temp.write(QStringLiteral("old/a.pptx"), "PK");
    const QString newFile = temp.write(QStringLiteral("new/b.potx"), "PK");
    TNV_DB_FieldValue_Tag row;
    row.FileName = oldFile;
    row.NewFileName = newFile;
    row.SetFileType();
    row.SetPathOfFileName();
    row.SetFileExists();
    EXPECT_EQ(row.FileType, QStringLiteral("potx"));
    EXPECT_EQ(row.FilePath, temp.file(QStringLiteral("new")));
    EXPECT_TRUE(row.IsFileExists);

    row.NewFileName = temp.file(QStringLiteral("gone.ppsx"));
    row.SetFileType();
    row.SetPathOfFileName();
    EXPECT_EQ(row.FileType, QStringLiteral("pptx"));
    EXPECT_EQ(row.FilePath, temp.file(QStringLiteral("old")));

    // Now neither name exists, so SetFileType keeps the earlier "pptx" and SetFileExists reports
    // false.
    row.FileName = temp.file(QStringLiteral("missing.pptx"));
    row.SetFileType();
    row.SetFileExists();
    EXPECT_EQ(row.FileType, QStringLiteral("pptx")); // unchanged when neither exists
    EXPECT_FALSE(row.IsFileExists);
}

TEST(FieldValueTag, BindingNeedsAnExistingFile)
{
    TempDir temp;
    TNV_DB_FieldValue_Tag row;
    QVariantList params;
    row.FileName = temp.file(QStringLiteral("missing.pptx"));
    // With no existing file the binding fails and appends nothing; once the new name exists it
    // succeeds and fills 32 values.
    EXPECT_FALSE(row.CopyToDataSetParam(params));
    EXPECT_TRUE(params.isEmpty());
    row.NewFileName = temp.write(QStringLiteral("here.pptx"), "PK");
    row.ContentKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(row.CopyToDataSetParam(params));
    ASSERT_EQ(params.size(), 32);
    EXPECT_EQ(params[0].toString(), row.FileName);
    EXPECT_EQ(params[1].toString(), row.NewFileName);
    // The content key comes last, after the thumbnail, so that it may be left out.
    EXPECT_EQ(params[31].toString(), row.ContentKey);
}

TEST(FieldValueTag, BindingUsesTheOldNameWhenThereIsNoNewOne)
{
    TempDir temp;
    TNV_DB_FieldValue_Tag row;
    row.FileName = temp.write(QStringLiteral("a.pptx"), "PK");
    row.SetCommentText(QStringLiteral("标签;b"));
    QVariantList params;
    ASSERT_TRUE(row.CopyToDataSetParam(params));
    EXPECT_EQ(params[1].toString(), row.FileName);
    // Value 28 holds the tag list as a text blob: the byte-order mark, the items joined by ';',
    // then a line end. An empty list, as in value 29, gives the mark alone.
    EXPECT_EQ(params[28].toByteArray(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("标签;b").toUtf8() + "\r\n");
    EXPECT_EQ(params[29].toByteArray(), QByteArray("\xEF\xBB\xBF"));
}

TEST(TextBlob, EncodesWithByteOrderMarkAndLineEnd)
{
    // The empty list gets the mark but no line end, while a non-empty one gets both.
    EXPECT_EQ(TNV_DB_FieldValue_Tag::EncodeTextBlob({}), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(TNV_DB_FieldValue_Tag::EncodeTextBlob({QStringLiteral("a"), QStringLiteral("b")}),
              QByteArray("\xEF\xBB\xBF"
                         "a;b\r\n"));
}

TEST(TextBlob, DecodesWithOrWithoutTheMark)
{
    // A leading mark is stripped and the line end is kept; text without the mark is read as UTF-8,
    // and empty input gives an empty string.
    EXPECT_EQ(TNV_DB_FieldValue_Tag::DecodeTextBlob(QByteArray("\xEF\xBB\xBF"
                                                               "x;y\r\n")),
              QStringLiteral("x;y\r\n"));
    EXPECT_EQ(TNV_DB_FieldValue_Tag::DecodeTextBlob(QStringLiteral("红;y").toUtf8()), QStringLiteral("红;y"));
    EXPECT_EQ(TNV_DB_FieldValue_Tag::DecodeTextBlob(QByteArray()), QString());
}

struct ConnectCase
{
    const char* Database;
    bool Local;
};

class ConnectString : public ::testing::TestWithParam<ConnectCase>
{
};

TEST_P(ConnectString, TellsLocalFilesFromServers)
{
    TNV_DB_ConnectParams params;
    params.Database = QString::fromUtf8(GetParam().Database);
    EXPECT_EQ(params.IsLocalFile(), GetParam().Local);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ConnectString,
    ::testing::Values(ConnectCase{"/home/u/db/PPTFileInfo.fdb", true}, ConnectCase{"db/PPTFileInfo.fdb", true},
                      ConnectCase{"C:\\Slidora\\db\\PPTFileInfo.fdb", true},
                      ConnectCase{"/home/u/clips 10:30/PPTFileInfo.fdb", true},
                      ConnectCase{"C:/Slidora/a:b/PPTFileInfo.fdb", true}, ConnectCase{"server:/srv/clips.fdb", false},
                      ConnectCase{"server/3051:/srv/clips.fdb", false}, ConnectCase{"localhost:C:\\clips.fdb", false},
                      ConnectCase{"inet://server/clips", false}));
