/*
 * Exercises TNV_Level_Property's validity rule, copying, XML loading and its "code-text" string
 * form. IsRight holds only while both code and text are non-empty. Assign copies every field, and
 * assigning from null resets them. LoadFromXML reads the attributes with a fallback tag ID.
 * StrToCodeText and CodeTextToStr split and join an entry at a dash.
 */
#include "library/NV_Level_Property.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

TEST(LevelProperty, RightOnlyWithBothCodeAndText)
{
    TNV_Level_Property property;
    // A default-constructed property has empty code and text, so it is not right.
    EXPECT_FALSE(property.IsRight());
    property.SetCode("ZT01");
    EXPECT_FALSE(property.IsRight());
    property.SetText("商务");
    EXPECT_TRUE(property.IsRight());
    // Clearing the text alone makes the property not right again, even with the code still set.
    property.SetText("");
    EXPECT_FALSE(property.IsRight());

    TNV_Level_Property copy;
    property.SetCodeText("A", "B");
    property.SetTag("t");
    property.SetTagID(nvlptidBiaoJi);
    copy.Assign(&property);
    EXPECT_EQ(copy.Code(), "A");
    EXPECT_EQ(copy.Text(), "B");
    EXPECT_EQ(copy.Tag(), "t");
    EXPECT_EQ(copy.TagID(), nvlptidBiaoJi);
    EXPECT_TRUE(copy.IsRight());
    // Assigning from null resets the copy: empty code, not right, and the tag ID back to
    // nvlptidBiaoTi, the same value the loader gives a missing or unreadable TagID.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Code().isEmpty());
    EXPECT_FALSE(copy.IsRight());
    EXPECT_EQ(copy.TagID(), nvlptidBiaoTi);
}

TEST(LevelProperty, LoadsAttributesWithTagIdDefaultingToZero)
{
    pugi::xml_document doc;
    // The nodes cover all attributes with TagID 2, a non-numeric TagID, text without a code, and a
    // number padded with spaces.
    ASSERT_TRUE(doc.load_string(R"(<r>
        <Level2 Code="SC01" Text="红色系" Tag="warm" TagID="2"/>
        <Level2 Code="X" TagID="abc"/>
        <Level2 Text="only text"/>
        <Level2 Code="A" Text="B" TagID=" 4 "/>
        </r>)"));
    struct Case
    {
        QString code, text, tag;
        TNV_Level_Property_TagID tagId;
        bool right;
    };
    // The rows are in document order: "2" gives nvlptidBiaoJi, "abc" or no TagID gives
    // nvlptidBiaoTi, and " 4 " is read as nvlptidBeiZhu.
    const Case cases[] = {
        {"SC01", "红色系", "warm", nvlptidBiaoJi, true},
        {"X", "", "", nvlptidBiaoTi, false},
        {"", "only text", "", nvlptidBiaoTi, false},
        {"A", "B", "", nvlptidBeiZhu, true},
    };
    int i = 0;
    for (const pugi::xml_node& node : doc.child("r").children("Level2")) {
        TNV_Level_Property property;
        // LoadFromXML succeeds even when Code or Text is absent; only IsRight shows that the entry
        // is incomplete.
        EXPECT_TRUE(property.LoadFromXML(node));
        const Case& c = cases[i++];
        EXPECT_EQ(property.Code(), c.code);
        EXPECT_EQ(property.Text(), c.text);
        EXPECT_EQ(property.Tag(), c.tag);
        EXPECT_EQ(property.TagID(), c.tagId);
        EXPECT_EQ(property.IsRight(), c.right);
    }
    // Proves the loop saw exactly four nodes, so no expected row went unchecked.
    EXPECT_EQ(i, 4);
}

TEST(LevelProperty, CodeTextFormSplitsAtExactlyOneDash)
{
    struct Case
    {
        QString entry, code, text;
    };
    // An entry is split only at a single dash. With none ("plain") or two ("a-b-c"), both parts
    // come back empty. Spaces are kept, and an empty side stays empty, so "-x" gives code "" and
    // text "x".
    const Case cases[] = {
        {"ZT01-商务", "ZT01", "商务"},
        {"XJ-五级", "XJ", "五级"},
        {"plain", "", ""},
        {"a-b-c", "", ""},
        {"-x", "", "x"},
        {"x-", "x", ""},
        {" a - b ", " a ", " b "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "stale" to prove that StrToCodeText overwrites them, even when it
        // clears them.
        QString code = "stale", text = "stale";
        // StrToCodeText returns true for every entry here, including those it cannot split.
        EXPECT_TRUE(TNV_Level_Property::StrToCodeText(c.entry, code, text));
        EXPECT_EQ(code, c.code) << c.entry.toStdString();
        EXPECT_EQ(text, c.text) << c.entry.toStdString();
    }
    // The join puts one dash between code and text and leaves other punctuation in the text, such
    // as the colon.
    EXPECT_EQ(TNV_Level_Property::CodeTextToStr("BL01", "16:9宽屏"), "BL01-16:9宽屏");
}
