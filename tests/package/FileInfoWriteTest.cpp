// Writing the five texts back: the rewritten archive's shape, what is kept of
// the core part, and the refusals that leave a package byte-for-byte alone.
#include "package/NV_FileInfo_PPTX.h"

#include "platform/FileLockProbe.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Both URIs carry their own double quotes, so they can be spliced straight after an "xmlns:"
// attribute name when a test builds core XML by hand.
const QByteArray CoreUri = "\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\"";
const QByteArray DcUri = "\"http://purl.org/dc/elements/1.1/\"";

// The index order is subject, keywords, category, description, creator; it is the same index that
// SetFileInfoItems and GetFileInfoItems take in these tests.
const std::array<QString, 5> OldTexts = {QStringLiteral("old subject"), QStringLiteral("old keywords"),
                                         QStringLiteral("old category"), QStringLiteral("old description"),
                                         QStringLiteral("old creator")};
// The Chinese texts check that non-ASCII text survives the round trip. The fourth text holds every
// character that XML escapes. The empty fifth text must come back as an empty creator element, not
// as a missing one.
const std::array<QString, 5> NewTexts = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                         QStringLiteral("LB1-PPT主题模板"), QStringLiteral("a<b> & \"c\" 'd'"),
                                         QString()};

class FileInfoWriteTest : public testing::Test
{
protected:
    // A package with a stored media entry and a folder entry in the middle.
    QString MakePackage(const PackageBuilder& builder = Deck(), const QString& name = QStringLiteral("deck.pptx"))
    {
        // EXPECT is used rather than ASSERT because gtest's ASSERT only works in functions that
        // return void. A failed save is recorded, and the path is still returned.
        const QString file = dir.file(name);
        EXPECT_TRUE(builder.Save(file));
        return file;
    }
    // The core part sits after a folder entry and a 20,000-byte stored media entry. A rewrite that
    // moves it to the front therefore changes the order visibly, and the stored entry shows
    // whether bytes are copied without recompression.
    static PackageBuilder Deck()
    {
        PackageBuilder builder = PackageBuilder::Minimal();
        builder.AddFolder(QStringLiteral("ppt/media"))
            .AddEntry(QStringLiteral("ppt/media/image1.png"), QByteArray(20000, 'p'),
                      PackageBuilder::Compression::Stored)
            .AddCoreProperties(OldTexts)
            .AddThumbnail()
            .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(5000, 's'));
        return builder;
    }
    // Opens the package, sets all five texts in index order and writes with false.
    // DoesNotReopenSoTheTimesStayAsTheyWere shows that this mode leaves LastWriteTime untouched.
    // Any failed step gives false.
    bool Write(const QString& file, const std::array<QString, 5>& texts = NewTexts)
    {
        TNV_FileInfo_PPTX writer;
        if (!writer.Open(file)) {
            return false;
        }
        for (int index = 0; index < 5; ++index) {
            writer.SetFileInfoItems(index, texts[static_cast<size_t>(index)]);
        }
        return writer.WriteFileInfo(false);
    }
    // Hidden entries are listed too, so a temporary or lock file left in the folder makes a
    // comparison with the single package name fail.
    QStringList FolderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempDir dir;
};

TEST_F(FileInfoWriteTest, RoundTripsTheFiveTexts)
{
    const QString file = MakePackage();
    ASSERT_TRUE(Write(file));
    // A second object reads the texts back, so they come from the file on disk; the thumbnail
    // check shows the rewrite kept that entry.
    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.FileInfo(), NewTexts);
    EXPECT_FALSE(reader.ThumbImage().isEmpty());
}

TEST_F(FileInfoWriteTest, PutsCoreFirstKeepsOrderAndCopiesCompressedBytes)
{
    const QString file = MakePackage();
    const std::vector<ZipEntryInfo> before = ListZipEntries(file);
    // This is taken before the write because every entry, copied ones included, is expected to
    // carry the time of the write rather than its old stamp.
    const std::time_t start = std::time(nullptr);
    ASSERT_TRUE(Write(file));
    const std::vector<ZipEntryInfo> after = ListZipEntries(file);

    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].name, QByteArray("docProps/core.xml"));
    size_t next = 1;
    // Skipping the core part in the old list lets next walk the new list from its second entry, so
    // a reordered or dropped entry shows up as a name mismatch.
    for (const ZipEntryInfo& old : before) {
        if (old.name == "docProps/core.xml") {
            continue;
        }
        ASSERT_LT(next, after.size());
        const ZipEntryInfo& now = after[next++];
        EXPECT_EQ(now.name, old.name);
        EXPECT_TRUE(now.ok) << now.name.constData();
        EXPECT_EQ(now.method, old.method) << now.name.constData();
        // Equal rawData means the compressed bytes were copied as they were; equal data alone
        // would also pass after a recompression.
        EXPECT_EQ(now.rawData, old.rawData) << now.name.constData();
        EXPECT_EQ(now.data, old.data) << now.name.constData();
    }
    // DOS times have a two-second grain.
    for (const ZipEntryInfo& entry : after) {
        EXPECT_GE(entry.mtime, start - 2) << entry.name.constData();
        EXPECT_LE(entry.mtime, std::time(nullptr) + 2) << entry.name.constData();
    }
}

