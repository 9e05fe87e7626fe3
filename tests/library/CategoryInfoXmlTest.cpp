/*
 * Tests the loader of the category configuration XML. It reads level-1 categories made of level-2
 * groups of coded values, plus help links, a default thumbnail and button pictures whose relative
 * names are resolved against the program folder. configFile, group, category and allCategories
 * build a document from pieces, so a case can swap only the third category or the tail. The
 * fixture points the program folder at a temporary "bin" directory before each test, which makes
 * resolved paths predictable. LoadFromXML returns false on damaged, missing or incomplete input,
 * yet keeps what it could read, and the cases check exactly what survives.
 */
#include "common/ProgramFolder.h"
#include "library/NV_CategoryInfo_XML.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Builds a configuration file from parts so that each case changes one thing.
QByteArray configFile(const QByteArray& categories, const QByteArray& tail = R"(
  <UrlLink><MainHelp Url="https://help.example/main"/><WorkHelp Url=""/></UrlLink>
  <Res>
    <Thumbnail DefaultFileName="NoThumb.jpg"/>
    <WinClose Path="Main" Normal="close_n.png" Enter="" Down="/abs/close_d.png" Disabled="close_x.png"/>
  </Res>)")
{
    // The categories go inside CategoryData and the tail follows it inside Config, so passing an
    // empty tail drops the links and pictures entirely.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><CategoryData>" + categories + "</CategoryData>" +
           tail + "</Config>";
}

QByteArray group(const char* name, int tagId, const QByteArray& values)
{
    // Example: group("Level2_2", 2, v) gives <Level2_2 Code="GLevel2_2" Text="group"
    // TagID="2">v</Level2_2>, so a group's code is its element name with a G in front, which the
    // lookup of "GLevel2_3" relies on.
    return QByteArray("<") + name + " Code=\"G" + name + "\" Text=\"group\" TagID=\"" + QByteArray::number(tagId) +
           "\">" + values + "</" + name + ">";
}

QByteArray category(const char* name, const char* code)
{
    const QByteArray value = R"(<Level2 Code="V1" Text="one" TagID="2"/>)";
    const QByteArray stars = R"(<Level2 Code="XJ" Text="一级"/><Level2 Code="XJ" Text="二级"/>
        <Level2 Code="XJ" Text="三级"/><Level2 Code="XJ" Text="四级"/><Level2 Code="XJ" Text="五级"/>)";
    // One level-1 element tagged 3 with text "text" plus its code (e.g. "textC3"), holding six
    // groups: a theme group with one value tagged 1, four flag groups sharing the value V1, and
    // LevelXing with five XJ star values.
    return QByteArray("<") + name + " Code=\"" + code + "\" Text=\"text" + code + "\" TagID=\"3\">" +
           group("Level2_1", 1, R"(<Level2 Code="Z1" Text="theme" TagID="1"/>)") + group("Level2_2", 2, value) +
           group("Level2_3", 2, value) + group("Level2_4", 2, value) + group("Level2_5", 2, value) +
           group("LevelXing", 2, stars) + "</" + name + ">";
}

QByteArray allCategories(const QByteArray& replaceThird = {})
{
    // A null replaceThird keeps C3, while any non-null value replaces it; even QByteArray("") is
    // not null, so it removes the third category rather than keeping it.
    return category("Level1_1", "C1") + category("Level1_2", "C2") +
           (replaceThird.isNull() ? category("Level1_3", "C3") : replaceThird) + category("Level1_4", "C4") +
           category("Level1_5", "C5");
}

class CategoryInfoXml : public testing::Test
{
protected:
    // Relative picture names then resolve under tmp/bin, e.g. close_n.png with Path "Main" becomes
    // bin/Res/Main/close_n.png.
    void SetUp() override { ProgramFolder::SetOverride(tmp.file("bin")); }
    // The same config object is reused by every load in a test, so later loads show what a failed
    // or partial load keeps or resets.
    bool load(const QByteArray& content) { return config.LoadFromXML(tmp.write("config.xml", content)); }

    TempDir tmp;
    TNV_CategoryInfo_XML config;
};

} // namespace

