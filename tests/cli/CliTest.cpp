// slidora-cli end to end: each subcommand against a real library and index,
// its exit statuses, and Ctrl+C stopping an operation as the stop button does.
#include "CliFixture.h"

#include "common/NV_LibraryLayout.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The file system's immutable mark (chattr +i); false where it cannot be set.
bool setImmutable(const QString& file, bool on)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // Only a descriptor is needed for the flag ioctls. Setting the mark needs privilege and file
    // system support, and where either is missing the result is false.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes. Every other inode flag read by GETFLAGS is written back
        // as it was.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
// Each category text has the form code-text. The trailing comments give the level-one index that
// libraryDir expects the category's packages to be filed under.
const QString Theme = QString::fromUtf8("ZTMB-主题模板");  // category 0
const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // 1
const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2

QJsonArray jsonArray(const QString& text)
{
    // Output that is not a JSON array gives an empty array. A broken output then fails a size
    // check instead of being read out of range.
    return QJsonDocument::fromJson(text.toUtf8()).array();
}
} // namespace

// ---- usage ----

struct UsageCase
{
    const char* name;
    QStringList arguments;
    int status;
};

class CliUsageTest : public CliFixture, public testing::WithParamInterface<UsageCase>
{
};

// Status 0 means success, 2 means a usage error and 1 means the operation ran but failed or was
// stopped. A usage error must always explain itself on stderr.
TEST_P(CliUsageTest, ExitStatus)
{
    const CliResult result = run(GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status) << result.err.toStdString();
    if (GetParam().status == 2) {
        EXPECT_FALSE(result.err.isEmpty());
    }
}

// The lambda names each instance after its case, for example
// Cases/CliUsageTest.ExitStatus/UnknownOption. Filters need a view and are refused on the bin.
// Index 9 is past the five categories and the bin.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    testing::Values(UsageCase{"NoCommand", {}, 2}, UsageCase{"Help", {"--help"}, 0},
                    UsageCase{"HelpOfCommand", {"help", "classify"}, 0}, UsageCase{"UnknownCommand", {"frobnicate"}, 2},
                    UsageCase{"UnknownOption", {"list", "--in", "0", "--colour"}, 2},
                    UsageCase{"MissingValue", {"list", "--in"}, 2}, UsageCase{"ListWithoutView", {"list"}, 2},
                    UsageCase{"UnknownCategory", {"list", "--in", "nonsense"}, 2},
                    UsageCase{"FiltersOnBin", {"list", "--in", "bin", "--stars", "2"}, 2},
                    UsageCase{"FiltersWithoutView", {"list", "--all", "--stars", "2"}, 2},
                    UsageCase{"UnknownAxisOption", {"list", "--in", "0", "--axis", "0=nope"}, 2},
                    UsageCase{"StarsOutOfRange", {"list", "--in", "0", "--stars", "6"}, 2},
                    UsageCase{"ImportNothingNamed", {"import"}, 2},
                    UsageCase{"ImportMissingPath", {"import", "/no/such/place"}, 2},
                    UsageCase{"RescanUnknown", {"rescan", "9"}, 2}, UsageCase{"ExportNoFolder", {"export"}, 2},
                    UsageCase{"ExportMissingFolder", {"export", "/no/such/folder", "--all"}, 2},
                    UsageCase{"ClassifyNothingToChange", {"classify", "--all"}, 2},
                    UsageCase{"ClassifyIntoBin", {"classify", "--all", "--set-category", "bin"}, 2},
                    UsageCase{"RemoveNothingNamed", {"remove"}, 2}, UsageCase{"InfoMissing", {"info", "/no/file"}, 2}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// ---- categories and info ----

