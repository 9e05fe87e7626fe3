// Reading a package: the five texts, the thumbnail, and every kind of bad
// input giving a false result instead of a crash or an unbounded allocation.
#include "package/NV_FileInfo_PPTX.h"

#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The five texts in slot order. They mix non-ASCII letters with <, & and quotes, so both the
// escaping on write and the decoding on read are exercised.
const std::array<QString, 5> SampleTexts = {QStringLiteral("ZT01-商务;plain theme"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                            QStringLiteral("LB1-PPT主题模板"), QStringLiteral("tag <a> & \"b\""),
                                            QStringLiteral("Zhang San")};

// Wraps a body in an XML declaration and a root. The default root binds cp and dc to the core and
// Dublin Core namespaces, and callers pass their own root to drop those declarations or to change
// the namespace.
QByteArray CoreWithBody(const QByteArray& body,
                        const QByteArray& rootOpen = "<cp:coreProperties "
                                                     "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
                                                     "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/"
                                                     "elements/1.1/\">",
                        const QByteArray& rootClose = "</cp:coreProperties>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + rootOpen + body + rootClose;
}

class FileInfoReadTest : public testing::Test
{
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion cannot return from a helper that
    // yields a value. A failed save is reported, and the later Open then fails.
    QString Save(const PackageBuilder& builder, const QString& name = QStringLiteral("deck.pptx"))
    {
        const QString file = dir.file(name);
        EXPECT_TRUE(builder.Save(file));
        return file;
    }
    TempDir dir;
    TNV_FileInfo_PPTX reader;
};

TEST_F(FileInfoReadTest, ReadsTheFiveTextsAndTheThumbnailBytes)
{
    // A 40 by 30 image, so the size of the decoded picture can be checked as well as the raw
    // bytes.
    const QByteArray jpeg = PackageBuilder::Jpeg(40, 30, Qt::blue);
    const QString file =
        Save(PackageBuilder::Minimal().AddCoreProperties(SampleTexts).AddEntry("docProps/thumbnail.jpeg", jpeg));
    ASSERT_TRUE(reader.Open(file));
    EXPECT_FALSE(reader.IsError());
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(reader.GetFileInfoItems(index), SampleTexts[static_cast<size_t>(index)]) << index;
    }
    EXPECT_EQ(reader.ThumbImage(), jpeg);
    EXPECT_EQ(reader.ThumbImagePicture().size(), QSize(40, 30));
}

TEST_F(FileInfoReadTest, MatchesElementsByNamespaceAndExactLocalName)
{
    // DC:Subject is in the right namespace but has the wrong case, so it is not taken. The
    // unprefixed subject under a default namespace fills slot 0. cp:KEYWORDS is skipped and
    // cp:keywords fills slot 1. The category carries no namespace, so slot 2 stays empty.
    const QByteArray body = "<DC:Subject xmlns:DC=\"http://purl.org/dc/elements/1.1/\">upper</DC:Subject>"
                            "<subject xmlns=\"http://purl.org/dc/elements/1.1/\">unprefixed</subject>"
                            "<cp:KEYWORDS>k</cp:KEYWORDS><cp:keywords>second</cp:keywords>"
                            "<category>no namespace</category>";
    const QString file = Save(PackageBuilder::Minimal().AddEntry("docProps/core.xml", CoreWithBody(body)));
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetFileInfoItems(0), QStringLiteral("unprefixed"));
    EXPECT_EQ(reader.GetFileInfoItems(1), QStringLiteral("second"));
    EXPECT_EQ(reader.GetFileInfoItems(2), QString());
}

// Without a single namespace declaration there is nothing to resolve
// prefixes against: the qualified name decides, letters in any case.
TEST_F(FileInfoReadTest, APartWithoutDeclarationsMatchesQualifiedNamesWithoutRegardToCase)
{
    // Here the first case-insensitive match by qualified name wins: DC:Subject gives "upper",
    // cp:KEYWORDS gives "k", and the bare category-less body leaves slot 2 empty.
    const QByteArray body = "<DC:Subject>upper</DC:Subject><subject>unprefixed</subject>"
                            "<cp:KEYWORDS>k</cp:KEYWORDS><cp:keywords>second</cp:keywords>";
    const QString file =
        Save(PackageBuilder::Minimal().AddEntry("docProps/core.xml", CoreWithBody(body, "<cp:coreProperties>")));
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetFileInfoItems(0), QStringLiteral("upper"));
    EXPECT_EQ(reader.GetFileInfoItems(1), QStringLiteral("k"));
    EXPECT_EQ(reader.GetFileInfoItems(2), QString());
}

