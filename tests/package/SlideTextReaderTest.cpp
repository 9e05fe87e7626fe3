// Reading the text of slides and notes: order from the presentation's slide
// list, notes through each slide's relationships, real packages from the
// corpus, and the limits that keep hostile or huge parts harmless.
#include "package/SlideTextReader.h"

#include "support/PackageBuilder.h"
#include "support/SlideDeck.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Saves builder into dir and returns the path. A failed save is only recorded, so callers can go
// on.
QString Save(const TempDir& dir, const PackageBuilder& builder, const QString& name = QStringLiteral("deck.pptx"))
{
    const QString file = dir.file(name);
    EXPECT_TRUE(builder.Save(file));
    return file;
}

QByteArray Hash(const QString& file)
{
    // A SHA-256 of the whole file, to show that reading leaves the bytes alone.
    return QCryptographicHash::hash(ReadAll(file), QCryptographicHash::Sha256);
}

QString CorpusFile(const char* relative)
{
    return CorpusDir() + QLatin1Char('/') + QString::fromUtf8(relative);
}

} // namespace

TEST(SlideTextReaderTest, SlidesAndNotesInPresentationOrder)
{
    TempDir dir;
    PackageBuilder builder = PackageBuilder::Minimal();
    // Each slide spec holds paragraphs, then notes. The first slide has two paragraphs and no
    // notes; the second has one paragraph and one note.
    AddSlides(builder, {{{QStringLiteral("Quarterly results"), QStringLiteral("Revenue & growth")}, {}},
                        {{QStringLiteral("第二张幻灯片讲市场")}, {QStringLiteral("记得提到新客户")}}});
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(Save(dir, builder)));
    ASSERT_EQ(reader.Slides().size(), 2u);
    EXPECT_EQ(reader.Slides()[0].Number, 1);
    // Paragraphs join with a newline, and the ampersand comes back as a plain character.
    EXPECT_EQ(reader.Slides()[0].Text, QStringLiteral("Quarterly results\nRevenue & growth"));
    EXPECT_TRUE(reader.Slides()[0].Notes.isEmpty());
    EXPECT_EQ(reader.Slides()[1].Text, QStringLiteral("第二张幻灯片讲市场"));
    EXPECT_EQ(reader.Slides()[1].Notes, QStringLiteral("记得提到新客户"));
    EXPECT_FALSE(reader.IsCut());
}

// A deck whose slides were reordered keeps its part names; the list decides.
TEST(SlideTextReaderTest, ListOrderWinsOverPartNames)
{
    TempDir dir;
    PackageBuilder builder = PackageBuilder::Minimal();
    AddSlides(builder, {{{QStringLiteral("one")}, {}}, {{QStringLiteral("two")}, {}}});
    // The two parts swap their texts, so part names and display order disagree.
    builder.SetEntry(QStringLiteral("ppt/slides/slide1.xml"), SlideXml({QStringLiteral("shown second")}));
    builder.SetEntry(QStringLiteral("ppt/slides/slide2.xml"), SlideXml({QStringLiteral("shown first")}));
    // rId10 targets slide2 by an absolute part name, and rId11 targets slide1 through a "./"
    // segment. Both targets must resolve, and slide2's text must come first.
    builder.SetEntry(
        QStringLiteral("ppt/_rels/presentation.xml.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId10\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\""
        " Target=\"/ppt/slides/slide2.xml\"/>"
        "<Relationship Id=\"rId11\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\""
        " Target=\"slides/./slide1.xml\"/></Relationships>");
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(Save(dir, builder)));
    ASSERT_EQ(reader.Slides().size(), 2u);
    EXPECT_EQ(reader.Slides()[0].Text, QStringLiteral("shown first"));
    EXPECT_EQ(reader.Slides()[1].Text, QStringLiteral("shown second"));
}

TEST(SlideTextReaderTest, WithoutSlideListTheNumbersInPartNamesOrder)
{
    TempDir dir;
    PackageBuilder builder = PackageBuilder::Minimal();
    // Without a slide list, slide10 is added before slide2. The numbers must sort 2 before 10,
    // although "slide10" sorts before "slide2" as text.
    builder.AddEntry(QStringLiteral("ppt/slides/slide10.xml"), SlideXml({QStringLiteral("ten")}));
    builder.AddEntry(QStringLiteral("ppt/slides/slide2.xml"), SlideXml({QStringLiteral("two")}));
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(Save(dir, builder)));
    ASSERT_EQ(reader.Slides().size(), 2u);
    EXPECT_EQ(reader.Slides()[0].Text, QStringLiteral("two"));
    EXPECT_EQ(reader.Slides()[1].Text, QStringLiteral("ten"));
}