TEST_F(CliFixture, CategoriesListsTheConfiguredTree)
{
    const CliResult result = run({"categories", "--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray categories = jsonArray(result.out);
    // The default settings give five categories, and index 2 has code SJTB. The plain listing also
    // shows the label that unclassified packages get.
    ASSERT_EQ(categories.size(), 5);
    EXPECT_EQ(categories.at(2).toObject().value("code").toString(), "SJTB");
    EXPECT_EQ(categories.at(0).toObject().value("axes").toArray().at(0).toObject().value("code").toString(), "ZT");
    EXPECT_TRUE(run({"categories"}).out.contains(QString::fromUtf8("暂待整理PPT")));
}

TEST_F(CliFixture, InfoDecodesWithoutImporting)
{
    // The keywords carry level-two options and the star level as code-text pairs separated by ';',
    // and the subject carries the ZT option. The decoded level2 array lists ZT02 first and BL02
    // second, and stars is 4.
    const QString file = makePackage("a.pptx", Theme, QString::fromUtf8("BL02-4:3标准;XJ-四级"), "red;blue",
                                     QString::fromUtf8("ZT02-科技"));
    const CliResult result = run({"info", "--json", file});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(info.value("level1Index").toInt(), 0);
    EXPECT_EQ(info.value("stars").toInt(), 4);
    EXPECT_EQ(info.value("level2").toArray().at(0).toObject().value("code").toString(), "ZT02");
    EXPECT_EQ(info.value("level2").toArray().at(1).toObject().value("code").toString(), "BL02");
    EXPECT_EQ(info.value("tags").toArray().size(), 2);
    EXPECT_TRUE(packagesIn(libraryDir(0)).isEmpty()) << "info must not import";

    const QString plain = makePackage("b.pptx", QString());
    EXPECT_TRUE(run({"info", plain}).out.contains(QString::fromUtf8("暂待整理PPT")));
    // The file has a package suffix but is not a zip. Because the path exists this is not a usage
    // error, so the failure must come back as status 1 rather than 2.
    QFile junk(tmp.file("in/junk.pptx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a zip");
    junk.close();
    EXPECT_EQ(run({"info", junk.fileName()}).status, 1);
}

// ---- import ----

TEST_F(CliFixture, ImportFilesEachPackageByItsCategory)
{
    // Subfolders of a named folder are walked, so sub/c.pptx is found. A package with no category
    // goes to index 5, which list reaches as --in bin.
    makePackage("folder/t.pptx", Theme);
    makePackage("folder/sub/c.pptx", Charts);
    makePackage("folder/none.pptx", QString());
    const QString single = makePackage("single.pptx", Logic);
    const CliResult result = run({"import", tmp.file("in/folder"), single});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The report counts the named files and the named folders separately (one each here) and then
    // the packages in all (four).
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("共添加 1 个素材"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("文件夹 1 个")));
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("已经完成素材添加")));
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("共计 4 个")));
    // When stderr is not a terminal, the tool must not draw its carriage-return progress line.
    EXPECT_FALSE(result.err.contains(QLatin1Char('\r'))) << "no progress line without a terminal";
    EXPECT_EQ(packagesIn(libraryDir(0)), QStringList{"t.pptx"});
    EXPECT_EQ(packagesIn(libraryDir(1)), QStringList{"single.pptx"});
    EXPECT_EQ(packagesIn(libraryDir(2)), QStringList{"c.pptx"});
    EXPECT_EQ(packagesIn(libraryDir(5)), QStringList{"none.pptx"});
    EXPECT_TRUE(QFileInfo::exists(single)) << "an import copies";
    EXPECT_EQ(listNames({"--in", "2"}), QStringList{"c.pptx"});
    EXPECT_EQ(listNames({"--in", "bin"}), QStringList{"none.pptx"});
    EXPECT_EQ(listNames({"--all"}).size(), 4);
}