TEST_F(FileInfoReadTest, TakesOnlyDirectChildrenAndAllTheirCharacterData)
{
    // The subject inside the wrapper is not a direct child, so slot 0 stays empty. The category
    // joins its text, CDATA, child text and entity into "a<b>cd&". Whitespace-only text is kept as
    // it is.
    const QByteArray body = "<dc:wrapper><dc:subject>nested</dc:subject></dc:wrapper>"
                            "<cp:category>a<![CDATA[<b>]]>c<x>d</x>&amp;</cp:category>"
                            "<dc:description>   </dc:description>";
    const QString file = Save(PackageBuilder::Minimal().AddEntry("docProps/core.xml", CoreWithBody(body)));
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetFileInfoItems(0), QString());
    EXPECT_EQ(reader.GetFileInfoItems(2), QStringLiteral("a<b>cd&"));
    EXPECT_EQ(reader.GetFileInfoItems(3), QStringLiteral("   "));
}

TEST_F(FileInfoReadTest, ReadsACorePartInUtf16)
{
    // The declaration is rewritten to UTF-16 so that it agrees with the BOM and the little-endian
    // bytes actually stored.
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QString xml = QString::fromUtf8(PackageBuilder::CoreXml(SampleTexts))
                            .replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    const QByteArray utf16 = toUtf16.encode(xml);
    const QString file = Save(PackageBuilder::Minimal().AddEntry("docProps/core.xml", utf16));
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetFileInfoItems(0), SampleTexts[0]);
}

TEST_F(FileInfoReadTest, ARootOutsideTheCoreNamespaceReadsAsFalseWithoutTextsOrThumbnail)
{
    // The local name is coreProperties, but the default namespace is the custom-properties one.
    // The part is therefore rejected, and even the thumbnail added below is not read.
    const QByteArray xml = CoreWithBody("<dc:subject>s</dc:subject>",
                                        "<coreProperties xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                        "metadata/custom-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">",
                                        "</coreProperties>");
    const QString file = Save(PackageBuilder::Minimal().AddEntry("docProps/core.xml", xml).AddThumbnail());
    reader.SetFileName(file);
    EXPECT_FALSE(reader.ReadFileInfo());
    EXPECT_FALSE(reader.IsError());
    EXPECT_EQ(reader.GetFileInfoItems(0), QString());
    EXPECT_TRUE(reader.ThumbImage().isEmpty());
    // Opening still succeeds: the package exists, it just has nothing to give.
    EXPECT_TRUE(reader.Open(file));
    EXPECT_FALSE(reader.IsError());
}