TEST(SlideTextReaderTest, RunsOfOneParagraphJoinAndOtherNamespacesAreSkipped)
{
    const QByteArray xml = "<x:sld xmlns:x=\"http://schemas.openxmlformats.org/presentationml/2006/main\""
                           " xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:o=\"urn:other\">"
                           "<d:p><d:r><d:t>Hel</d:t></d:r><d:r><d:t>lo</d:t></d:r></d:p>"
                           "<d:p><d:fld type=\"slidenum\"><d:t>7</d:t></d:fld><d:r><d:t> world</d:t></d:r></d:p>"
                           "<o:t>not slide text</o:t><t>nor this</t></x:sld>";
    // Runs in one paragraph join with no separator ("Hel" + "lo"), and paragraphs join with a
    // newline. Text inside the field, text in another namespace and text with no namespace are all
    // left out.
    EXPECT_EQ(SlideTextReader::PartText(xml, false), QStringLiteral("Hello\n world"));
}

struct HostilePart
{
    const char* name;
    QByteArray xml;
};

class SlideTextHostileTest : public testing::TestWithParam<HostilePart>
{
};

TEST_P(SlideTextHostileTest, GivesNoTextAndTheReadStillSucceeds)
{
    const HostilePart& part = GetParam();
    EXPECT_TRUE(SlideTextReader::PartText(part.xml, false).isEmpty()) << part.name;
    // Both values of the second argument must give no text.
    EXPECT_TRUE(SlideTextReader::PartText(part.xml, true).isEmpty()) << part.name;
    TempDir dir;
    PackageBuilder builder = PackageBuilder::Minimal();
    // The one slide and its notes are then overwritten with the hostile XML, so the whole read is
    // checked as well as PartText.
    AddSlides(builder, {{{QStringLiteral("placeholder")}, {QStringLiteral("notes")}}});
    builder.SetEntry(QStringLiteral("ppt/slides/slide1.xml"), part.xml);
    builder.SetEntry(QStringLiteral("ppt/notesSlides/notesSlide1.xml"), part.xml);
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(Save(dir, builder)));
    ASSERT_EQ(reader.Slides().size(), 1u);
    // Read must still succeed even though neither part yields any text.
    EXPECT_TRUE(reader.Slides()[0].Text.isEmpty());
    EXPECT_TRUE(reader.Slides()[0].Notes.isEmpty());
}

// Nests depth g elements in the drawing namespace around one a:t, so the text lies 200,000 levels
// deep in the case below.
QByteArray DeepNesting(int depth)
{
    QByteArray xml = "<p:sld xmlns:p=\"urn:p\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    xml += QByteArray("<a:g>").repeated(depth) + "<a:t>deep</a:t>" + QByteArray("</a:g>").repeated(depth);
    return xml + "</p:sld>";
}

// The cases are: internal entities that expand, an external entity naming a system file, nesting
// 200,000 levels deep, and 16 bytes, NULs included, that are not XML at all.
INSTANTIATE_TEST_SUITE_P(
    Parts, SlideTextHostileTest,
    testing::Values(
        HostilePart{
            "entity expansion",
            "<?xml version=\"1.0\"?><!DOCTYPE p:sld [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
            "<p:sld xmlns:p=\"urn:p\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
            "<a:p><a:r><a:t>&b;</a:t></a:r></a:p></p:sld>"},
        HostilePart{"external entity", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                       "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                                       "<a:t>&e;</a:t></p:sld>"},
        HostilePart{"deep nesting", DeepNesting(200000)},
        HostilePart{"not XML", QByteArray("\x00\x01\xff garbage <<<", 16)}));

// A part far over the part limit is read only up to it: its first words are
// found, the rest is never inflated.
TEST(SlideTextReaderTest, HugePartIsCutNotReadWhole)
{
    TempDir dir;
    QStringList paragraphs{QStringLiteral("opening words")};
    // Each filler paragraph is 700 characters: "filler " is 7 characters, repeated 100 times.
    const QString filler = QStringLiteral("filler ").repeated(100);
    // Paragraphs are added until their count times 700 reaches 6 MiB. That is 6,291,456 / 700,
    // rounded up to 8,988 paragraphs, with the closing words after them.
    while (paragraphs.size() * filler.size() < 6 * 1024 * 1024)
        paragraphs << filler;
    paragraphs << QStringLiteral("closing words");
    PackageBuilder builder = PackageBuilder::Minimal();
    AddSlides(builder, {{{QStringLiteral("x")}, {}}});
    builder.SetEntry(QStringLiteral("ppt/slides/slide1.xml"), SlideXml(paragraphs));
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(Save(dir, builder)));
    ASSERT_EQ(reader.Slides().size(), 1u);
    EXPECT_TRUE(reader.IsCut());
    EXPECT_TRUE(reader.Slides()[0].Text.startsWith(QStringLiteral("opening words")));
    EXPECT_FALSE(reader.Slides()[0].Text.contains(QStringLiteral("closing words")));
    // The text kept from the cut part must not exceed C_SlideText_MaxPartSize characters.
    EXPECT_LE(reader.Slides()[0].Text.size(), C_SlideText_MaxPartSize);
}

