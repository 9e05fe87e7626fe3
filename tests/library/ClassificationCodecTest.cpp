/*
 * Tests the decoder that reads a package's core properties and sorts their ';'-separated CODE-Text
 * entries against the shipped category tree. The category field picks the level-1 index, the
 * subject fills the theme slot, and the keywords fill the flag and star slots; entries it does not
 * recognise are kept as leftover text. CopyToDBFieldValue turns the result into a database row,
 * and CopyFromDBFieldValue writes a row back into the package. The fixture loads the shipped
 * configuration once per test, package builds a minimal package with chosen fields, and decode
 * resets the codec before reading each file.
 */
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_SlidoraInfo_Decode.h"
#include "package/NV_FileInfo_PPTX.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Code and text joined by '-', which the shipped configuration is expected to place at level-1
// index 1.
const QString logic = QString::fromUtf8("LJTS-逻辑图示"); // level-1 index 1

class ClassificationCodec : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(codec.CategoryInfo_XML()->LoadFromXML(SourceDir() + "/resources/config/config.xml"));
    }
    QString package(const QString& name, const QString& category, const QString& keywords = {},
                    const QString& subject = {}, const QString& tags = {})
    {
        const QString file = tmp.file(name);
        // The fifth field, "a;b", comes back as the creator list {a, b}.
        EXPECT_TRUE(PackageBuilder::Minimal().AddCoreProperties({subject, keywords, category, tags, "a;b"}).Save(file));
        return file;
    }
    bool decode(const QString& file)
    {
        // The same codec decodes several packages in one test, so Empty must clear the earlier
        // results first.
        codec.Empty();
        codec.SetPPTFileName(file);
        return codec.PPTInfoFile_Decode();
    }
    QStringList slotTexts(const TNV_SlidoraInfo_Decode_Item& item) const
    {
        QStringList result;
        for (const auto& value : item.CodeText())
            result << (value->IsRight() ? value->Code() + "-" + value->Text() : QString("_"));
        return result;
    }

    TempDir tmp;
    TNV_SlidoraInfo_Decode codec;
};

} // namespace

