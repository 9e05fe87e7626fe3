// The content key: equal for copies of a deck whatever their names, entry
// order, compression or document properties (a classification rewrites those),
// different as soon as a slide, a medium or an entry name differs; on real
// packages checked against Python's zipfile reading the same directory.
#include "package/NV_FileInfo_PPTX.h"
#include "package/PackageContentKey.h"
#include "package/PackageRewriter.h"
#include "package/ZipPartReader.h"

#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

// The five core texts in the index order that SetFileInfoItems and FileInfo use: subject,
// keywords, category, description, creator.
const std::array<QString, 5> Texts = {QStringLiteral("subject"), QStringLiteral("keywords"), QStringLiteral("category"),
                                      QStringLiteral("description"), QStringLiteral("creator")};
// Texts a classification writes at the same indices; the creator slot is left empty.
const std::array<QString, 5> Classified = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                           QStringLiteral("LB1-PPT主题模板"), QStringLiteral("tag"), QString()};

using Compression = PackageBuilder::Compression;

// The deck every variant starts from, in the order a presentation program writes it.
PackageBuilder Deck(const std::function<void(PackageBuilder&)>& Change = {},
                    const QByteArray& Slide = QByteArray(4000, 's'))
{
    // Core properties, thumbnail, a 4000-byte slide with the builder's default compression and a
    // stored 9000-byte image; Change runs last, so whatever it adds comes after these entries.
    PackageBuilder builder = PackageBuilder::Minimal();
    builder.AddCoreProperties(Texts)
        .AddThumbnail()
        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), Slide)
        .AddEntry(QStringLiteral("ppt/media/image1.png"), QByteArray(9000, 'p'), Compression::Stored);
    if (Change)
        Change(builder);
    return builder;
}

// A failed Open is reported with the file name, but the key is still returned, so a caller also
// sees what an unopened reader gives.
QString KeyOf(const QString& file)
{
    TNV_FileInfo_PPTX reader;
    EXPECT_TRUE(reader.Open(file)) << file.toStdString();
    return reader.ContentKey();
}

struct KeyCase
{
    const char* name;
    std::function<PackageBuilder()> variant;
    bool equal;
};

class ContentKeyCase : public testing::TestWithParam<KeyCase>
{
};

TEST_P(ContentKeyCase, ComparedWithTheDeck)
{
    TempDir dir;
    const QString deck = dir.file(QStringLiteral("deck.pptx"));
    // Another name, as a copy saved elsewhere would have.
    const QString variant = dir.file(QStringLiteral("Kopie von deck (2).pptx"));
    ASSERT_TRUE(Deck().Save(deck));
    ASSERT_TRUE(GetParam().variant().Save(variant));
    const QString key = KeyOf(deck);
    // Only the deck's key length is checked; an empty key would fail here instead of letting two
    // empty keys pass as equal.
    ASSERT_EQ(key.size(), C_ContentKeyLength);
    EXPECT_EQ(KeyOf(variant) == key, GetParam().equal) << KeyOf(variant).toStdString() << " vs " << key.toStdString();
}