TEST_F(FileInfoReadTest, APackageWithoutCorePropertiesReadsItsThumbnail)
{
    // A missing core part still reads as true, with five empty texts, and the thumbnail is read.
    const QString file = Save(PackageBuilder::Minimal().AddThumbnail());
    reader.SetFileName(file);
    EXPECT_TRUE(reader.ReadFileInfo());
    for (const QString& text : reader.FileInfo()) {
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_FALSE(reader.ThumbImage().isEmpty());
}

TEST_F(FileInfoReadTest, APackageWithoutThumbnailShowsTheDefaultPicture)
{
    const QByteArray fallback = PackageBuilder::Jpeg(8, 8, Qt::green);
    // dir.write returns the path of the file it wrote, and that path becomes the fallback picture.
    reader.SetThumbImageDefaultFileName(dir.write(QStringLiteral("default.jpg"), fallback));
    ASSERT_TRUE(reader.Open(Save(PackageBuilder::Minimal().AddCoreProperties(SampleTexts))));
    EXPECT_EQ(reader.ThumbImage(), fallback);
}

TEST_F(FileInfoReadTest, ADefaultPictureThatIsNotAJpegIsAnError)
{
    // The default file does not hold JPEG bytes, which turns the read into an error, although the
    // texts were filled first.
    reader.SetThumbImageDefaultFileName(dir.write(QStringLiteral("default.jpg"), "GIF89a..."));
    reader.SetFileName(Save(PackageBuilder::Minimal().AddCoreProperties(SampleTexts)));
    EXPECT_FALSE(reader.ReadFileInfo());
    EXPECT_TRUE(reader.IsError());
    EXPECT_TRUE(reader.ThumbImage().isEmpty());
    // The texts were read before the picture failed.
    EXPECT_EQ(reader.GetFileInfoItems(4), SampleTexts[4]);
}

TEST_F(FileInfoReadTest, APackageWithoutAnyPictureDoesNotKeepThePreviousOne)
{
    ASSERT_TRUE(reader.Open(Save(PackageBuilder::Minimal().AddThumbnail(), QStringLiteral("first.pptx"))));
    ASSERT_FALSE(reader.ThumbImage().isEmpty());
    // The default names a file that does not exist, so the second package has no picture from any
    // source. Both the bytes and the decoded image must be cleared rather than kept from the first
    // package.
    reader.SetThumbImageDefaultFileName(dir.file(QStringLiteral("no-such-default.jpg")));
    ASSERT_TRUE(reader.Open(Save(PackageBuilder::Minimal(), QStringLiteral("second.pptx"))));
    EXPECT_TRUE(reader.ThumbImage().isEmpty());
    EXPECT_TRUE(reader.ThumbImagePicture().isNull());
}

TEST_F(FileInfoReadTest, ANonZipFileOpensWithEmptyTexts)
{
    // A file that is not a ZIP archive still opens with true and without IsError. The stale text
    // must be gone, so Open clears state before it reads.
    reader.SetFileInfoItems(0, QStringLiteral("previous"));
    const QString file = dir.write(QStringLiteral("fake.pptx"), "this is not a zip archive");
    EXPECT_TRUE(reader.Open(file));
    EXPECT_FALSE(reader.IsError());
    EXPECT_EQ(reader.GetFileInfoItems(0), QString());
    EXPECT_TRUE(reader.ThumbImage().isEmpty());
}

// Sets the uncompressed size that the central directory declares for `name`.
QByteArray WithDeclaredSize(QByteArray zip, const QByteArray& name, quint32 size)
{
    // This is the central directory file header signature. In that header, bytes 28 and 29 hold
    // the name length in little-endian order, the name starts at byte 46, and bytes 24 to 27 hold
    // the uncompressed size. For example, the length bytes 0x11, 0x00 give 17, the length of
    // "docProps/core.xml". Only the central directory is patched; local headers keep their sizes.
    const QByteArray signature("PK\x01\x02", 4);
    // The search resumes four bytes past each match, so every central directory header with that
    // name is patched, not just the first.
    for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
        const auto nameLength = static_cast<quint8>(zip[at + 28]) | static_cast<quint8>(zip[at + 29]) << 8;
        if (zip.mid(at + 46, nameLength) == name) {
            for (int byte = 0; byte < 4; ++byte) {
                zip[at + 24 + byte] = static_cast<char>((size >> (8 * byte)) & 0xFF);
            }
        }
    }
    return zip;
}

// The name becomes the suffix of the test name. The lambda builds the bytes only when that case
// runs, so the large inputs are not all held in memory at once.
struct BadInputCase
{
    const char* name;
    std::function<QByteArray()> bytes;
};

class BadInputTest : public testing::TestWithParam<BadInputCase>
{
};

TEST_P(BadInputTest, GivesFalseAndSetsIsError)
{
    TempDir dir;
    const QByteArray bytes = GetParam().bytes();
    const QString file = dir.write(QStringLiteral("bad.pptx"), bytes);
    TNV_FileInfo_PPTX reader;
    // Open swallows the failure (the file exists), and clears IsError again.
    EXPECT_TRUE(reader.Open(file));
    EXPECT_FALSE(reader.IsError());
    EXPECT_FALSE(reader.ReadFileInfo());
    EXPECT_TRUE(reader.IsError());
    // While IsError is set, nothing is read and nothing is written.
    EXPECT_FALSE(reader.ReadFileInfo());
    EXPECT_FALSE(reader.WriteFileInfo(false));
    // The failed write must leave every byte of the file as it was.
    EXPECT_EQ(ReadAll(file), bytes);
}

