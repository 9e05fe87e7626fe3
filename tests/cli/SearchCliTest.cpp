// slidora-cli search: clips found by the words of their slides and notes,
// narrowed to categories, printed as lines or JSON; the first search after an
// import of a library whose text index never saw it whole rebuilds it.
#include "CliFixture.h"

#include "common/NV_LibraryLayout.h"
#include "support/ClassifiedPackage.h"
#include "support/SlideDeck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The comments give the number that `--in` takes for each category; `--in 1` below selects
// plan.pptx through this one.
const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // level-1 index 1
const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2

// Each case starts from one import of three clips. "budget" appears in plan (in Logic) and in
// other (in Charts), so a category filter can tell them apart.
class SearchCli : public CliFixture
{
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        // Each slide is given as its slide texts, then its notes texts. The "ask about" search
        // below matches only plan's notes.
        deck("in/plan.pptx", Logic, {{{"Annual plan"}, {}}, {{"Budget review"}, {"Ask about the budget"}}});
        deck("in/market.pptx", Charts, {{{QString::fromUtf8("中国市场分析报告")}, {}}});
        deck("in/other.pptx", Charts, {{{"Unrelated budget words"}, {}}});
        // A failed import here is a fatal failure in SetUp, so the test body does not run.
        const CliResult imported = run({"import", tmp.file("in")});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    }

    void deck(const QString& name, const QString& category, const std::vector<SlideSpec>& slides) const
    {
        // The deck names carry a subfolder, so the folder is made before saving.
        const QString file = tmp.file(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        PackageBuilder builder = ClassifiedPackage({{}, {}, category, {}});
        AddSlides(builder, slides);
        ASSERT_TRUE(builder.AddThumbnail().Save(file));
    }
};

} // namespace

// The first search after the import reports the rebuild on stderr. Its output is the clip path,
// one indented line per matching slide, then a count. "annual" matching "Annual plan" shows the
// match ignores case.
TEST_F(SearchCli, PrintsClipSlideAndSnippet)
{
    const CliResult result = run({"search", "annual"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("rebuilt")) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << result.out.toStdString();
    EXPECT_EQ(lines[0], libraryDir(1) + "/plan.pptx");
    EXPECT_EQ(lines[1], "    slide 1: Annual plan");
    EXPECT_EQ(lines[2], "1 clip");

    // The index is whole now: no second rebuild.
    const CliResult again = run({"search", QString::fromUtf8("市场")});
    ASSERT_EQ(again.status, 0);
    EXPECT_FALSE(again.err.contains("rebuilt"));
    // 市场 is found inside an unspaced Chinese title, so matching is not limited to whole
    // space-separated words.
    EXPECT_TRUE(again.out.contains(libraryDir(2) + "/market.pptx"));
    EXPECT_TRUE(again.out.contains(QString::fromUtf8("slide 1: 中国市场分析报告")));
}

TEST_F(SearchCli, JsonAndCategories)
{
    const CliResult all = run({"search", "budget", "--json"});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const QJsonArray hits = QJsonDocument::fromJson(all.out.toUtf8()).array();
    // Two hits, not three: plan's title and notes matches are on the same slide and give one
    // entry.
    ASSERT_EQ(hits.size(), 2) << all.out.toStdString();
    QStringList files;
    for (const QJsonValue& hit : hits)
        files << QFileInfo(hit["file"].toString()).fileName();
    // Sorted because the test does not rely on the order of the hits.
    files.sort();
    EXPECT_EQ(files, (QStringList{"other.pptx", "plan.pptx"}));

    const CliResult logic = run({"search", "budget", "--in", "1", "--json"});
    ASSERT_EQ(logic.status, 0);
    const QJsonArray one = QJsonDocument::fromJson(logic.out.toUtf8()).array();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0]["file"].toString(), libraryDir(1) + "/plan.pptx");
    // The hit points at the slide text, not the notes, and the snippet is that slide's text.
    EXPECT_EQ(one[0]["slide"].toInt(), 2);
    EXPECT_FALSE(one[0]["notes"].toBool());
    EXPECT_EQ(one[0]["snippet"].toString(), "Budget review");

    const CliResult notes = run({"search", "ask about", "--json"});
    const QJsonArray inNotes = QJsonDocument::fromJson(notes.out.toUtf8()).array();
    ASSERT_EQ(inNotes.size(), 1);
    EXPECT_TRUE(inNotes[0]["notes"].toBool());

    // Repeated `--in` options add categories together. "bin" is accepted, and none of these clips
    // is in it.
    const CliResult both = run({"search", "budget", "--in", "1", "--in", "2"});
    EXPECT_TRUE(both.out.endsWith("2 clips\n")) << both.out.toStdString();
    const CliResult bin = run({"search", "budget", "--in", "bin"});
    EXPECT_TRUE(bin.out.endsWith("0 clips\n")) << bin.out.toStdString();
}

TEST_F(SearchCli, UsageErrors)
{
    // A missing query and an unknown category name both end with status 2.
    EXPECT_EQ(run({"search"}).status, 2);
    EXPECT_EQ(run({"search", "budget", "--in", "no-such-category"}).status, 2);
}
