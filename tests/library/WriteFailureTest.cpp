// A classification write that fails after the byte copy was made, by a failing
// rewrite (the file size limit stands in for a full disk) or a failing index
// update (the index is gone): the byte copy beside the package holds the
// package as it was before the write, again after a second failure, and no
// temporary file is left anywhere. Also for a package that is a link.
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"
#include "support/PackageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace {

enum class Failure { Rewrite, Row };

struct Case
{
    const char* name;
    Failure failure;
    bool linked; // the package in the library is a symbolic link to a file elsewhere
};

const Case Cases[] = {
    {"RewriteFails", Failure::Rewrite, false},
    {"RewriteOfALinkFails", Failure::Rewrite, true},
    {"RowFails", Failure::Row, false},
    {"RowOfALinkFails", Failure::Row, true},
};

void PrintTo(const Case& entry, std::ostream* out)
{
    *out << entry.name;
}

// Writes past `limit` bytes of any file fail while it lives, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 limit) : FHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        struct rlimit limited = FSaved;
        limited.rlim_cur = static_cast<rlim_t>(limit);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit FSaved = {};
    void (*FHandler)(int);
};

class FailedWrite : public LibraryFixture, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // Larger than the index file, so that the limit that stops the
        // package's rewrite never stops a write of the index.
        FLimit = QFileInfo(tmp.file("index.fdb")).size() + 256 * 1024;
        const QString dropped = tmp.file("drop/w.pptx");
        QDir().mkpath(tmp.file("drop"));
        ASSERT_TRUE(PackageBuilder::Minimal()
                        .AddCoreProperties({"", "BL02-4:3标准", Cat::Logic, "", "tester"})
                        .AddThumbnail()
                        .AddEntry("ppt/media/noise.bin", randomBytes(static_cast<int>(FLimit) + 256 * 1024),
                                  PackageBuilder::Compression::Stored)
                        .Save(dropped));
        ASSERT_TRUE(import({tmp.file("drop")}));
        ASSERT_EQ(listFolder(1), 1);
        package = level1Dir(1) + "/w.pptx";
        backup = level1Dir(1) + "/Backup/w.pptx.bak";
        if (GetParam().linked) {
            const QString elsewhere = tmp.file("elsewhere/w.pptx");
            QDir().mkpath(tmp.file("elsewhere"));
            ASSERT_TRUE(QFile::rename(package, elsewhere));
            ASSERT_TRUE(QFile::link(elsewhere, package));
        }
    }

    bool Write(int& written)
    {
        TIntegerList selection = allRows();
        if (GetParam().failure == Failure::Rewrite) {
            const FileSizeLimit limit(FLimit);
            return mgr->WritePPTAndDB(&selection, false, written);
        }
        data->UnConnDB();
        const bool done = mgr->WritePPTAndDB(&selection, false, written);
        data->ConnDB();
        return done;
    }

    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QString package, backup;

private:
    qint64 FLimit = 0;
};

TEST_P(FailedWrite, KeepsTheByteCopyOfThePackageAsItWasBefore)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(mgr->DBMgr()->Count(), 1);
        mgr->DBMgr()->Items(0)->SetXingLevel(round + 2);
        const QByteArray before = ReadAll(package);
        int written = -1;
        ASSERT_TRUE(Write(written));
        EXPECT_EQ(written, 0);

        EXPECT_FALSE(QFileInfo(backup).isSymLink());
        EXPECT_EQ(ReadAll(backup), before);
        EXPECT_EQ(Entries(level1Dir(1) + "/Backup"), QStringList({"w.pptx.bak"}));
        EXPECT_EQ(Entries(level1Dir(1)), QStringList({"Backup", "w.pptx"}));
        EXPECT_EQ(QFileInfo(package).isSymLink(), GetParam().linked);
        if (GetParam().failure == Failure::Rewrite) {
            EXPECT_EQ(ReadAll(package), before);
        } else {
            EXPECT_TRUE(textsOf(package)[1].contains(QString::fromUtf8("XJ-%1级").arg(round == 1 ? "三" : "四")));
        }
    }
    if (GetParam().linked) {
        EXPECT_EQ(Entries(tmp.file("elsewhere")), QStringList({"w.pptx"}));
    }
    ASSERT_EQ(listFolder(1), 1);
    EXPECT_EQ(mgr->DBMgr()->Items(0)->XingLevel, 0) << "the index keeps the row as it was";
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedWrite, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Where no safety copy can be made (here a file stands where the Backup folder
// belongs), the package is left as it is and counted as not written.
TEST_F(LibraryFixture, APackageWithoutItsSafetyCopyIsNotRewritten)
{
    const QString dropped = tmp.file("drop/s.pptx");
    QDir().mkpath(tmp.file("drop"));
    ASSERT_TRUE(PackageBuilder::Minimal()
                    .AddCoreProperties({"", "BL02-4:3标准", Cat::Logic, "", "tester"})
                    .AddThumbnail()
                    .Save(dropped));
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(1), 1);
    const QString package = level1Dir(1) + "/s.pptx";
    QDir(level1Dir(1) + "/Backup").removeRecursively();
    ASSERT_FALSE(tmp.write(level1Dir(1).mid(tmp.path().size() + 1) + "/Backup", "in the way").isEmpty());
    const QByteArray before = ReadAll(package);

    mgr->DBMgr()->Items(0)->SetXingLevel(3);
    TIntegerList selection = allRows();
    int written = -1;
    ASSERT_TRUE(mgr->WritePPTAndDB(&selection, false, written));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(ReadAll(package), before);
}

} // namespace