TEST_F(CliFixture, ImportTakesAtMostOneHundredNamedPackages)
{
    QStringList files;
    // 101 named files are one over the limit. The whole import is refused with status 2 and
    // nothing is copied.
    for (int i = 0; i < 101; ++i)
        files << makePackage(QStringLiteral("many/p%1.pptx").arg(i), Theme);
    const CliResult refused = run(QStringList{"import"} + files);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(QString::fromUtf8("抱歉，每次最多可导入100个素材文件！")));
    EXPECT_TRUE(packagesIn(libraryDir(0)).isEmpty());

    // Dropping the last file leaves exactly 100, which is accepted.
    files.removeLast();
    const CliResult accepted = run(QStringList{"import"} + files);
    EXPECT_EQ(accepted.status, 0) << accepted.err.toStdString();
    EXPECT_EQ(packagesIn(libraryDir(0)).size(), 100);
    // Packages inside a named folder are not limited.
    makePackage("many/p100.pptx", Theme);
    // The folder now holds 101 packages, and they are imported on top of the 100 already there.
    // The 201 files show that packages of the same name are added beside the existing ones, not
    // put in their place.
    EXPECT_EQ(run({"import", tmp.file("in/many")}).status, 0);
    EXPECT_EQ(packagesIn(libraryDir(0)).size(), 201);
}

TEST_F(CliFixture, ProgressLineOnlyOnATerminal)
{
    for (int i = 0; i < 40; ++i)
        makePackage(QStringLiteral("tty/p%1.pptx").arg(i), Theme);
    // script(1) runs the command on a pseudo-terminal. With -q, -e and -c it stays quiet, passes
    // the exit code on and sends its typescript to /dev/null, so the terminal output arrives on
    // script's stdout.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the tool a terminal";
    QProcess process;
    process.setProcessEnvironment(environment());
    const QString command = QStringLiteral("'%1/slidora-cli' import '%2'").arg(BuildBinDir(), tmp.file("in/tty"));
    process.start(script, {"-qec", command, "/dev/null"});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString shown = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << shown.toStdString();
    // Forty packages make the line redraw several times, each redraw starting with \r, and 100%
    // shows the line reached the end.
    EXPECT_TRUE(shown.contains(QStringLiteral("\rimport ["))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("100%")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("共计 40 个")));
}

TEST_F(CliFixture, ImportOfFolderWithoutPackagesReportsZero)
{
    QDir().mkpath(tmp.file("in/empty"));
    const CliResult result = run({"import", tmp.file("in/empty")});
    // An empty folder is not an error: the status is 0 and the summary reports a count of zero.
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("共计 0 个")));
}

// ---- list and count ----

class CliViewTest : public CliFixture
{
protected:
    // The library is a, b and c in category 0 with 3, 3 and 5 stars, BL01, BL02 and no BL option,
    // and tags red, blue+red and blue. d sits in category 2 with nothing set. Every view below is
    // checked against this table.
    void SetUp() override
    {
        CliFixture::SetUp();
        makePackage("v/a.pptx", Theme, QString::fromUtf8("BL01-16:9宽屏;XJ-三级"), "red");
        makePackage("v/b.pptx", Theme, QString::fromUtf8("BL02-4:3标准;XJ-三级"), "blue;red");
        makePackage("v/c.pptx", Theme, QString::fromUtf8("XJ-五级"), "blue");
        makePackage("v/d.pptx", Charts);
        // ASSERT in SetUp ends the test at once, because every case depends on this import.
        ASSERT_EQ(run({"import", tmp.file("in/v")}).status, 0);
    }
};

struct ViewCase
{
    const char* name;
    QStringList arguments;
    QStringList expected;
};

class CliFilterTest : public CliViewTest, public testing::WithParamInterface<ViewCase>
{
};

TEST_P(CliFilterTest, ListsTheMatchingClips)
{
    EXPECT_EQ(listNames(GetParam().arguments), GetParam().expected);
}

