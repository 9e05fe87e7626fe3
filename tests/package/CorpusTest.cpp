// Real packages from the shared corpus: every one reads without a crash, the
// texts agree with an independent namespace-aware reading and with a reading
// by qualified names, and a rewrite keeps every entry intact (checked with
// libzip and, where present, Python's zipfile) and the core part
// namespace-well-formed.
#include "package/NV_FileInfo_PPTX.h"

#include "support/NamespacedCoreReader.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Collects every file below CorpusDir(), subfolders included, whose name matches *.ppt* or *.pot*.
// When no corpus directory is known it returns an empty list, and SetUp turns that into a skip.
// Sorting gives a fixed visiting order, which keeps the trace output and the numbered copies in
// the rewrite test stable from run to run.
QStringList CorpusPackages()
{
    QStringList files;
    if (CorpusDir().isEmpty()) {
        return files;
    }
    QDirIterator it(CorpusDir(), {QStringLiteral("*.ppt*"), QStringLiteral("*.pot*")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    files.sort();
    return files;
}

// The five texts by qualified name (cp:keywords, ...), letters in any case;
// false when the root is not cp:coreProperties. Real packages use the usual
// prefixes, so reading them by namespace must give the same.
bool QualifiedNameTexts(const QByteArray& xml, TFileInfoArray& texts)
{
    // The reader works on the raw bytes of the part, so the encoding comes from the part's own XML
    // declaration and not from any guess made here.
    QXmlStreamReader reader(xml);
    // The root is checked by its literal prefix and local name only. Which namespace "cp" is bound
    // to plays no part in this reading.
    if (!reader.readNextStartElement() || reader.qualifiedName() != QLatin1String("cp:coreProperties")) {
        return false;
    }
    // Each of the five slots takes only the first element that matches it. For example, with
    // cp:KEYWORDS followed by cp:keywords, the first fills slot 1 and the second falls through to
    // skipCurrentElement.
    std::array<bool, 5> seen = {};
    // This loop walks only the direct children of the root, because each child is either read to
    // its end tag or skipped. Nested elements are therefore never compared against the names.
    while (reader.readNextStartElement()) {
        const QString name = reader.qualifiedName().toString();
        bool taken = false;
        for (size_t index = 0; index < texts.size(); ++index) {
            if (!seen[index] && name.compare(QLatin1String(C_FileInfo_ElementNames[index]), Qt::CaseInsensitive) == 0) {
                // IncludeChildElements joins the character data of nested elements as well, the
                // same text that FileInfoReadTest expects from the reader under test ("a<b>cd&").
                texts[index] = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                seen[index] = taken = true;
                break;
            }
        }
        if (!taken) {
            // Skipping an unmatched child keeps the stream positioned at the root's child level,
            // so the next readNextStartElement returns a sibling.
            reader.skipCurrentElement();
        }
    }
    // An XML error anywhere in the part makes the whole reading false, and the caller's ASSERT
    // then stops the test for that package.
    return !reader.hasError();
}

class CorpusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        files = CorpusPackages();
        if (files.isEmpty()) {
            GTEST_SKIP() << "the shared corpus is not beside the checkout";
        }
    }
    QStringList files;
};

TEST_F(CorpusTest, EveryPackageReadsLikeAnIndependentXmlReader)
{
    // Counts the packages that have a core part, so that a corpus without any core part fails at
    // the end instead of passing vacuously.
    int withCore = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TNV_FileInfo_PPTX reader;
        ASSERT_TRUE(reader.Open(file));
        // Open has already read the package once. ReadFileInfo reads it again after SetFileName,
        // and the checks below use the result of this second reading.
        reader.SetFileName(file);
        const bool read = reader.ReadFileInfo();

        // ListZipEntries gives a listing of the archive that does not depend on the reader under
        // test.
        const std::vector<ZipEntryInfo> entries = ListZipEntries(file);
        const auto core = std::find_if(entries.begin(), entries.end(),
                                       [](const ZipEntryInfo& entry) { return entry.name == "docProps/core.xml"; });
        // A package without a core part must still read as true, and it offers no texts to
        // compare.
        if (core == entries.end()) {
            EXPECT_TRUE(read);
            continue;
        }
        TFileInfoArray expected;
        ASSERT_TRUE(QualifiedNameTexts(core->data, expected));
        const NamespacedCore independent = ReadNamespacedCore(core->data);
        ASSERT_TRUE(independent.wellFormed) << independent.error.toStdString();
        EXPECT_TRUE(independent.isCoreProperties);
        // Three readings must agree on the five texts: by qualified name, by namespace, and by the
        // reader under test.
        EXPECT_EQ(independent.texts, expected);
        EXPECT_TRUE(read);
        EXPECT_EQ(reader.FileInfo(), expected);
        const bool hasThumbnail = std::any_of(entries.begin(), entries.end(), [](const ZipEntryInfo& entry) {
            return entry.name == "docProps/thumbnail.jpeg";
        });
        // The thumbnail bytes must be non-empty exactly when the package holds
        // docProps/thumbnail.jpeg, because no default picture is set in this test.
        EXPECT_EQ(!reader.ThumbImage().isEmpty(), hasThumbnail);
        if (hasThumbnail) {
            EXPECT_FALSE(reader.ThumbImagePicture().isNull());
        }
        ++withCore;
    }
    EXPECT_GT(withCore, 0);
}