// The Python rule below shows what the key covers: entry names, CRCs and uncompressed sizes,
// sorted by name, with folder entries and everything under docProps/ in any case left out. So
// renaming the file, reordering, recompressing or changing the core texts and the thumbnail keeps
// the key, while one changed slide byte changes a CRC, one more byte a size and a renamed image a
// name.
INSTANTIATE_TEST_SUITE_P(
    Variants, ContentKeyCase,
    testing::Values(
        KeyCase{"SameDeck", [] { return Deck(); }, true},
        KeyCase{"OtherCoreTexts",
                [] {
                    PackageBuilder builder = PackageBuilder::Minimal();
                    return builder.AddCoreProperties(Classified)
                        .AddThumbnail(32, 24, Qt::blue)
                        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(4000, 's'))
                        .AddEntry(QStringLiteral("ppt/media/image1.png"), QByteArray(9000, 'p'), Compression::Stored);
                },
                true},
        KeyCase{"MoreDocumentProperties",
                [] {
                    // The second name is spelled DocProps, which is still left out, as the rule
                    // compares the lower-cased name.
                    return Deck([](PackageBuilder& b) {
                        b.AddEntry(QStringLiteral("docProps/app.xml"), "<Properties/>")
                            .AddEntry(QStringLiteral("DocProps/custom.xml"), "<Properties/>");
                    });
                },
                true},
        KeyCase{"NoDocumentPropertiesAtAll",
                [] {
                    // Neither core properties nor a thumbnail; with those entries left out anyway,
                    // the key equals the full deck's.
                    PackageBuilder builder = PackageBuilder::Minimal();
                    return builder.AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(4000, 's'))
                        .AddEntry(QStringLiteral("ppt/media/image1.png"), QByteArray(9000, 'p'), Compression::Stored);
                },
                true},
        KeyCase{"OtherEntryOrderAndCompression",
                [] {
                    // Image deflated, slide stored and all entries in reverse order: neither
                    // counts, as only sorted names, CRCs and sizes are hashed.
                    PackageBuilder builder = PackageBuilder::Minimal();
                    return builder
                        .AddEntry(QStringLiteral("ppt/media/image1.png"), QByteArray(9000, 'p'), Compression::Deflate)
                        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(4000, 's'), Compression::Stored)
                        .AddThumbnail()
                        .AddCoreProperties(Texts);
                },
                true},
        KeyCase{"WithFolderEntries",
                [] { return Deck([](PackageBuilder& b) { b.AddFolder(QStringLiteral("ppt/slides")); }); }, true},
        KeyCase{"OneSlideByteDiffers",
                [] {
                    // One byte in the middle changes; the size stays 4000 but the CRC differs.
                    QByteArray slide(4000, 's');
                    slide[2000] = 't';
                    return Deck({}, slide);
                },
                false},
        KeyCase{"SlideLonger", [] { return Deck({}, QByteArray(4001, 's')); }, false},
        KeyCase{"OneMoreSlide",
                [] {
                    return Deck([](PackageBuilder& b) {
                        b.AddEntry(QStringLiteral("ppt/slides/slide2.xml"), QByteArray(4000, 's'));
                    });
                },
                false},
        KeyCase{"EntryRenamed",
                [] {
                    PackageBuilder builder = PackageBuilder::Minimal();
                    return builder.AddCoreProperties(Texts)
                        .AddThumbnail()
                        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(4000, 's'))
                        .AddEntry(QStringLiteral("ppt/media/image2.png"), QByteArray(9000, 'p'), Compression::Stored);
                },
                false},
        // Names and contents must not run together: "ab" + "c" is not "a" + "bc".
        KeyCase{"PropertiesLikeNameOutsideTheFolder",
                [] { return Deck([](PackageBuilder& b) { b.AddEntry(QStringLiteral("docPropsX/core.xml"), "x"); }); },
                false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A real classification write must change the file's bytes yet keep its key, since it only
// rewrites core properties.
TEST(ContentKey, SurvivesAClassificationWrite)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("deck.pptx"));
    ASSERT_TRUE(Deck().Save(file));
    const QString before = KeyOf(file);
    const QByteArray bytesBefore = ReadAll(file);
    {
        TNV_FileInfo_PPTX writer;
        ASSERT_TRUE(writer.Open(file));
        for (int index = 0; index < 5; ++index)
            writer.SetFileInfoItems(index, Classified[static_cast<size_t>(index)]);
        ASSERT_TRUE(writer.WriteFileInfo(false));
    }
    // Without a change in bytes the equal key below would prove nothing.
    ASSERT_NE(ReadAll(file), bytesBefore) << "the write changed nothing";
    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    // Reading the category back shows the write took effect before the key is compared.
    EXPECT_EQ(reader.FileInfo()[2], Classified[2]);
    EXPECT_EQ(reader.ContentKey(), before);
}

TEST(ContentKey, EmptyForAnArchiveOfNothingButPropertiesAndForNoArchive)
{
    TempDir dir;
    PackageBuilder onlyProperties;
    onlyProperties.AddCoreProperties(Texts).AddThumbnail();
    const QString properties = dir.file(QStringLiteral("props.pptx"));
    ASSERT_TRUE(onlyProperties.Save(properties));
    // Only properties and a thumbnail: every entry is left out, nothing is hashed and the key is
    // empty, just as the Python rule prints an empty line.
    EXPECT_EQ(KeyOf(properties), QString());

    TNV_FileInfo_PPTX reader;
    // Open's result is not checked; what counts is that a file that is no archive yields an empty
    // key.
    reader.Open(dir.write(QStringLiteral("junk.pptx"), "not a zip at all"));
    EXPECT_EQ(reader.ContentKey(), QString());
}

TEST(ContentKey, AReaderForgetsTheKeyOfThePackageBefore)
{
    TempDir dir;
    const QString deck = dir.file(QStringLiteral("deck.pptx"));
    ASSERT_TRUE(Deck().Save(deck));
    const QString junk = dir.write(QStringLiteral("junk.pptx"), "not a zip at all");
    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(deck));
    ASSERT_FALSE(reader.ContentKey().isEmpty());
    // The second Open fails on the junk file, and the reader must drop the deck's key rather than
    // keep it.
    reader.Open(junk);
    EXPECT_EQ(reader.ContentKey(), QString());
}

// ---- real packages ----