TEST_F(CategoryInfoXml, ShippedConfigurationIsCompleteAndConsistent)
{
    // Checks the shipped file's invariants: five categories of six groups, group 0 tagged as
    // theme, groups 1 to 5 tagged as flags, and star values in order.
    ASSERT_TRUE(config.LoadFromXML(SourceDir() + "/resources/config/config.xml"));
    ASSERT_EQ(config.Count(), 5);
    const QStringList stars = {"一级", "二级", "三级", "四级", "五级"};
    for (int l1 = 0; l1 < 5; ++l1) {
        const TNV_CategoryInfo_XML_Level2* cat = config.GetItems(l1);
        EXPECT_TRUE(cat->LevelProperty()->IsRight());
        EXPECT_EQ(cat->LevelProperty()->TagID(), nvlptidLeiBie);
        ASSERT_EQ(cat->Count(), 6);
        EXPECT_EQ(cat->IndexOf(nvlptidZhuTi)->ToVector(), std::vector<int>{0});
        EXPECT_EQ(cat->IndexOf(nvlptidBiaoJi)->ToVector(), (std::vector<int>{1, 2, 3, 4, 5}));
        QSet<QString> flagCodes;
        for (int g = 0; g < 6; ++g) {
            const TNV_CategoryInfo_XML_Level2Info* grp = cat->GetItems(g);
            ASSERT_GT(grp->Count(), 0);
            for (int v = 0; v < grp->Count(); ++v) {
                const TNV_Level_Property* value = grp->GetItems(v);
                EXPECT_TRUE(value->IsRight());
                // Package fields join code and text with '-' and separate entries with ';', so
                // either character inside a value would split it wrongly when the package is
                // decoded.
                EXPECT_FALSE(value->Code().contains('-') || value->Text().contains('-'));
                EXPECT_FALSE(value->Code().contains(';') || value->Text().contains(';'));
                // Only groups 1 to 4 must have unique codes, because group 5 repeats XJ for every
                // star level; XJ itself must not clash with any flag code.
                if (g >= 1 && g <= 4) {
                    EXPECT_FALSE(flagCodes.contains(value->Code())) << value->Code().toStdString();
                    flagCodes.insert(value->Code());
                }
            }
        }
        const TNV_CategoryInfo_XML_Level2Info* xing = cat->GetItems(5);
        ASSERT_EQ(xing->Count(), 5);
        for (int v = 0; v < 5; ++v) {
            EXPECT_EQ(xing->GetItems(v)->Code(), "XJ");
            EXPECT_EQ(xing->GetItems(v)->Text(), stars[v]);
        }
        EXPECT_FALSE(flagCodes.contains("XJ"));
    }
    EXPECT_EQ(config.WinImageButton().size(), 21);
    // A button with no Path in the shipped file resolves its picture under bin/Res/Buttons.
    EXPECT_EQ(config.ImageButton("WinClose").Normal, tmp.file("bin/Res/Buttons/WinClose_Normal.png"));
    EXPECT_EQ(config.ThumbnailDefaultFileName(), tmp.file("bin/Res/NoThumb.jpg"));
}

// Relative names are resolved under bin/Res/<Path>, absolute ones are kept as written and empty
// ones stay empty; a link absent from the file reads as an empty string.
TEST_F(CategoryInfoXml, ResolvesLinksThumbnailAndButtonPictures)
{
    ASSERT_TRUE(load(configFile(allCategories())));
    EXPECT_EQ(config.MainHelpUrl(), "https://help.example/main");
    EXPECT_EQ(config.WorkHelpUrl(), "");
    EXPECT_EQ(config.AboutImgUrl(), "");
    EXPECT_EQ(config.ThumbnailDefaultFileName(), tmp.file("bin/Res/NoThumb.jpg"));
    const TImageButtonFileName_Res_Tag close = config.ImageButton("WinClose");
    EXPECT_EQ(close.Normal, tmp.file("bin/Res/Main/close_n.png"));
    EXPECT_EQ(close.Enter, "");
    EXPECT_EQ(close.Down, "/abs/close_d.png");
    // Only buttons named in the file are listed, so the one-button tail yields exactly one entry.
    EXPECT_EQ(config.WinImageButton().size(), 1);
    EXPECT_FALSE(config.WinImageButton().contains("WinAdd"));

    ASSERT_TRUE(
        load(configFile(allCategories(), R"(<UrlLink/><Res><Thumbnail DefaultFileName="/pics/x.jpg"/></Res>)")));
    EXPECT_EQ(config.ThumbnailDefaultFileName(), "/pics/x.jpg");
    EXPECT_EQ(config.MainHelpUrl(), "https://help.example/main") << "absent links keep their value";
}

TEST_F(CategoryInfoXml, LookupsFindTheFirstMatchAndNeverRaise)
{
    ASSERT_TRUE(load(configFile(allCategories())));
    // IndexOf matches the code and, when given, the text too; it returns -1 when either differs.
    EXPECT_EQ(config.IndexOf("C3"), 2);
    EXPECT_EQ(config.IndexOf("C3", "textC3"), 2);
    EXPECT_EQ(config.IndexOf("C3", "other"), -1);
    EXPECT_EQ(config.IndexOf("c3"), -1) << "codes are case-sensitive";
    const TNV_CategoryInfo_XML_Level2* cat = config.GetItems(0);
    EXPECT_EQ(cat->IndexOf("GLevel2_3"), 2);
    // No group carries the BeiZhu tag, so the list of matching group indexes is empty, not null.
    EXPECT_EQ(cat->IndexOf(nvlptidBeiZhu)->Count(), 0);
    EXPECT_EQ(cat->GetItems(5)->IndexOf("XJ"), 0);
    // All five star values share the code XJ, so the code alone finds index 0, and adding the text
    // 四级 narrows it to index 3.
    EXPECT_EQ(cat->GetItems(5)->IndexOf("XJ", "四级"), 3);
    EXPECT_EQ(config.GetLevel2Value(0, 5, 4)->Text(), "五级");
    // Out-of-range lookups return nullptr: value 9 is past five stars, group 6 is past six groups,
    // category 5 is past five, and -1 lies below them all.
    EXPECT_EQ(config.GetLevel2Value(0, 5, 9), nullptr);
    EXPECT_EQ(config.GetLevel2Value(0, 6, 0), nullptr);
    EXPECT_EQ(config.GetLevel2Node(5, 0), nullptr);
    EXPECT_EQ(config.GetLevel1Node(-1), nullptr);
    EXPECT_EQ(config.GetItems(5), nullptr);
    // Group 0 of category 1 is the Level2_1 group, which the builder tags 1.
    EXPECT_EQ(config.GetLevel2Node(1, 0)->TagID(), nvlptidZhuTi);
}