// The code match ignores case (sjtb). 1=0 picks option 0 of axis 1, BL01, so only a. 1=none
// matches a clip with no option on that axis, c. FiltersAddUp intersects: red gives a and b, 3
// stars keeps a and b, and 1=1 (BL02) leaves b.
INSTANTIATE_TEST_SUITE_P(
    Views, CliFilterTest,
    testing::Values(ViewCase{"Category", {"--in", "0"}, {"a.pptx", "b.pptx", "c.pptx"}},
                    ViewCase{"CategoryByCode", {"--in", "sjtb"}, {"d.pptx"}},
                    ViewCase{"CategoryByText", {"--in", QString::fromUtf8("主题模板")}, {"a.pptx", "b.pptx", "c.pptx"}},
                    ViewCase{"Stars", {"--in", "0", "--stars", "3"}, {"a.pptx", "b.pptx"}},
                    ViewCase{"AxisByCode", {"--in", "0", "--axis", "BL=BL02"}, {"b.pptx"}},
                    ViewCase{"AxisByPosition", {"--in", "0", "--axis", "1=0"}, {"a.pptx"}},
                    ViewCase{"AxisNone", {"--in", "0", "--axis", "1=none"}, {"c.pptx"}},
                    ViewCase{"Tag", {"--in", "0", "--tag", "blue"}, {"b.pptx", "c.pptx"}},
                    ViewCase{
                        "FiltersAddUp", {"--in", "0", "--tag", "red", "--stars", "3", "--axis", "1=1"}, {"b.pptx"}},
                    ViewCase{"EmptyBin", {"--in", "5"}, {}}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(CliViewTest, ListJsonAndTable)
{
    // Five stars leaves only c. Its row carries its star level, its category's code and its one
    // tag.
    const CliResult json = run({"list", "--in", "0", "--stars", "5", "--json"});
    ASSERT_EQ(json.status, 0);
    const QJsonArray rows = jsonArray(json.out);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toObject().value("stars").toInt(), 5);
    EXPECT_EQ(rows.at(0).toObject().value("category").toObject().value("code").toString(), "ZTMB");
    EXPECT_EQ(rows.at(0).toObject().value("tags").toArray(), QJsonArray{"blue"});
    const CliResult table = run({"list", "--in", "0"});
    // The table is a header line starting with FILE plus one line per clip, so 1 + 3 gives four
    // newlines.
    EXPECT_TRUE(table.out.startsWith("FILE"));
    EXPECT_EQ(table.out.count(QLatin1Char('\n')), 4);
}

TEST_F(CliViewTest, CountsViewsAndCategories)
{
    // count applies the filters: red matches a and b, giving 2. With --json and no view it keys
    // the counts by level-one folder name and adds a total.
    EXPECT_EQ(run({"count", "--in", "0", "--tag", "red"}).out.trimmed(), "2");
    const QJsonObject counts = QJsonDocument::fromJson(run({"count", "--json"}).out.toUtf8()).object();
    EXPECT_EQ(counts.value(TNV_LibraryLayout::Level1DirName(0)).toInt(), 3);
    EXPECT_EQ(counts.value(TNV_LibraryLayout::Level1DirName(2)).toInt(), 1);
    EXPECT_EQ(counts.value("total").toInt(), 4);
}

// ---- classify ----

TEST_F(CliViewTest, ClassifyByPathWritesPackageAndIndex)
{
    const QString a = libraryDir(0) + "/a.pptx";
    // --remove-tag RED removes red, so tag removal ignores case, and a ends up carrying only
    // green. Position 1 of level2 is the BL axis.
    const CliResult result =
        run({"classify", "--set-stars", "1", "--set-axis", "BL=BL04", "--add-tag", "green", "--remove-tag", "RED", a});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("已经完成素材标记")));
    // The package itself carries the change: decode it afresh.
    const QJsonObject info = QJsonDocument::fromJson(run({"info", "--json", a}).out.toUtf8()).object();
    EXPECT_EQ(info.value("stars").toInt(), 1);
    EXPECT_EQ(info.value("level2").toArray().at(1).toObject().value("code").toString(), "BL04");
    EXPECT_EQ(info.value("tags").toArray(), QJsonArray{"green"});
    EXPECT_EQ(listNames({"--in", "0", "--stars", "1"}), QStringList{"a.pptx"});
    EXPECT_EQ(listNames({"--in", "0", "--tag", "red"}), QStringList{"b.pptx"});
}

