/*
 * Tests the shared string helper object: ASCII-only case-insensitive search, splitting into
 * strings or integers, case-insensitive replacement, and conversion between text and its
 * backslash-escaped form, plus the general forms that take escape tables.
 */
#include "common/IntegerList.h"
#include "common/StrFunc_Share.h"

#include <gtest/gtest.h>

namespace {

// Wraps the out-parameter form so cases can compare whole lists.
QStringList split(const QString& text, const QString& separator)
{
    QStringList parts;
    StrFunc_Share_Object->SplitStrings(text, separator, &parts);
    return parts;
}

std::vector<int> splitInts(const QString& text, const QString& separator, int defaultValue = 0)
{
    TIntegerList values;
    // The returned count must match the list size in every case.
    const int count = StrFunc_Share_Object->SplitIntegers(text, separator, defaultValue, &values);
    EXPECT_EQ(count, values.Count());
    return values.ToVector();
}

} // namespace

TEST(StrFuncShare, StrInStrLFoldsOnlyAsciiLetters)
{
    const TStrFunc_Share& f = *StrFunc_Share_Object;
    // The result is the 1-based position of the first match, with 0 for no match or an empty
    // needle. For example, "C" first matches the lowercase c at 3.
    EXPECT_EQ(f.StrInStrL("abcABC", "C"), 3);
    EXPECT_EQ(f.StrInStrL("xyz", "q"), 0);
    EXPECT_EQ(f.StrInStrL("xyz", ""), 0);
    EXPECT_EQ(f.StrInStrL(QString::fromUtf8("ÄÖ"), QString::fromUtf8("ö")), 0) << "no folding beyond ASCII";
    EXPECT_EQ(f.StrInStrL(QString::fromUtf8("主题-PPT"), "ppt"), 4);
}

TEST(StrFuncShare, SplitStringsKeepsEmptyItems)
{
    EXPECT_EQ(split("pptx|potx|ppsx", "|"), (QStringList{"pptx", "potx", "ppsx"}));
    // Empty text gives one empty item, and a trailing separator gives a trailing empty item. The
    // separator is matched case-insensitively, so "x" splits "aXb".
    EXPECT_EQ(split("", ";"), QStringList{""});
    EXPECT_EQ(split("a;;b", ";"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(split("a|b|", "|"), (QStringList{"a", "b", ""}));
    EXPECT_EQ(split("aXb", "x"), (QStringList{"a", "b"}));
    EXPECT_EQ(split("01-主题", "-"), (QStringList{"01", QString::fromUtf8("主题")}));
    EXPECT_EQ(split("a<>b<>", "<>"), (QStringList{"a", "b", ""}));
}

TEST(StrFuncShare, SplitStringsRefusesAnEmptySeparatorOrMissingList)
{
    QStringList parts{"kept"};
    // An empty separator or a null list returns 0 and leaves the list untouched.
    EXPECT_EQ(StrFunc_Share_Object->SplitStrings("a;b", "", &parts), 0);
    EXPECT_EQ(parts, QStringList{"kept"});
    EXPECT_EQ(StrFunc_Share_Object->SplitStrings("a;b", ";", nullptr), 0);
}

TEST(StrFuncShare, SplitIntegersUsesTheDefaultForBadPieces)
{
    EXPECT_EQ(splitInts("2|2|2|2", "|"), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(splitInts("2|x|2", "|"), (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(splitInts("", "|"), std::vector<int>{});
    // A trailing empty piece is dropped, while an empty middle piece takes the default. "$10"
    // reads as hex 16, "0x1F" as 31, and an out-of-range number gets the default 42.
    EXPECT_EQ(splitInts("1|2|", "|"), (std::vector<int>{1, 2}));
    EXPECT_EQ(splitInts("1||3", "|", -7), (std::vector<int>{1, -7, 3}));
    EXPECT_EQ(splitInts("-5|$10|0x1F|99999999999", "|", 42), (std::vector<int>{-5, 16, 31, 42}));
    TIntegerList values;
    EXPECT_EQ(StrFunc_Share_Object->SplitIntegers("1|2", "", 0, &values), 0);
}

TEST(StrFuncShare, ReplaceIsAsciiCaseInsensitiveAndLeftToRight)
{
    const TStrFunc_Share& f = *StrFunc_Share_Object;
    EXPECT_EQ(f.StrReplace_FromTo("aXbxc", "x", "-"), "a-b-c");
    // Matching goes left to right without overlap, so "aaa" gives "b" then the leftover "a".
    EXPECT_EQ(f.StrReplace_FromTo("aaa", "aa", "b"), "ba");
    EXPECT_EQ(f.StrReplace_FromTo("abc", "", "z"), "abc");
    EXPECT_EQ(f.StrReplace_FromTo("abc", "q", "z"), "abc");
}

TEST(StrFuncShare, UnescapingTurnsTheThreeEscapesIntoPlainText)
{
    const TStrFunc_Share& f = *StrFunc_Share_Object;
    struct Case
    {
        QString escaped, plain;
    };
    const Case cases[] = {
        {"a\\\\b", "a\\b"},      {"a\\nb", "a\r\nb"}, {"a\\Nb", "a\r\nb"}, {"a\\tb", "a\tb"},
        {"a\\Tb", "a\tb"},       {"\\\\n", "\\n"},    {"a\\qb", "a\\qb"},  {"", ""},
        {"x\\\\\\ty", "x\\\ty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Str_ZhuanYiFu(c.escaped), c.plain) << c.escaped.toStdString();
}

TEST(StrFuncShare, EscapingThenUnescapingGivesTheTextBack)
{
    const TStrFunc_Share& f = *StrFunc_Share_Object;
    // Escaping doubles backslashes and writes CR LF as \n and a tab as \t. The loop checks that
    // unescaping gives each text back, including lone CR and LF.
    EXPECT_EQ(f.Str_R_ZhuanYiFu("a\\b\r\nc\td"), "a\\\\b\\nc\\td");
    const QString texts[] = {
        "plain",     "back\\slash", "line\r\nbreak", "lone\rcr",         "lone\nlf",
        "tab\there", "\\n literal", "\\\\",          "mixed\\\r\n\t\\t", QString::fromUtf8("主题\\分类\r\n")};
    for (const QString& text : texts)
        EXPECT_EQ(f.Str_ZhuanYiFu(f.Str_R_ZhuanYiFu(text)), text) << text.toStdString();
}

TEST(StrFuncShare, GeneralFormsRefuseArraysOfUnequalLength)
{
    const TStrFunc_Share& f = *StrFunc_Share_Object;
    // Tables of unequal length leave the text unchanged.
    EXPECT_EQ(f.Str_ZhuanYiFu_A("a\\nb", QStringList{"\\\\", "\\n"}, QStringList{"\\"}), "a\\nb");
    // With the tables "%%" to "%" and "%s" to a space, "a%%b%sc" becomes "a%b c", and the reverse
    // form undoes it.
    EXPECT_EQ(f.Str_ZhuanYiFu_A("a%%b%sc", QStringList{"%%", "%s"}, QStringList{"%", " "}), "a%b c");
    EXPECT_EQ(f.Str_R_ZhuanYiFu_A("a%b c", QStringList{"%%", "%s"}, QStringList{"%", " "}), "a%%b%sc");
}