// The third category is removed, misnamed with a lower-case letter, or left without most of its
// groups. Each time the load fails, yet all five places stay, C4 keeps index 3 and the links after
// the categories are still read.
TEST_F(CategoryInfoXml, DamagedCategoriesKeepTheirPlaceAndFailTheLoad)
{
    struct Case
    {
        const char* what;
        QByteArray third;
        int groups;
    };
    const Case cases[] = {
        {"missing", QByteArray(""), 0},
        {"misspelled level1_3", category("level1_3", "C3"), 0},
        {"no LevelXing",
         QByteArray(R"(<Level1_3 Code="C3" Text="t"><Level2_1><Level2 Code="a" Text="b"/></Level2_1></Level1_3>)"), 6},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(load(configFile(allCategories(c.third)))) << c.what;
        ASSERT_EQ(config.Count(), 5) << c.what;
        EXPECT_EQ(config.GetItems(2)->Count(), c.groups) << c.what;
        EXPECT_EQ(config.GetItems(3)->LevelProperty()->Code(), "C4") << c.what;
        EXPECT_EQ(config.MainHelpUrl(), "https://help.example/main") << c.what;
    }
    // After the last case, the third category's missing LevelXing slot holds no values, while its
    // one Level2_1 group kept its single value.
    EXPECT_EQ(config.GetItems(2)->GetItems(5)->Count(), 0);
    EXPECT_EQ(config.GetItems(2)->GetItems(0)->Count(), 1);
}

TEST_F(CategoryInfoXml, AGroupKeepsAnEmptyValueForAForeignChild)
{
    // An unknown child inside a group still takes a value slot, as a value that is not right, and
    // an empty Level2_2 element becomes a group with no values.
    const QByteArray odd = R"(<Level1_3 Code="C3" Text="t">
        <Level2_1 Code="G" Text="g" TagID="1"><Level2 Code="a" Text="A"/><Level2 Code="b" Text="B"/><Other/></Level2_1>
        <Level2_2/></Level1_3>)";
    EXPECT_FALSE(load(configFile(allCategories(odd))));
    const TNV_CategoryInfo_XML_Level2Info* grp = config.GetItems(2)->GetItems(0);
    ASSERT_EQ(grp->Count(), 3);
    EXPECT_EQ(grp->GetItems(1)->Code(), "b");
    EXPECT_FALSE(grp->GetItems(2)->IsRight());
    EXPECT_EQ(config.GetItems(2)->GetItems(1)->Count(), 0) << "a group without values";
}

TEST_F(CategoryInfoXml, MissingSectionsAndBrokenFilesLoadWhatTheyCan)
{
    // A missing file loads nothing. An empty tail still loads the categories but leaves the
    // buttons and thumbnail empty, and a Config without CategoryData loads no categories.
    EXPECT_FALSE(config.LoadFromXML(tmp.file("nope.xml")));
    EXPECT_EQ(config.Count(), 0);

    EXPECT_FALSE(load(configFile(allCategories(), "")));
    EXPECT_EQ(config.Count(), 5) << "categories load even without links and pictures";
    EXPECT_TRUE(config.WinImageButton().isEmpty());
    EXPECT_TRUE(config.ThumbnailDefaultFileName().isEmpty());

    EXPECT_FALSE(load("<Config><Other/></Config>"));
    EXPECT_EQ(config.Count(), 0);

    const QByteArray whole = configFile(allCategories());
    // Cutting the text before Level1_4 leaves malformed XML, yet five places exist and the
    // categories parsed before the cut keep their values.
    EXPECT_FALSE(load(whole.left(whole.indexOf("<Level1_4"))));
    EXPECT_EQ(config.Count(), 5);
    EXPECT_EQ(config.GetItems(1)->LevelProperty()->Code(), "C2") << "the part before the damage is kept";

    for (const QByteArray& junk :
         {QByteArray(), QByteArray("\xff\xfe\x00<"), QByteArray("<!DOCTYPE x [<!ENTITY a \"b\">]><x>&a;</x>")})
        EXPECT_FALSE(load(junk));
}