// Python's zipfile checks every entry's CRC and the archive's structure.
bool PythonAcceptsArchive(const QString& python, const QString& file, QString& message)
{
    // Runs testzip, which returns the name of the first entry that fails its check, or None when
    // every entry passes. The script turns that result into exit code 1 or 0.
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "bad = z.testzip()\n"
                                          "sys.exit(1 if bad else 0)\n"),
                           file});
    // A run that does not finish within 60 seconds counts as a rejection.
    if (!process.waitForFinished(60000)) {
        message = QStringLiteral("python did not finish");
        return false;
    }
    message = QString::fromUtf8(process.readAllStandardError());
    // A crash or a non-zero exit is a rejection. Standard error, which carries any Python
    // traceback, becomes the failure message.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST_F(CorpusTest, RewrittenPackagesKeepEveryEntry)
{
    // When python3 is not on the PATH, only the Python check is dropped; the libzip checks still
    // run.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    TempDir dir;
    int rewritten = 0;
    int copied = 0;
    for (const QString& source : files) {
        SCOPED_TRACE(source.toStdString());
        // Each package is rewritten in a numbered copy inside the temporary folder, so the corpus
        // itself is never modified and names from different subfolders cannot collide.
        const QString file = dir.file(QString::number(copied++) + QStringLiteral(".pptx"));
        ASSERT_TRUE(QFile::copy(source, file));
        // Corpus files may be read-only, and the copy keeps their permissions, so write access is
        // added before WriteFileInfo needs it.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
        const std::vector<ZipEntryInfo> before = ListZipEntries(file);

        TNV_FileInfo_PPTX writer;
        ASSERT_TRUE(writer.Open(file));
        writer.SetFileInfoItems(2, QStringLiteral("LB1-PPT主题模板"));
        const bool hasCore = std::any_of(before.begin(), before.end(),
                                         [](const ZipEntryInfo& entry) { return entry.name == "docProps/core.xml"; });
        const QByteArray original = ReadAll(file);
        // WriteFileInfo must return true exactly when a core part exists. Without one, the file
        // must stay byte for byte as it was.
        ASSERT_EQ(writer.WriteFileInfo(false), hasCore);
        if (!hasCore) {
            EXPECT_EQ(ReadAll(file), original);
            continue;
        }
        const std::vector<ZipEntryInfo> after = ListZipEntries(file);
        // The rewrite must keep the number of entries. Every old entry must still be found and
        // extract cleanly, and all entries except the core part must keep their data unchanged.
        ASSERT_EQ(after.size(), before.size());
        for (const ZipEntryInfo& old : before) {
            const auto now = std::find_if(after.begin(), after.end(),
                                          [&old](const ZipEntryInfo& entry) { return entry.name == old.name; });
            ASSERT_NE(now, after.end()) << old.name.constData();
            EXPECT_TRUE(now->ok) << old.name.constData();
            if (old.name != "docProps/core.xml") {
                EXPECT_EQ(now->data, old.data) << old.name.constData();
            }
        }
        TNV_FileInfo_PPTX reader;
        ASSERT_TRUE(reader.Open(file));
        // A fresh reader must see the new slot-2 text. The rewritten core part must be
        // namespace-well-formed, and read by namespace it must give the same five texts.
        EXPECT_EQ(reader.GetFileInfoItems(2), QStringLiteral("LB1-PPT主题模板"));
        const NamespacedCore written = ReadNamespacedCore(CorePartOf(file));
        EXPECT_TRUE(written.wellFormed) << written.error.toStdString();
        EXPECT_EQ(written.texts, reader.FileInfo());
        if (!python.isEmpty()) {
            QString message;
            EXPECT_TRUE(PythonAcceptsArchive(python, file, message)) << message.toStdString();
        }
        ++rewritten;
    }
    EXPECT_GT(rewritten, 0);
}

} // namespace