TEST_F(FileInfoWriteTest, KeepsTheRestOfTheCorePart)
{
    const QString file = MakePackage();
    ASSERT_TRUE(Write(file));
    // Entry 0 is the core part, as the previous test requires, so its data is the rewritten XML.
    const QByteArray xml = ListZipEntries(file).at(0).data;
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")) << xml.constData();
    EXPECT_TRUE(xml.contains("xmlns:dcterms=\"http://purl.org/dc/terms/\"")) << xml.constData();
    // The created element and the title are not among the five texts, so finding them unchanged
    // shows that the rest of the part is kept.
    EXPECT_TRUE(xml.contains("<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-01-02T03:04:05Z</dcterms:created>"));
    EXPECT_TRUE(xml.contains("<dc:title>Deck</dc:title>"));
    // Angle brackets and the ampersand are escaped in text content, while both quote marks stay
    // literal.
    EXPECT_TRUE(xml.contains("<dc:description>a&lt;b&gt; &amp; \"c\" 'd'</dc:description>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<dc:creator />") || xml.contains("<dc:creator/>")) << xml.constData();
}

TEST_F(FileInfoWriteTest, AppendsMissingElementsAndOverwritesTheElementsOfTheRightNamespace)
{
    // DC is a second prefix for the same namespace, but its local name "Subject" differs in case,
    // so it is not the subject element. The unprefixed subject gets the namespace through a
    // default declaration and is the one to overwrite. No category element exists, and the comment
    // must survive.
    const QByteArray core = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cp:coreProperties xmlns:cp=" + CoreUri +
                            " xmlns:dc=" + DcUri + " xmlns:DC=" + DcUri +
                            "><DC:Subject>other name</DC:Subject><subject xmlns=" + DcUri +
                            ">old</subject><cp:keywords/><dc:description/><dc:creator/><!-- kept -->"
                            "</cp:coreProperties>";
    const QString file = MakePackage(PackageBuilder::Minimal().AddEntry(QStringLiteral("docProps/core.xml"), core));
    ASSERT_TRUE(Write(file));
    const QByteArray xml = ListZipEntries(file).at(0).data;
    EXPECT_TRUE(xml.contains("<DC:Subject>other name</DC:Subject>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<subject xmlns=" + DcUri + ">ZT01-商务</subject>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<!-- kept -->"));
    // The missing category is appended last, after the kept comment, under the part's own cp
    // prefix.
    EXPECT_TRUE(xml.endsWith("<cp:category>LB1-PPT主题模板</cp:category></cp:coreProperties>")) << xml.constData();
}

TEST_F(FileInfoWriteTest, AppendsASubjectWhenOnlyOneWithoutNamespaceExists)
{
    // The only subject here has no namespace, so it does not count and a dc:subject is added. The
    // part declares no dc prefix, so the write must add that declaration too.
    const QByteArray core = "<cp:coreProperties xmlns:cp=" + CoreUri + "><subject>other</subject></cp:coreProperties>";
    const QString file = MakePackage(PackageBuilder::Minimal().AddEntry(QStringLiteral("docProps/core.xml"), core));
    ASSERT_TRUE(Write(file));
    const QByteArray xml = ListZipEntries(file).at(0).data;
    EXPECT_TRUE(xml.contains("<subject>other</subject><dc:subject>ZT01-商务</dc:subject>")) << xml.constData();
    EXPECT_TRUE(xml.contains("xmlns:dc=" + DcUri)) << xml.constData();
}

TEST_F(FileInfoWriteTest, DropsCharactersXmlCannotHold)
{
    const QString file = MakePackage();
    std::array<QString, 5> texts = NewTexts;
    // U+0001 and U+FFFF are not allowed in XML 1.0 and are dropped, while the tab is allowed and
    // kept. So "a", U+0001, "b", U+FFFF, "c\td" reads back as "abc\td".
    texts[0] = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xFFFF) + QStringLiteral("c\td");
    ASSERT_TRUE(Write(file, texts));
    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetFileInfoItems(0), QStringLiteral("abc\td"));
}

TEST_F(FileInfoWriteTest, KeepsThePermissionsAndLeavesNothingBeside)
{
    const QString file = MakePackage();
    // In Qt's flags this mode is 0x4000 | 0x2000 | 0x40 = 0x6040; masked with 0x7077 it stays
    // 0x6040, which the rewritten file must match.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, mode));
    ASSERT_TRUE(Write(file));
    // Owner, group and other bits only; the "user" bits describe this process.
    constexpr int OwnerGroupOther = 0x7077;
    EXPECT_EQ(QFile::permissions(file) & OwnerGroupOther, mode & OwnerGroupOther);
    // Only the package itself may remain, so any temporary file beside it fails the check.
    EXPECT_EQ(FolderEntries(), QStringList({"deck.pptx"}));
}

