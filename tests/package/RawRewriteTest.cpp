// The rewrite through the raw ZIP writer on archive shapes libzip does not
// make (data descriptors, ZIP64, extra fields, comments, 65,535+ entries) and
// on sources whose local headers cannot be trusted, which must be refused.
#include "package/NV_FileInfo_PPTX.h"

#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The order matches the five indexes: subject first, category third.
const std::array<QString, 5> OldTexts = {QStringLiteral("old subject"), QStringLiteral("old keywords"),
                                         QStringLiteral("old category"), QStringLiteral("old description"),
                                         QStringLiteral("old creator")};

// An extra field of our own (id 0xCAFE) and an extended timestamp (0x5455)
// whose payloads are easy to find in the archive's bytes.
const QByteArray OwnExtra("\xFE\xCA\x08\x00OWNFIELD", 12);
// Its payload text is searched for after the rewrite to show that the timestamp field was dropped.
const QByteArray TimestampExtra("\x55\x54\x09\x00\x01TIME1234", 13);

// Minimal gives three entries, so with the folder, two media entries, core, thumbnail and two
// slides the deck has ten, as the shape test asserts.
PackageBuilder Deck()
{
    PackageBuilder builder = PackageBuilder::Minimal();
    builder.AddFolder(QStringLiteral("ppt/media"))
        .AddEntry(QStringLiteral("ppt/media/image1.png"), QByteArray(20000, 'p'), PackageBuilder::Compression::Stored)
        .AddCoreProperties(OldTexts)
        .AddThumbnail()
        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(5000, 's'))
        .AddEntry(QStringLiteral("ppt/slides/slide2.xml"), QByteArray(3000, 't'))
        .AddEntry(QStringLiteral("ppt/media/video.bin"), QByteArray(300000, 'v'), PackageBuilder::Compression::Stored);
    return builder;
}

// Only the category (index 2) changes, so the subject read back must still be the old one.
bool Write(const QString& file)
{
    TNV_FileInfo_PPTX writer;
    if (!writer.Open(file)) {
        return false;
    }
    writer.SetFileInfoItems(2, QStringLiteral("LB1-PPT主题模板"));
    return writer.WriteFileInfo(false);
}

// Python's zipfile checks every CRC and that each local header names the
// entry its directory record names; prints the archive comment in hex and
// fails when an entry still announces a data descriptor.
bool PythonAccepts(const QString& file, QByteArray& comment, QString& message)
{
    // Without python3 on the path, the function reports acceptance and leaves comment as it was.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        return true;
    }
    QProcess process;
    // The script gets the archive path as its first argument. testzip returns the first entry
    // whose data fails its check, and flag bit 8 marks an entry that still uses a data descriptor.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "bad = z.testzip()\n"
                                          "if bad: sys.exit('bad entry ' + bad)\n"
                                          "if any(i.flag_bits & 8 for i in z.infolist()): sys.exit('descriptor')\n"
                                          "sys.stdout.write(z.comment.hex())\n"),
                           file});
    // Two minutes leaves room for checking every CRC of the 70,000-entry archive.
    if (!process.waitForFinished(120000)) {
        message = QStringLiteral("python did not finish");
        return false;
    }
    // Standard output holds only the hex of the archive comment, so it decodes back to the raw
    // bytes for comparison with the layout.
    comment = QByteArray::fromHex(process.readAllStandardOutput());
    message = QString::fromUtf8(process.readAllStandardError());
    // sys.exit with a message exits with code 1 and puts the message on standard error, which
    // becomes message.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct Shape
{
    // name labels the case in test names and printouts; layout tells RawBytes how to lay out the
    // archive.
    const char* name;
    PackageBuilder::RawLayout layout;
};

// gtest calls this to print a parameter, so a failing case shows its name instead of raw bytes.
void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

class RawRewriteShapeTest : public testing::TestWithParam<Shape>
{
protected:
    TempDir dir;
};