QByteArray ValidPackage()
{
    return PackageBuilder::Minimal().AddCoreProperties(SampleTexts).AddThumbnail().Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    testing::Values(
        BadInputCase{"Empty", [] { return QByteArray(); }},
        BadInputCase{"NotAZip", [] { return QByteArray(5000, 'x'); }},
        BadInputCase{"Truncated",
                     [] {
                         const QByteArray valid = ValidPackage();
                         // Keeping half the bytes loses the central directory at the end of the
                         // archive.
                         return valid.left(valid.size() / 2);
                     }},
        BadInputCase{"CentralDirectoryCut",
                     [] {
                         const QByteArray valid = ValidPackage();
                         // Dropping the last ten bytes cuts into the end-of-central-directory
                         // record while most of the archive stays intact.
                         return valid.left(valid.size() - 10);
                     }},
        BadInputCase{"Doctype",
                     [] {
                         // A DOCTYPE is rejected even when it declares no entities.
                         return PackageBuilder::Minimal()
                             .AddEntry("docProps/core.xml", "<?xml version=\"1.0\"?><!DOCTYPE cp:coreProperties>"
                                                            "<cp:coreProperties><dc:subject>s</dc:subject>"
                                                            "</cp:coreProperties>")
                             .Bytes();
                     }},
        BadInputCase{"EntityExpansion",
                     [] {
                         // Entity b expands to ten copies of a, which is ten letters long, so one
                         // use of b gives 100 characters. The case must be rejected at the DTD
                         // rather than expanded.
                         return PackageBuilder::Minimal()
                             .AddEntry("docProps/core.xml",
                                       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                                       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                       "<cp:coreProperties><dc:subject>&b;</dc:subject></cp:coreProperties>")
                             .Bytes();
                     }},
        BadInputCase{"MalformedXml",
                     [] {
                         return PackageBuilder::Minimal()
                             .AddEntry("docProps/core.xml", "<cp:coreProperties><dc:subject>")
                             .Bytes();
                     }},
        BadInputCase{"InvalidUtf8",
                     [] {
                         // The subject holds bytes that are not valid UTF-8, although the
                         // declaration promises UTF-8.
                         return PackageBuilder::Minimal()
                             .AddEntry("docProps/core.xml", CoreWithBody("<dc:subject>\xC3\x28\xFF</dc:subject>"))
                             .Bytes();
                     }},
        BadInputCase{"ThumbnailNotJpeg",
                     [] {
                         // The entry is named as a JPEG but holds other bytes, so decoding the
                         // thumbnail must fail.
                         return PackageBuilder::Minimal()
                             .AddEntry("docProps/thumbnail.jpeg", "\x89PNG\r\n\x1a\n not a jpeg")
                             .Bytes();
                     }},
        BadInputCase{"CoreOverFourMiB",
                     [] {
                         // The padding alone is 4 MiB, so with the declaration, root and comment
                         // markers the part is just over four MiB.
                         const QByteArray padding(4 * 1024 * 1024, ' ');
                         return PackageBuilder::Minimal()
                             .AddEntry("docProps/core.xml", CoreWithBody("<!--" + padding + "-->"))
                             .Bytes();
                     }},
        BadInputCase{"ThumbnailOverSixteenMiB",
                     [] {
                         QByteArray jpeg = PackageBuilder::Jpeg(8, 8, Qt::red);
                         // Appending 16 MiB of zeros to a valid small JPEG pushes the thumbnail
                         // entry just past sixteen MiB.
                         jpeg.append(QByteArray(16 * 1024 * 1024, '\0'));
                         return PackageBuilder::Minimal().AddEntry("docProps/thumbnail.jpeg", jpeg).Bytes();
                     }},
        BadInputCase{"HugeDeclaredSize",
                     [] { return WithDeclaredSize(ValidPackage(), "docProps/core.xml", 0xFFFFFFF0u); }},
        BadInputCase{"BombUnderASmallDeclaredSize",
                     [] {
                         const QByteArray bomb = PackageBuilder::Minimal()
                                                     .AddEntry("docProps/core.xml",
                                                               CoreWithBody("<!--" + QByteArray(64 << 20, ' ') + "-->"))
                                                     .Bytes();
                         // The directory claims 1000 bytes while the stored data holds over 64
                         // MiB, so the reader must fail instead of reading everything that the
                         // data would yield.
                         return WithDeclaredSize(bomb, "docProps/core.xml", 1000);
                     }},
        BadInputCase{"EncryptedCore",
                     [] {
                         // The core part is stored encrypted, so it cannot be read without a
                         // password.
                         return PackageBuilder::Minimal()
                             .AddEncryptedEntry("docProps/core.xml", PackageBuilder::CoreXml(SampleTexts))
                             .Bytes();
                     }}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

} // namespace