TEST_F(CliViewTest, ClassifyByViewAndIntoAnotherCategory)
{
    // Blue selects b and c, and the view-wide classify gives both 2 stars.
    ASSERT_EQ(run({"classify", "--in", "0", "--tag", "blue", "--set-stars", "2"}).status, 0);
    EXPECT_EQ(listNames({"--in", "0", "--stars", "2"}), (QStringList{"b.pptx", "c.pptx"}));

    // Setting a new category moves the file into the charts folder as well as rewriting its
    // category text. info then decodes index 2 from the moved file.
    const CliResult moved = run({"classify", "--set-category", "SJTB", libraryDir(0) + "/c.pptx"});
    ASSERT_EQ(moved.status, 0) << moved.err.toStdString();
    EXPECT_TRUE(moved.out.contains(QString::fromUtf8("已经完成素材分类标记")));
    EXPECT_EQ(packagesIn(libraryDir(2)), (QStringList{"c.pptx", "d.pptx"}));
    EXPECT_EQ(listNames({"--in", "2"}), (QStringList{"c.pptx", "d.pptx"}));
    const QJsonObject info =
        QJsonDocument::fromJson(run({"info", "--json", libraryDir(2) + "/c.pptx"}).out.toUtf8()).object();
    EXPECT_EQ(info.value("level1Index").toInt(), 2);
}

TEST_F(CliViewTest, ClassifyRefusesAnOptionTheClipsCategoryLacks)
{
    const QString d = libraryDir(2) + "/d.pptx";
    // The charts category has no options of the theme-template kind.
    const CliResult result = run({"classify", "--set-axis", QString::fromUtf8("ZT=商务"), d});
    // ZT is an axis of category 0 only, so asking it of d in category 2 is a usage error. A path
    // outside the library is refused the same way.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(run({"classify", "--set-stars", "2", tmp.file("in/v/d.pptx")}).status, 2) << "not a library clip";
}

// ---- export and remove ----

TEST_F(CliViewTest, ExportCopiesWithNumberedNames)
{
    QDir().mkpath(tmp.file("out"));
    // Three stars selects a and b. Exporting a again into the same folder keeps the first copy and
    // names the second a (1).pptx.
    const CliResult first = run({"export", tmp.file("out"), "--in", "0", "--stars", "3"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QString::fromUtf8("共计 2 个")));
    ASSERT_EQ(run({"export", tmp.file("out"), libraryDir(0) + "/a.pptx"}).status, 0);
    EXPECT_EQ(packagesIn(tmp.file("out")), (QStringList{"a (1).pptx", "a.pptx", "b.pptx"}));
    EXPECT_EQ(packagesIn(libraryDir(0)).size(), 3) << "export leaves the library alone";
}

TEST_F(CliViewTest, RemoveSendsToTrashAndDropsFromViews)
{
    // Blue selects b and c. They move into the XDG trash under tmp/data, and the index drops them.
    const CliResult result = run({"remove", "--in", "0", "--tag", "blue"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("已经完成素材清理")));
    EXPECT_EQ(packagesIn(libraryDir(0)), QStringList{"a.pptx"});
    EXPECT_EQ(packagesIn(trashFiles()), (QStringList{"b.pptx", "c.pptx"}));
    EXPECT_EQ(listNames({"--in", "0"}), QStringList{"a.pptx"});
    EXPECT_FALSE(QFileInfo::exists(libraryDir(0) + "/Backup")) << "the run's backups are gone";
}

// ---- packages left alone are named with their reason ----