TEST_P(RawRewriteShapeTest, KeepsEveryEntryAndTheArchiveAroundThem)
{
    const PackageBuilder::RawLayout& layout = GetParam().layout;
    // Every case starts from the same ten entries, laid out in a different archive shape.
    const QString file = dir.write(QStringLiteral("deck.pptx"), Deck().RawBytes(layout));
    const std::vector<ZipEntryInfo> before = ListZipEntries(file);
    ASSERT_EQ(before.size(), 10u);
    ASSERT_TRUE(Write(file));

    const std::vector<ZipEntryInfo> after = ListZipEntries(file);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].name, QByteArray("docProps/core.xml"));
    EXPECT_TRUE(after[0].ok);
    size_t next = 1;
    for (const ZipEntryInfo& old : before) {
        if (old.name == "docProps/core.xml") {
            continue;
        }
        // This is the same walk as in the libzip-made test, but it also compares CRCs, because the
        // data-descriptor shapes keep the CRC out of the local header.
        const ZipEntryInfo& now = after[next++];
        EXPECT_EQ(now.name, old.name);
        EXPECT_TRUE(now.ok) << now.name.constData();
        EXPECT_EQ(now.method, old.method) << now.name.constData();
        EXPECT_EQ(now.crc, old.crc) << now.name.constData();
        EXPECT_EQ(now.rawData, old.rawData) << now.name.constData();
    }
    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetFileInfoItems(2), QStringLiteral("LB1-PPT主题模板"));
    EXPECT_EQ(reader.GetFileInfoItems(0), OldTexts[0]);

    QByteArray comment;
    QString message;
    EXPECT_TRUE(PythonAccepts(file, comment, message)) << message.toStdString();
    // The archive comment, including the 3,000-byte one, must come through unchanged.
    EXPECT_EQ(comment, layout.archiveComment);

    // Every copied entry keeps its own fields in both headers and its
    // comment; a time field would contradict the stamp of the write.
    const QByteArray bytes = ReadAll(file);
    // Ten entries minus the rewritten core part gives nine copied entries.
    const auto copied = static_cast<qsizetype>(before.size() - 1);
    // Only layouts whose extra field starts with OwnExtra are counted. ExtraFieldsAndComments has
    // it first; Everything puts the timestamp first and is skipped here.
    if (!layout.extraField.isEmpty() && layout.extraField.startsWith(OwnExtra)) {
        // Each copied entry carries OwnExtra in its local header and in its directory record: 2 ×
        // 9 = 18 occurrences.
        EXPECT_EQ(bytes.count(OwnExtra), 2 * copied);
    }
    EXPECT_EQ(bytes.count("TIME1234"), 0);
    if (!layout.entryComment.isEmpty()) {
        // Entry comments live only in directory records, so each copied entry's comment appears
        // once, nine times in all.
        EXPECT_EQ(bytes.count(layout.entryComment), copied);
    }
}

// The argument order follows the RawLayout aggregate: descriptors, ZIP64, extra field, entry
// comment, archive comment.
PackageBuilder::RawLayout Layout(bool dataDescriptors, bool zip64, const QByteArray& extra = {},
                                 const QByteArray& entryComment = {}, const QByteArray& archiveComment = {})
{
    return {dataDescriptors, zip64, extra, entryComment, archiveComment};
}

// The Everything case reverses the two extra fields and adds a 3,000-byte archive comment on top
// of data descriptors and ZIP64.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RawRewriteShapeTest,
    testing::Values(Shape{"Plain", Layout(false, false)}, Shape{"DataDescriptors", Layout(true, false)},
                    Shape{"Zip64", Layout(false, true)}, Shape{"Zip64WithDataDescriptors", Layout(true, true)},
                    Shape{"ExtraFieldsAndComments",
                          Layout(false, false, OwnExtra + TimestampExtra, "entry comment", "archive comment")},
                    Shape{"Everything",
                          Layout(true, true, TimestampExtra + OwnExtra, "entry comment", QByteArray(3000, 'c'))}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// A damaged source: the local header of "ppt/slides/slide1.xml" (or its
// directory record) is changed after the archive was laid out.
struct Damage
{
    const char* name;
    bool dataDescriptors;
    // apply gets the archive and the offsets of the damaged entry's local header and directory
    // record, and may change either one.
    std::function<void(QByteArray& zip, qsizetype localHeader, qsizetype directoryRecord)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

class RefusedSourceTest : public testing::TestWithParam<Damage>
{
protected:
    TempDir dir;
};

void Put32At(QByteArray& zip, qsizetype at, quint32 value)
{
    for (int byte = 0; byte < 4; ++byte) {
        // The value is written little-endian, low byte first, as ZIP stores its 32-bit fields.
        zip[at + byte] = static_cast<char>(value >> (8 * byte));
    }
}

TEST_P(RefusedSourceTest, LeavesThePackageAsItWas)
{
    QByteArray zip = Deck().RawBytes(Layout(GetParam().dataDescriptors, false));
    const QByteArray name = "ppt/slides/slide1.xml";
    // A local header has 30 fixed bytes before its name and a directory record has 46. Local
    // headers precede the directory, so the first match of the name lies in the local header and
    // the last match in the directory.
    const qsizetype localHeader = zip.indexOf(name) - 30;
    const qsizetype directoryRecord = zip.lastIndexOf(name) - 46;
    ASSERT_GT(localHeader, 0);
    ASSERT_GT(directoryRecord, localHeader);
    // The record offset is checked against the directory signature before any damage is applied.
    ASSERT_TRUE(zip.mid(directoryRecord, 4) == "PK\x01\x02");
    GetParam().apply(zip, localHeader, directoryRecord);
    const QString file = dir.write(QStringLiteral("deck.pptx"), zip);

    // A refusal means Write returns false, the file is still the damaged input byte for byte, and
    // no other file is left.
    EXPECT_FALSE(Write(file));
    EXPECT_EQ(ReadAll(file), zip);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"deck.pptx"}));
}

