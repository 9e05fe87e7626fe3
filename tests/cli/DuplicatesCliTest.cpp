// slidora-cli's duplicates: the import's count of packages already in the
// library, --skip-duplicates leaving them out, and the groups of equal
// content as text and JSON with the clips' paths.
#include "CliFixture.h"

#include "support/ClassifiedPackage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString Theme = QString::fromUtf8("ZTMB-主题模板");  // category 0
const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // 1
const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2

class DuplicatesCli : public CliFixture
{
protected:
    // A package in tmp/in whose one slide says `slide`.
    QString deck(const QString& name, const QString& category, const QByteArray& slide) const
    {
        const QString file = tmp.file(QStringLiteral("in/") + name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(ClassifiedPackage({QString(), QString(), category})
                        .AddThumbnail()
                        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), slide)
                        .Save(file));
        return file;
    }
    void SetUp() override
    {
        CliFixture::SetUp();
        deck("d/a.pptx", Theme, "alpha");
        deck("d/b.pptx", Charts, "alpha");
        deck("d/c.pptx", Logic, "beta");
        deck("d/e.pptx", QString(), "gamma");
        deck("d/f.pptx", Theme, "gamma");
    }
};
} // namespace

TEST_F(DuplicatesCli, ImportCountsThemAndDuplicatesListsTheGroups)
{
    const CliResult imported = run({"import", tmp.file("in/d")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QString::fromUtf8("共计 5 个")));
    // b repeats a and f repeats e within the one import.
    EXPECT_TRUE(imported.out.contains("already in the library (same content): 2")) << imported.out.toStdString();

    const CliResult text = run({"duplicates"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << text.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("  2 clips"));
    EXPECT_EQ(lines[0].indexOf(u' '), 32) << "the key comes first";
    EXPECT_EQ(lines.last(), "2 groups, 4 clips");

    const CliResult json = run({"duplicates", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray groups = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(groups.size(), 2) << json.out.toStdString();
    // Groups in the order of their first paths; each path where the clip lies.
    const QJsonArray first = groups[0].toObject().value("files").toArray();
    const QJsonArray second = groups[1].toObject().value("files").toArray();
    EXPECT_EQ(first.toVariantList(), (QVariantList{libraryDir(0) + "/a.pptx", libraryDir(2) + "/b.pptx"}));
    EXPECT_EQ(second.toVariantList(), (QVariantList{libraryDir(0) + "/f.pptx", libraryDir(5) + "/e.pptx"}));
    EXPECT_EQ(groups[0].toObject().value("key").toString().size(), 32);
    EXPECT_TRUE(lines.contains("  " + libraryDir(2) + "/b.pptx"));
}

TEST_F(DuplicatesCli, SkipDuplicatesLeavesThemOutCountsAndNamesThem)
{
    ASSERT_EQ(run({"import", tmp.file("in/d/a.pptx"), tmp.file("in/d/c.pptx")}).status, 0);
    // Named one by one, the packages keep this order (a folder's walk has none).
    QStringList drop{"import", "--skip-duplicates"};
    for (const char* name : {"a", "b", "c", "e", "f"})
        drop << tmp.file(QStringLiteral("in/d/%1.pptx").arg(QLatin1String(name)));
    const CliResult skipped = run(drop);
    ASSERT_EQ(skipped.status, 0) << skipped.err.toStdString();
    // a and c are in the library; b repeats a; f repeats e of this import.
    EXPECT_TRUE(skipped.out.contains("left out, already in the library: 4")) << skipped.out.toStdString();
    EXPECT_TRUE(skipped.out.contains(QString::fromUtf8("共计 1 个")));
    EXPECT_TRUE(skipped.err.contains(tmp.file("in/d/b.pptx") +
                                     ": left out: the same content is in the library "
                                     "already: " +
                                     libraryDir(0) + "/a.pptx"))
        << skipped.err.toStdString();
    EXPECT_TRUE(skipped.err.contains(tmp.file("in/d/f.pptx") +
                                     ": left out: the same content is in the library "
                                     "already: " +
                                     tmp.file("in/d/e.pptx")))
        << "f repeats e, which comes first in this import";
    EXPECT_EQ(packagesIn(libraryDir(0)), QStringList{"a.pptx"});
    EXPECT_TRUE(packagesIn(libraryDir(2)).isEmpty());
    EXPECT_EQ(packagesIn(libraryDir(5)), QStringList{"e.pptx"});
    EXPECT_EQ(listNames({"--all"}), (QStringList{"a.pptx", "c.pptx", "e.pptx"}));

    const CliResult none = run({"duplicates", "--json"});
    ASSERT_EQ(none.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(none.out.toUtf8()).array().size(), 0) << none.out.toStdString();
    EXPECT_EQ(run({"duplicates"}).out.trimmed(), "0 groups, 0 clips");

    // Without the flag the same drop is taken whole, as before.
    const CliResult taken = run({"import", tmp.file("in/d")});
    ASSERT_EQ(taken.status, 0);
    EXPECT_TRUE(taken.out.contains(QString::fromUtf8("共计 5 个")));
    EXPECT_TRUE(taken.out.contains("already in the library (same content): 5"));
}
