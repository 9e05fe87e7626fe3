// The hand-written part reader: agreement with libzip on ordinary packages,
// ZIP64 records, archive comments, and damage it must notice.
#include "package/ZipPartReader.h"

#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Size cap for the Extract calls that are not about the cap: 1 << 20 is 1048576 bytes, well above
// the 300000-byte entry below, so only damage or a bad index can make those calls fail.
constexpr qint64 Limit = 1 << 20;

// gtest builds a new fixture for each test, so every test starts with an empty temporary folder
// and a reader that has opened nothing.
class ZipPartReaderTest : public testing::Test
{
protected:
    TempDir dir;
    ZipPartReader reader;
};

TEST_F(ZipPartReaderTest, AgreesWithLibzipOnEveryEntry)
{
    const QString file = dir.file(QStringLiteral("deck.pptx"));
    // The empty entry covers a zero-length body and the 300000-byte one a large body, beside the
    // folder, properties and thumbnail entries that a real package carries.
    ASSERT_TRUE(PackageBuilder::Minimal()
                    .AddFolder(QStringLiteral("docProps"))
                    .AddCoreProperties({"a", "b", "c", "d", "e"})
                    .AddThumbnail()
                    .AddEntry(QStringLiteral("ppt/media/empty.bin"), QByteArray())
                    .AddEntry(QStringLiteral("ppt/media/big.bin"), QByteArray(300000, 'z'))
                    .Save(file));
    ASSERT_TRUE(reader.Open(file));
    // ListZipEntries is the reference listing: the reader must report the same count, the same
    // names in the same order, and the same bytes for each index.
    const std::vector<ZipEntryInfo> expected = ListZipEntries(file);
    ASSERT_EQ(reader.Count(), static_cast<qint64>(expected.size()));
    for (size_t index = 0; index < expected.size(); ++index) {
        const auto at = static_cast<qint64>(index);
        EXPECT_EQ(reader.Path(at), expected[index].name);
        QByteArray bytes;
        EXPECT_TRUE(reader.Extract(at, Limit, bytes)) << expected[index].name.constData();
        EXPECT_EQ(bytes, expected[index].data);
    }
    // Index 4 is where the builder wrote core.xml in this package. Lookup is exact: the folder
    // name alone and an upper-case spelling both give -1.
    EXPECT_EQ(reader.ZipPathIndexOf("docProps/core.xml"), 4);
    EXPECT_EQ(reader.ZipPathIndexOf("docProps"), -1);
    EXPECT_EQ(reader.ZipPathIndexOf("DOCPROPS/CORE.XML"), -1);
}

TEST_F(ZipPartReaderTest, ReadsZip64Records)
{
    const QByteArray content = "<cp:coreProperties/>";
    // One stored entry with ZIP64 sizes and offsets and ZIP64 end records, as
    // tools write very large archives or when asked to.
    PackageBuilder::RawLayout layout;
    // Asks the builder for ZIP64 size, offset and end records, so the reader cannot succeed on the
    // 32-bit fields alone.
    layout.zip64 = true;
    const QByteArray zip =
        PackageBuilder()
            .AddEntry(QStringLiteral("docProps/core.xml"), content, PackageBuilder::Compression::Stored)
            .RawBytes(layout);
    // An empty result would mean the builder could not lay out the archive, and the checks below
    // would then test nothing.
    ASSERT_FALSE(zip.isEmpty());
    const QString file = dir.write(QStringLiteral("zip64.pptx"), zip);
    ASSERT_TRUE(reader.Open(file));
    ASSERT_EQ(reader.ZipPathIndexOf("docProps/core.xml"), 0);
    QByteArray bytes;
    ASSERT_TRUE(reader.Extract(0, Limit, bytes));
    EXPECT_EQ(bytes, content);
}

TEST_F(ZipPartReaderTest, FindsTheDirectoryBehindALongComment)
{
    QByteArray zip = PackageBuilder::Minimal().AddCoreProperties({"a", "b", "c", "d", "e"}).Bytes();
    const QByteArray comment(5000, 'c');
    // The end record closes with its comment length as two little-endian bytes, which the builder
    // left at zero; 5000 is 0x1388, so 0x88 goes in the second-to-last byte and 0x13 in the last.
    // The reader must then search back past 5000 bytes of comment to find the record.
    zip[zip.size() - 2] = static_cast<char>(comment.size() & 0xFF);
    zip[zip.size() - 1] = static_cast<char>(comment.size() >> 8);
    zip += comment;
    ASSERT_TRUE(reader.Open(dir.write(QStringLiteral("comment.pptx"), zip)));
    QByteArray bytes;
    EXPECT_TRUE(reader.Extract(reader.ZipPathIndexOf("docProps/core.xml"), Limit, bytes));
}

TEST_F(ZipPartReaderTest, NoticesDamagedData)
{
    const QByteArray content(1000, 'q');
    QByteArray zip =
        PackageBuilder().AddEntry(QStringLiteral("a.bin"), content, PackageBuilder::Compression::Stored).Bytes();
    // The entry is stored, not compressed, so its 1000 bytes appear verbatim and can be found and
    // altered in place.
    const qsizetype at = zip.indexOf(content);
    ASSERT_GE(at, 0);
    // Changing one byte inside the body leaves every size and header intact, so only the checksum
    // over the data can reveal it.
    zip[at + 10] = 'X';
    ASSERT_TRUE(reader.Open(dir.write(QStringLiteral("crc.pptx"), zip)));
    QByteArray bytes;
    EXPECT_FALSE(reader.Extract(0, Limit, bytes));
    // A failed extraction must also leave the output empty, not partly filled.
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(ZipPartReaderTest, RefusesEntriesOverTheLimit)
{
    const QString file = dir.file(QStringLiteral("big.pptx"));
    ASSERT_TRUE(PackageBuilder().AddEntry(QStringLiteral("a.bin"), QByteArray(5000, 'a')).Save(file));
    ASSERT_TRUE(reader.Open(file));
    QByteArray bytes;
    // The cap is inclusive: the 5000-byte entry is refused at 4999 and accepted at 5000. Index 1
    // is past the only entry, and -1 is negative; both are refused.
    EXPECT_FALSE(reader.Extract(0, 4999, bytes));
    EXPECT_TRUE(reader.Extract(0, 5000, bytes));
    EXPECT_FALSE(reader.Extract(1, 5000, bytes));
    EXPECT_FALSE(reader.Extract(-1, 5000, bytes));
}

TEST_F(ZipPartReaderTest, RefusesWhatIsNotAnArchive)
{
    // The cases are an empty file, a bare end signature shorter than any end record, 70000 bytes
    // with no signature in reach of the end (more than 22 + 65535), and a full-length end record
    // whose directory this file cannot hold.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("PK\x05\x06"), QByteArray(70000, 'x'),
                                    QByteArray("PK\x05\x06\0\0\0\0\x01\0\x01\0\xFF\xFF\0\0\0\0\0\0\0\0", 22)}) {
        EXPECT_FALSE(reader.Open(dir.write(QStringLiteral("bad.pptx"), bytes))) << bytes.left(8).toHex().constData();
        // A failed Open must leave no entries behind, including after a run of earlier failures.
        EXPECT_EQ(reader.Count(), 0);
    }
}

} // namespace