QStringList CorpusPackages()
{
    QStringList files;
    // No corpus directory gives an empty list, which the corpus tests turn into a skip.
    if (CorpusDir().isEmpty())
        return files;
    // Every file matching the two patterns in any subfolder; sorting fixes the order, and the
    // Python run reads the files in this same order.
    QDirIterator it(CorpusDir(), {QStringLiteral("*.ppt*"), QStringLiteral("*.pot*")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The same rule written over Python's zipfile, as a second reading of the
// central directory.
const char* const PythonKey = R"(import sys, zipfile, hashlib, struct
for path in sys.argv[1:]:
    entries = []
    for info in zipfile.ZipFile(path).infolist():
        name = info.filename.encode('utf-8' if info.flag_bits & 0x800 else 'cp437')
        if name.endswith(b'/') or name.lower().startswith(b'docprops/'):
            continue
        entries.append((name, info.CRC, info.file_size))
    hash = hashlib.sha256()
    for name, crc, size in sorted(entries):
        hash.update(struct.pack('<I', len(name)) + name + struct.pack('<IQ', crc, size))
    print(hash.hexdigest()[:32] if entries else '')
)";

// Every key must have the full length and differ from every other, then the script must yield the
// same key on the same line. It takes each name as UTF-8 when the entry's language-encoding flag
// is set, otherwise as code page 437, hashes per entry a little-endian 4-byte name length, the
// name, a 4-byte CRC and an 8-byte size, and prints the first 32 hex digits of the SHA-256.
TEST(ContentKeyCorpus, KeysAgreeWithPythonAndTellEveryPackageApart)
{
    const QStringList files = CorpusPackages();
    if (files.isEmpty())
        GTEST_SKIP() << "the shared corpus is not beside the checkout";
    QStringList keys;
    for (const QString& file : files)
        keys << KeyOf(file);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), files.size()) << "the corpus holds no two equal decks";
    for (const QString& key : keys)
        EXPECT_EQ(key.size(), C_ContentKeyLength);

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Without python3 the test skips only after the key checks above have run.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 for the second reading";
    QProcess process;
    // One process reads all files: the script comes through -c and the files follow as its
    // arguments, in the same sorted order as keys.
    process.start(python, QStringList{QStringLiteral("-c"), QString::fromLatin1(PythonKey)} + files);
    // A run over the whole corpus gets up to 60 seconds before it counts as failed.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // One key per line; value(index) gives an empty string past the end, so missing output fails
    // for that file instead of reading out of range.
    const QStringList pythonKeys = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (qsizetype index = 0; index < files.size(); ++index)
        EXPECT_EQ(keys[index], pythonKeys.value(index)) << files[index].toStdString();
}

TEST(ContentKeyCorpus, ARenamedClassifiedCopyKeepsTheKeyAndAChangedSlideLosesIt)
{
    const QStringList files = CorpusPackages();
    if (files.isEmpty())
        GTEST_SKIP() << "the shared corpus is not beside the checkout";
    TempDir dir;
    int classified = 0;
    int slidesChanged = 0;
    for (const QString& source : files) {
        SCOPED_TRACE(source.toStdString());
        const QString key = KeyOf(source);
        // The corpus is read-only; the copies must be writable.
        const QString copy = dir.file(QStringLiteral("copy %1.pptx").arg(classified + slidesChanged));
        ASSERT_TRUE(QFile::copy(source, copy));
        ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        TNV_FileInfo_PPTX writer;
        ASSERT_TRUE(writer.Open(copy));
        for (int index = 0; index < 5; ++index)
            writer.SetFileInfoItems(index, Classified[static_cast<size_t>(index)]);
        if (writer.WriteFileInfo(false)) { // a package without core properties is not written
            EXPECT_NE(ReadAll(copy), ReadAll(source));
            // A classified copy under another name keeps the source's key.
            EXPECT_EQ(KeyOf(copy), key);
            ++classified;
        }

        ZipPartReader archive;
        ASSERT_TRUE(archive.Open(copy));
        const QByteArray slide = "ppt/slides/slide1.xml";
        // Packages without slide1.xml are left out of the slide half of the test.
        const qint64 index = archive.ZipPathIndexOf(slide);
        if (index < 0)
            continue;
        QByteArray xml;
        // The slide is read whole, up to 16 MiB.
        ASSERT_TRUE(archive.Extract(index, 16 * 1024 * 1024, xml));
        // Each text run gets an x and a trailing space is added, so the slide grows by at least
        // one byte even without any text run, which changes its size and so the key.
        xml.replace("<a:t>", "<a:t>x");
        xml.append(' ');
        // The new slide goes into the copy while archive is still open on it; it is closed only
        // afterwards, before the key is read again.
        ASSERT_TRUE(PackageRewriter::Rewrite(archive, slide, xml, copy, std::time(nullptr)));
        archive.Close();
        EXPECT_NE(KeyOf(copy), key);
        ++slidesChanged;
    }
    // More than ten packages must get through each half, so a corpus that mostly skips fails
    // rather than passing on a handful.
    EXPECT_GT(classified, 10);
    EXPECT_GT(slidesChanged, 10);
}

} // namespace