// Entries are trimmed and the first recognised category wins. The rest stay in TextList, and
// GetText writes the recognised entry first, e.g. "Z9-Other;" + logic becomes logic + ";Z9-Other".
// An entry whose text differs ("-Old") is not recognised and leaves the index at -1.
TEST_F(ClassificationCodec, CategoryEntriesAreTrimmedAndTheFirstRecognisedWins)
{
    struct Case
    {
        QString text;
        int level1;
        QStringList left;
        QString written;
    };
    const Case cases[] = {
        {"  " + logic + " ;\t X-Y ", 1, {"X-Y"}, logic + ";X-Y"},
        {logic + "-Old", -1, {logic + "-Old"}, logic + "-Old"},
        {"Z9-Other;" + logic, 1, {"Z9-Other"}, logic + ";Z9-Other"},
        {QString::fromUtf8("ZTMB-主题模板;") + logic, 0, {logic}, QString::fromUtf8("ZTMB-主题模板;") + logic},
        {"", -1, {}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(decode(package("c.pptx", c.text)));
        EXPECT_EQ(codec.Level1Index(), c.level1) << c.text.toStdString();
        EXPECT_EQ(codec.LeiBie()->TextList(), c.left) << c.text.toStdString();
        EXPECT_EQ(codec.LeiBie()->GetText(), c.written) << c.text.toStdString();
    }
}

// Each flag lands in the slot of its group: BL01 fills the first slot, DH02 the fourth and XJ the
// star slot, while groups with no entry stay "_". Of two themes, only the first fills the theme
// slot.
TEST_F(ClassificationCodec, FlagsFillOneSlotPerGroupInGroupOrder)
{
    ASSERT_TRUE(decode(
        package("f.pptx", logic, QString::fromUtf8("DH02-有动画;BL01-16:9宽屏;XJ-五级;free"), "ZT04-流程;ZT01-并列")));
    EXPECT_EQ(slotTexts(*codec.BiaoJi()),
              (QStringList{QString::fromUtf8("BL01-16:9宽屏"), "_", "_", QString::fromUtf8("DH02-有动画"),
                           QString::fromUtf8("XJ-五级")}));
    EXPECT_EQ(codec.BiaoJi()->TextList(), QStringList{"free"});
    EXPECT_EQ(slotTexts(*codec.ZhuTi()), QStringList{QString::fromUtf8("ZT04-流程")});
    EXPECT_EQ(codec.ZhuTi()->TextList(), QStringList{QString::fromUtf8("ZT01-并列")});

    TNV_DB_FieldValue_Tag row;
    // Level2[0] takes the theme and Level2[1] to Level2[5] take the five flag slots, and the star
    // text 五级 gives XingLevel 5.
    ASSERT_TRUE(codec.CopyToDBFieldValue(row));
    EXPECT_EQ(row.Level1.Code, "LJTS");
    EXPECT_EQ(row.Level2[0].Code, "ZT04");
    EXPECT_EQ(row.Level2[1].Code, "BL01");
    EXPECT_EQ(row.Level2[2].Code, "");
    EXPECT_EQ(row.Level2[4].Code, "DH02");
    EXPECT_EQ(row.Level2[5].Text, QString::fromUtf8("五级"));
    EXPECT_EQ(row.XingLevel, 5);
    EXPECT_EQ(row.CREATOR, (QStringList{"a", "b"}));
    EXPECT_EQ(row.FileName, tmp.file("f.pptx"));
}

TEST_F(ClassificationCodec, WithoutACategoryNothingElseIsRecognised)
{
    // The category is empty, so flags and stars are not decoded at all. The tags ";;a; b ;" lose
    // their empty entries and are trimmed to {a, b}.
    ASSERT_TRUE(decode(package("n.pptx", "", QString::fromUtf8("BL01-16:9宽屏;XJ-三级"), "", ";;a; b ;")));
    EXPECT_EQ(codec.Level1Index(), -1);
    EXPECT_TRUE(codec.BiaoJi()->CodeText().empty());
    TNV_DB_FieldValue_Tag row;
    ASSERT_TRUE(codec.CopyToDBFieldValue(row));
    EXPECT_EQ(row.XingLevel, 0);
    EXPECT_EQ(row.Level2[1].Code, "");
    EXPECT_EQ(row.COMMENT, (QStringList{"a", "b"})) << "every description entry is a tag";
}

TEST_F(ClassificationCodec, MissingAndForeignFilesDecodeAsNothing)
{
    // A missing file fails with no file type, and a .pptm name is refused. A .pptx that is not a
    // zip still decodes as PPTX, but with no category.
    EXPECT_FALSE(decode(tmp.file("missing.pptx")));
    EXPECT_EQ(codec.PPT_FileType(), nvpptfiletypeNone);
    EXPECT_FALSE(decode(tmp.write("deck.pptm", "x")));
    EXPECT_TRUE(decode(tmp.write("junk.pptx", "not a zip")));
    EXPECT_EQ(codec.PPT_FileType(), nvpptfiletypePPTX);
    EXPECT_EQ(codec.Level1Index(), -1);
}

// The codec decodes the other package last, so it holds that package's leftovers when mine's row
// is written back with two stars. Mine keeps its own BL02 and mine-only, gains XJ-二级, and receives
// neither BL01 nor LEFTOVER-x.
TEST_F(ClassificationCodec, WritingKeepsTheOwnUnrecognisedEntriesAndNeverAnothersLeftovers)
{
    const QString other = package("other.pptx", logic, QString::fromUtf8("BL01-16:9宽屏;LEFTOVER-x"), "", "t1");
    const QString mine = package("mine.pptx", logic, QString::fromUtf8("BL02-4:3标准;mine-only"), "", "t2");
    ASSERT_TRUE(decode(mine));
    TNV_DB_FieldValue_Tag row;
    ASSERT_TRUE(codec.CopyToDBFieldValue(row));
    ASSERT_TRUE(decode(other)); // the codec now holds the other package's entries

    row.SetXingLevel(2);
    TNV_FileInfo_PPTX& reader = *codec.PPTX_FileInfo();
    ASSERT_TRUE(reader.Open(mine));
    ASSERT_TRUE(codec.CopyFromDBFieldValue(row));
    ASSERT_TRUE(reader.WriteFileInfo(false));

    TNV_FileInfo_PPTX check;
    ASSERT_TRUE(check.Open(mine));
    EXPECT_EQ(check.GetFileInfoItems(1), QString::fromUtf8("BL02-4:3标准;XJ-二级;mine-only"));
    EXPECT_EQ(check.GetFileInfoItems(2), logic);
    EXPECT_EQ(check.GetFileInfoItems(3), "t2");
    EXPECT_EQ(check.GetFileInfoItems(4), "a;b");
}