TEST_F(CliViewTest, EachPackageLeftAloneIsNamedWithItsReason)
{
    const QString a = libraryDir(0) + "/a.pptx";
    const QString b = libraryDir(0) + "/b.pptx";
    const QString c = libraryDir(0) + "/c.pptx";
    // No write bit at all: read-only even for root.
    ASSERT_TRUE(QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // A file named ~$ plus the package's name beside the package marks it as open in an office
    // program, and the tool reports it as in use.
    tmp.write("lock", "office");
    ASSERT_TRUE(QFile::copy(tmp.file("lock"), libraryDir(0) + "/~$b.pptx")); // open in an office program

    // Of the three, a is read-only, b is in use and c is written: one success, two failures and
    // status 1. Only the failures are named on stderr, each with its path and reason.
    const CliResult written = run({"classify", "--set-stars", "2", a, b, c});
    EXPECT_EQ(written.status, 1);
    EXPECT_TRUE(written.out.contains(QString::fromUtf8("成功 1 个，失败 2 个"))) << written.out.toStdString();
    EXPECT_TRUE(written.err.contains(a + ": not written: read-only")) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains(b + ": not written: in use")) << written.err.toStdString();
    EXPECT_FALSE(written.err.contains(c)) << "a package written is not named";

    // A category move rewrites the package too, so read-only a fails here as well.
    const CliResult moved = run({"classify", "--set-category", "SJTB", a});
    EXPECT_EQ(moved.status, 1);
    EXPECT_TRUE(moved.err.contains(a + ": not written: read-only")) << moved.err.toStdString();

    // Where nothing can be created, even by root.
    const CliResult exported = run({"export", "/proc", a, c});
    // Nothing can be created under /proc, so both packages fail. c is checked only for being
    // named, not for the reason given.
    EXPECT_EQ(exported.status, 1);
    EXPECT_TRUE(exported.err.contains(a + ": not exported: nothing can be created in folder /proc"))
        << exported.err.toStdString();
    EXPECT_TRUE(exported.err.contains(c + ": not exported:")) << exported.err.toStdString();

    // A package nothing may rename or delete (even root), where the file system allows the mark.
    if (!setImmutable(c, true))
        GTEST_SKIP() << "cannot mark a file immutable here";
    const CliResult removed = run({"remove", c});
    // The mark is cleared straight after the run and before any check, so that a failed ASSERT
    // cannot leave a file the temporary folder's cleanup cannot delete.
    setImmutable(c, false);
    EXPECT_EQ(removed.status, 1);
    EXPECT_TRUE(removed.err.contains(c + ": not removed: could not be moved to the trash"))
        << removed.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(c));
}

TEST_F(CliFixture, AnImportNamesThePackagesItCouldNotPlace)
{
    const QString chart = makePackage("drop/chart.pptx", QString::fromUtf8("SJTB-数据图表"));
    makePackage("drop/theme.pptx", QString::fromUtf8("ZTMB-主题模板"));
    // The removal that follows only works after this first run has made the folders.
    ASSERT_EQ(run({"count"}).status, 0); // makes the library folders
    // The charts folder cannot be made: a file holds its name.
    ASSERT_TRUE(QDir(libraryDir(2)).removeRecursively());
    tmp.write("blocker", "x");
    ASSERT_TRUE(QFile::copy(tmp.file("blocker"), libraryDir(2)));

    // theme.pptx still reaches category 0. Only chart is named, together with the folder it
    // needed.
    const CliResult result = run({"import", tmp.file("in/drop")});
    EXPECT_TRUE(result.err.contains(chart + ": not placed in the library: folder " + libraryDir(2) + " does not exist"))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("theme.pptx")) << result.err.toStdString();
    EXPECT_EQ(packagesIn(libraryDir(0)), QStringList{"theme.pptx"});
}