TEST_F(FileInfoWriteTest, DoesNotReopenSoTheTimesStayAsTheyWere)
{
    const QString file = MakePackage();
    TNV_FileInfo_PPTX writer;
    ASSERT_TRUE(writer.Open(file));
    const QDateTime before = writer.LastWriteTime();
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    // The stamp is moved one day back before reopening, so a later write shows as newer even if it
    // happens within the same second.
    ASSERT_TRUE(touch.setFileTime(before.addDays(-1), QFileDevice::FileModificationTime));
    touch.close();
    ASSERT_TRUE(writer.Open(file));
    const QDateTime opened = writer.LastWriteTime();
    ASSERT_TRUE(writer.WriteFileInfo(false));
    // With false, the object keeps the time it read at Open.
    EXPECT_EQ(writer.LastWriteTime(), opened);
    ASSERT_TRUE(writer.WriteFileInfo(true));
    // With true, LastWriteTime must rise past opened, and FileName must still name the same path
    // after the replacement.
    EXPECT_GT(writer.LastWriteTime(), opened);
    EXPECT_EQ(writer.FileName(), file);
}

// A refusal must leave the package exactly as it was.
class RefusedWriteTest : public FileInfoWriteTest
{
protected:
    void ExpectRefused(const QString& file, TNV_FileInfo_PPTX& writer)
    {
        // The whole file is compared byte for byte around a write that must return false.
        const QByteArray before = ReadAll(file);
        EXPECT_FALSE(writer.WriteFileInfo(false));
        EXPECT_EQ(ReadAll(file), before);
    }
    void ExpectRefused(const QString& file)
    {
        // Open's result is not checked, so packages that fail to open still reach the refused
        // write. One changed text gives the write something to do.
        TNV_FileInfo_PPTX writer;
        writer.Open(file);
        writer.SetFileInfoItems(0, QStringLiteral("new"));
        ExpectRefused(file, writer);
    }
};

TEST_F(RefusedWriteTest, APackageWithoutCoreProperties)
{
    // Minimal plus a thumbnail has no core part to rewrite.
    const QString file = MakePackage(PackageBuilder::Minimal().AddThumbnail());
    ExpectRefused(file);
}

TEST_F(RefusedWriteTest, AReadOnlyPackage)
{
    const QString file = MakePackage();
    // Without write permission for the owner, the write must fail and the content must stay as it
    // was.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ExpectRefused(file);
}

TEST_F(RefusedWriteTest, APackageOpenInAnOfficeProgram)
{
    const QString file = MakePackage();
    // Each lock name is tried alone: the file is made beside the package, the write is refused,
    // and the file is removed before the next name, so one lock cannot hide the other's effect.
    for (const QString& lock :
         {FileLockProbe::OfficeLockFileName(file), FileLockProbe::LibreOfficeLockFileName(file)}) {
        ASSERT_FALSE(dir.write(QFileInfo(lock).fileName(), "owner").isEmpty());
        ExpectRefused(file);
        ASSERT_TRUE(QFile::remove(lock));
    }
}

TEST_F(RefusedWriteTest, APackageLockedByAnotherOpen)
{
    const QString file = MakePackage();
    QFile holder(file);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // An exclusive, non-blocking flock is taken on a second descriptor; holder keeps it until the
    // test ends.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    ExpectRefused(file);
}

TEST_F(RefusedWriteTest, AMissingFileOrOneThatFailedToOpen)
{
    const QString file = MakePackage();
    TNV_FileInfo_PPTX writer;
    ASSERT_TRUE(writer.Open(file));
    // The package vanishes after Open; the write must fail and must not create the file again.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(writer.WriteFileInfo(false));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(RefusedWriteTest, APackageWithAnEncryptedEntry)
{
    // One encrypted entry is enough to refuse the write, and no temporary copy may be left.
    const QString file = MakePackage(PackageBuilder::Minimal().AddCoreProperties(OldTexts).AddEncryptedEntry(
        QStringLiteral("ppt/secret.bin"), QByteArray(100, 'x')));
    ExpectRefused(file);
    EXPECT_EQ(FolderEntries(), QStringList({"deck.pptx"}));
}

// The write fails half way (file size limit reached, as a full disk would):
// the package stays as it was and no temporary file is left behind.
TEST_F(RefusedWriteTest, AWriteThatFailsHalfWay)
{
    PackageBuilder builder = Deck();
    // The 400,000-byte stored entry makes the output far larger than the 100,000-byte limit set
    // below, so the write fails part way through.
    builder.AddEntry(QStringLiteral("ppt/media/big.bin"), QByteArray(400000, 'b'), PackageBuilder::Compression::Stored);
    const QString file = MakePackage(builder);
    TNV_FileInfo_PPTX writer;
    ASSERT_TRUE(writer.Open(file));

    struct rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that crossing the limit makes the write call fail with an error
    // instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // RLIMIT_FSIZE does not limit reading, so the original bytes can be taken while the limit is
    // in force.
    const QByteArray before = ReadAll(file);
    const bool written = writer.WriteFileInfo(false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The old limit and signal handler are back in place before these checks run, so later writes
    // by the test framework are not capped.
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(FolderEntries(), QStringList({"deck.pptx"}));
}

} // namespace