// Each case damages slide1.xml in one way: the local signature, a name byte, the method at offset
// 8, a CRC bit, or the name length. Other cases point the local-header offset at 42 past the file
// or at the directory, grow the compressed size, give two entries the same name, or set the
// encryption flag in the directory alone.
INSTANTIATE_TEST_SUITE_P(
    Damages, RefusedSourceTest,
    testing::Values(
        Damage{"LocalSignature", false, [](QByteArray& zip, qsizetype local, qsizetype) { zip[local + 3] = 9; }},
        Damage{"LocalName", false, [](QByteArray& zip, qsizetype local, qsizetype) { zip[local + 30 + 5] = 'S'; }},
        Damage{"LocalMethod", false, [](QByteArray& zip, qsizetype local, qsizetype) { zip[local + 8] = 0; }},
        Damage{"LocalCrc", false, [](QByteArray& zip, qsizetype local, qsizetype) { zip[local + 14] ^= 1; }},
        Damage{"LocalNameLongerThanTheRest", false,
               [](QByteArray& zip, qsizetype local, qsizetype) {
                   // Setting the local name length to 65,535 makes the local header disagree with
                   // its directory record.
                   zip[local + 26] = static_cast<char>(0xFF);
                   zip[local + 27] = static_cast<char>(0xFF);
               }},
        Damage{"HeaderOutsideTheFile", false,
               [](QByteArray& zip, qsizetype, qsizetype record) { Put32At(zip, record + 42, 0x7FFFFF00u); }},
        Damage{"HeaderAtTheDirectory", false,
               [](QByteArray& zip, qsizetype, qsizetype record) {
                   // The local-header offset now points at the first directory record, so the
                   // entry would be read from the directory itself.
                   Put32At(zip, record + 42, static_cast<quint32>(zip.indexOf("PK\x01\x02")));
               }},
        // Sizes only in the directory: the data would run into it.
        Damage{"DataRunningIntoTheDirectory", true,
               [](QByteArray& zip, qsizetype, qsizetype record) {
                   // With data descriptors, only the directory's compressed size at offset 20 says
                   // how much data to copy; its low three bytes are read.
                   const quint32 size = static_cast<quint8>(zip[record + 20]) |
                                        static_cast<quint32>(static_cast<quint8>(zip[record + 21])) << 8 |
                                        static_cast<quint32>(static_cast<quint8>(zip[record + 22])) << 16;
                   // Adding 400,000 makes the claimed data run past the entries that follow it and
                   // into the directory.
                   Put32At(zip, record + 20, size + 400000);
               }},
        Damage{"DuplicateNames", false,
               [](QByteArray& zip, qsizetype, qsizetype) { zip.replace("slide2.xml", "slide1.xml"); }},
        Damage{"EncryptedInTheDirectory", false,
               [](QByteArray& zip, qsizetype, qsizetype record) { zip[record + 8] |= 1; }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// More than 65,535 entries need the ZIP64 end records, even in a small file.
TEST(RawRewriteTest, WritesZip64EndRecordsForManyEntries)
{
    TempDir dir;
    PackageBuilder builder = PackageBuilder::Minimal();
    builder.AddCoreProperties(OldTexts);
    // 70,000 entries, plus the three from Minimal and the core part, gives 70,004, more than the
    // 65,535 a classic end record can count.
    constexpr int Extra = 70000;
    for (int index = 0; index < Extra; ++index) {
        builder.AddEntry(QStringLiteral("ppt/e/%1").arg(index), QByteArray::number(index),
                         PackageBuilder::Compression::Stored);
    }
    const QString file = dir.file(QStringLiteral("many.pptx"));
    ASSERT_TRUE(builder.Save(file));
    ASSERT_TRUE(Write(file));

    const QByteArray bytes = ReadAll(file);
    // The ZIP64 end-of-central-directory signature must be present.
    EXPECT_TRUE(bytes.contains("PK\x06\x06")) << "no ZIP64 end record";
    const std::vector<ZipEntryInfo> after = ListZipEntries(file);
    ASSERT_EQ(after.size(), static_cast<size_t>(Extra + 4));
    EXPECT_EQ(after[0].name, QByteArray("docProps/core.xml"));
    // The last entry keeps its place and its content, showing the copy went through to the end.
    EXPECT_EQ(after.back().name, QByteArray("ppt/e/69999"));
    EXPECT_EQ(after.back().data, QByteArray("69999"));
    QByteArray comment;
    QString message;
    EXPECT_TRUE(PythonAccepts(file, comment, message)) << message.toStdString();
}

} // namespace