// A package whose path in the library is longer than the index keeps is still
// put in place, named on stderr and left out of the count; the rest is indexed.
TEST_F(CliFixture, AnImportNamesThePackagesTheIndexCouldNotKeep)
{
    // Three folder names of 120 characters plus a 200-character file name push the long package's
    // path past 560 characters, while short.pptx stays much shorter.
    const QString deep = tmp.file((QString(120, u'd') + u'/').repeated(3) + "library");
    ASSERT_TRUE(QDir().mkpath(deep));
    {
        // Only the library root from SetUp is overridden. Closing the braces destroys the
        // QSettings object, which writes the file before the tool starts.
        QSettings settings(tmp.file("config/Norvel/Slidora.conf"), QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(C_Reg_SoftKey_MyPPTClipDir), deep);
    }
    makePackage("drop/short.pptx", QString::fromUtf8("ZTMB-主题模板"));
    const QString longName = QString(200, u'n') + ".pptx";
    makePackage("drop/" + longName, QString::fromUtf8("ZTMB-主题模板"));

    const CliResult result = run({"import", tmp.file("in/drop")});
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("共计 1 个"))) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(longName + ": not indexed")) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("short.pptx")) << result.err.toStdString();
    const QString themes =
        deep + "/" + QString::fromUtf16(C_MyClipDir_Name) + "/" + TNV_LibraryLayout::Level1DirName(0);
    EXPECT_EQ(packagesIn(themes), (QStringList{longName, "short.pptx"}));
    EXPECT_EQ(listNames({"--in", "0"}), QStringList{"short.pptx"});
}

// ---- rescan ----

TEST_F(CliViewTest, RescanIndexesAndRefilesHandCopiedPackages)
{
    // Both packages are copied into the charts folder without the tool. x carries category 1 and y
    // category 2. Rescanning category 2 by its text indexes y, refiles x into category 1's folder
    // and reports 3 packages (d, x and y).
    QFile::copy(makePackage("hand/x.pptx", Logic), libraryDir(2) + "/x.pptx");
    QFile::copy(makePackage("hand/y.pptx", Charts), libraryDir(2) + "/y.pptx");
    const CliResult result = run({"rescan", QString::fromUtf8("数据图表")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("PPT数据图表: 已经完成素材更新")));
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("共计 3 个")));
    EXPECT_EQ(listNames({"--in", "2"}), (QStringList{"d.pptx", "y.pptx"}));
    EXPECT_EQ(listNames({"--in", "1"}), QStringList{"x.pptx"});
    EXPECT_EQ(packagesIn(libraryDir(1)), QStringList{"x.pptx"});
}

// ---- Ctrl+C ----

class CliStopTest : public CliFixture
{
protected:
    // Starts `arguments`, waits until `ready` holds, then sends SIGINT `presses` times.
    CliResult interrupt(const QStringList& arguments, const std::function<bool()>& ready, int presses)
    {
        QProcess process;
        start(process, arguments);
        // ready() is polled every 5 ms up to 3000 times, about 15 s, and polling stops early if
        // the tool has already ended. The signals are sent even if ready() never became true.
        for (int i = 0; i < 3000 && !ready() && process.state() == QProcess::Running; ++i)
            QThread::msleep(5);
        for (int i = 0; i < presses; ++i) {
            // Apart, so that the kernel does not merge two pending signals into one.
            if (i > 0)
                QThread::msleep(10);
            ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        }
        process.waitForFinished(120000);
        // The tests expect status 1, so the tool must catch SIGINT and exit normally. Dying from
        // the signal would show up here as -1.
        return CliResult{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                         QString::fromUtf8(process.readAllStandardOutput()),
                         QString::fromUtf8(process.readAllStandardError())};
    }

    void makeMany(int count)
    {
        // Names padded to three digits, p000 to p999, make name order match creation order, which
        // StoppedLevel2WriteIsUndone relies on.
        for (int i = 0; i < count; ++i)
            makePackage(QStringLiteral("big/p%1.pptx").arg(i, 3, 10, QLatin1Char('0')), Theme);
    }
};