TEST(SlideTextReaderTest, TextOfAllSlidesStopsAtTheTotal)
{
    TempDir dir;
    const QString big = QStringLiteral("word ").repeated(60000); // 300,000 characters a slide
    // Five slides of 300,000 characters each give 1,500,000 characters before the short sixth
    // slide.
    std::vector<SlideSpec> slides(6, SlideSpec{{big}, {}});
    slides.back().paragraphs = QStringList{QStringLiteral("last slide")};
    PackageBuilder builder = PackageBuilder::Minimal();
    AddSlides(builder, slides);
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(Save(dir, builder)));
    ASSERT_EQ(reader.Slides().size(), 6u);
    EXPECT_TRUE(reader.IsCut());
    qsizetype total = 0;
    for (const TSlideText& slide : reader.Slides())
        total += slide.Text.size() + slide.Notes.size();
    // Summed over the text and notes of all slides, the cut lands exactly on
    // C_SlideText_MaxTextChars, and the last slide gets nothing.
    EXPECT_EQ(total, C_SlideText_MaxTextChars);
    EXPECT_TRUE(reader.Slides().back().Text.isEmpty());
}

TEST(SlideTextReaderTest, NotAnArchiveFailsAndThePackageIsNeverWritten)
{
    TempDir dir;
    const QString junk = dir.write(QStringLiteral("junk.pptx"), "not a zip at all");
    SlideTextReader reader;
    // A file that is not an archive fails and leaves no slides behind.
    EXPECT_FALSE(reader.Read(junk));
    EXPECT_TRUE(reader.Slides().empty());

    PackageBuilder builder = PackageBuilder::Minimal();
    AddSlides(builder, {{{QStringLiteral("text")}, {QStringLiteral("notes")}}});
    const QString file = Save(dir, builder);
    // The hash and the modification time are taken before reading; both must be the same
    // afterwards.
    const QByteArray before = Hash(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    ASSERT_TRUE(reader.Read(file));
    EXPECT_EQ(Hash(file), before);
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
}

// Known words on known slides of real decks.
struct CorpusSlide
{
    // file is relative to the corpus folder, and slideCount is the expected number of slides.
    // number is 1-based, with 0 meaning only the count is checked. inText and inNotes must appear
    // in that slide.
    const char* file;
    size_t slideCount;
    int number;
    const char* inText;
    const char* inNotes;
};

class SlideTextCorpusTest : public testing::TestWithParam<CorpusSlide>
{
};

TEST_P(SlideTextCorpusTest, KnownWordsOnKnownSlides)
{
    // The test is skipped, not failed, when no corpus is present.
    if (CorpusDir().isEmpty())
        GTEST_SKIP() << "no corpus beside the checkout";
    const CorpusSlide& expected = GetParam();
    SlideTextReader reader;
    ASSERT_TRUE(reader.Read(CorpusFile(expected.file))) << expected.file;
    ASSERT_EQ(reader.Slides().size(), expected.slideCount) << expected.file;
    if (expected.number == 0)
        return;
    // number is 1-based, so slide n is at index n - 1.
    const TSlideText& slide = reader.Slides()[static_cast<size_t>(expected.number - 1)];
    EXPECT_TRUE(slide.Text.contains(QString::fromUtf8(expected.inText))) << slide.Text.toStdString();
    EXPECT_TRUE(slide.Notes.contains(QString::fromUtf8(expected.inNotes))) << slide.Notes.toStdString();
}

// The last case has no slides at all and checks only the count.
INSTANTIATE_TEST_SUITE_P(
    Corpus, SlideTextCorpusTest,
    testing::Values(CorpusSlide{"PPTChecker/test/test_pptx/demo.pptx", 7, 1, "Polygons and Their Likes",
                                "Hello, my name is Anonymous."},
                    CorpusSlide{"PPTChecker/test/test_pptx/demo.pptx", 7, 7, "Squares have four equal sides", ""},
                    CorpusSlide{"PPTChecker/test/test_pptx/perfect_googleslides.pptx", 10, 1, "Google Slides author",
                                ""},
                    CorpusSlide{"python-pptx/features/steps/test_files/prs-notes.pptx", 1, 1, "", "Notes"},
                    CorpusSlide{"document-templates/sample/ru-RU/my/Образец презентации ONLYOFFICE.pptx", 8, 2,
                                "Американские индейцы", ""},
                    CorpusSlide{"python-pptx/tests/test_files/no-slides.pptx", 0, 0, "", ""}));