TEST_F(CliStopTest, StoppedImportUndoesItsCopies)
{
    // Enough packages that the copy phase outlasts a busy machine's delay
    // between seeing the first copies and the signal arriving.
    constexpr int packages = 1000;
    makeMany(packages);
    // The stop comes once three copies exist. Afterwards the copies made are gone, the index count
    // is 0 and all 1000 sources remain.
    const CliResult result = interrupt(
        {"import", tmp.file("in/big")}, [&] { return packagesIn(libraryDir(0)).size() >= 3; }, 1);
    EXPECT_EQ(result.status, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains("stopped")) << result.err.toStdString();
    EXPECT_TRUE(packagesIn(libraryDir(0)).isEmpty());
    EXPECT_EQ(run({"count", "--in", "0"}).out.trimmed(), "0");
    EXPECT_EQ(packagesIn(tmp.file("in/big")).size(), packages) << "the sources stay";
}

TEST_F(CliStopTest, StoppedRemovalBringsEverythingBack)
{
    makeMany(200);
    ASSERT_EQ(run({"import", tmp.file("in/big")}).status, 0);
    // The stop comes once three packages reach the trash. All 200 come back, both in the folder
    // and in the index.
    const CliResult result = interrupt(
        {"remove", "--in", "0"}, [&] { return packagesIn(trashFiles()).size() >= 3; }, 1);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("已经终止清理")));
    EXPECT_EQ(packagesIn(libraryDir(0)).size(), 200);
    EXPECT_EQ(run({"count", "--in", "0"}).out.trimmed(), "200");
}

TEST_F(CliStopTest, StoppedLevel2WriteIsUndone)
{
    makeMany(300);
    ASSERT_EQ(run({"import", tmp.file("in/big")}).status, 0);
    // The pause, with the time taken after it, keeps the import's modification times from counting
    // as rewrites. rewritten holds once three files were changed after started.
    QThread::msleep(20);
    const QDateTime started = QDateTime::currentDateTime();
    const auto rewritten = [&] {
        int count = 0;
        for (const QFileInfo& file : QDir(libraryDir(0)).entryInfoList({"*.pptx"}, QDir::Files))
            count += file.lastModified() > started ? 1 : 0;
        return count >= 3;
    };
    const CliResult result =
        interrupt({"classify", "--in", "0", "--set-axis", "1=BL02", "--set-stars", "4"}, rewritten, 1);
    EXPECT_EQ(result.status, 1) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromUtf8("已经终止标记")));
    // Every package written before the stop has its earlier texts back, and the index its earlier rows.
    EXPECT_EQ(run({"count", "--in", "0", "--stars", "4"}).out.trimmed(), "0");
    EXPECT_EQ(run({"count", "--in", "0", "--axis", "1=BL02"}).out.trimmed(), "0");
    for (const QString& name : packagesIn(libraryDir(0))) {
        const QJsonObject info =
            QJsonDocument::fromJson(run({"info", "--json", libraryDir(0) + "/" + name}).out.toUtf8()).object();
        ASSERT_EQ(info.value("stars").toInt(), 0) << name.toStdString();
        // Names compare as strings. p000 to p010 do not exceed "p010", so p011 is still checked
        // and then the loop ends, which makes twelve packages checked.
        if (name > "p010")
            break; // the first packages are the ones written before the stop
    }
}

TEST_F(CliStopTest, SecondCtrlCAbortsAtOnce)
{
    // A stopped removal restores what it removed, which takes a while: the
    // second press comes during that and ends the process at once.
    makeMany(400);
    ASSERT_EQ(run({"import", tmp.file("in/big")}).status, 0);
    // The first SIGINT comes once 250 packages reach the trash and starts their restore. The
    // second, 10 ms later, must end the process during that restore with status 1 and "aborted" on
    // stderr.
    const CliResult result = interrupt(
        {"remove", "--in", "0"}, [&] { return packagesIn(trashFiles()).size() >= 250; }, 2);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("aborted")) << result.err.toStdString();
}
