// A presentation program that saves the package while a rewrite is under way
// must win: the rewrite is refused, the package holds exactly what the other
// program saved, and nothing of the rewrite is left beside it.
#include "package/PackageRewriter.h"
#include "package/ZipPartReader.h"

#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray CorePath("docProps/core.xml");

std::array<QString, 5> Texts(const QString& subject)
{
    return {subject, QStringLiteral("keywords"), QStringLiteral("category"), QStringLiteral("description"),
            QStringLiteral("creator")};
}

// The core part comes last and stored, so that another program's save that
// changes only the core texts leaves every other entry where it was: the
// rewrite's checks of the other entries cannot notice such a save.
QByteArray Deck(const QString& subject)
{
    return PackageBuilder::Minimal()
        .AddThumbnail()
        .AddEntry(QStringLiteral("ppt/slides/slide1.xml"), QByteArray(4000, 's'))
        .AddEntry(QString::fromLatin1(CorePath), PackageBuilder::CoreXml(Texts(subject)),
                  PackageBuilder::Compression::Stored)
        .Bytes();
}

// Puts `bytes` into the file itself, as a program that saves in place does.
bool SaveInPlace(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Writes a new file and renames it over the package, as most programs save.
bool SaveByRename(const QString& file, const QByteArray& bytes)
{
    const QString temp = file + QStringLiteral(".saving");
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        return false;
    }
    out.close();
    return ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) == 0;
}

bool SetModified(const QString& file, std::time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
}

struct Race
{
    const char* name;
    // Saves `saved` over `file` while the rewrite runs; false on a setup failure.
    bool (*save)(const QString& file, const QByteArray& saved);
};

// Each save differs from the package as it was opened in one property only:
// its modification time, its size, or which file it is.
const Race Races[] = {
    {"SavedInPlaceWithTheSameSize",
     [](const QString& file, const QByteArray& saved) {
         return SaveInPlace(file, saved) && SetModified(file, 1700000000);
     }},
    {"SavedInPlaceWithAnotherSize",
     [](const QString& file, const QByteArray&) {
         return SaveInPlace(file, Deck(QStringLiteral("a much longer subject"))) && SetModified(file, 1500000000);
     }},
    {"ReplacedByAFileOfTheSameSizeAndTime",
     [](const QString& file, const QByteArray& saved) {
         struct stat before = {};
         if (::stat(QFile::encodeName(file).constData(), &before) != 0 || !SaveByRename(file, saved)) {
             return false;
         }
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
     }},
};

void PrintTo(const Race& race, std::ostream* out)
{
    *out << race.name;
}

class RewriteRaceTest : public testing::TestWithParam<Race>
{
};

TEST_P(RewriteRaceTest, AnotherProgramsSaveWins)
{
    TempDir dir;
    const QByteArray original = Deck(QStringLiteral("subject a"));
    const QByteArray saved = Deck(QStringLiteral("subject b"));
    ASSERT_EQ(original.size(), saved.size());
    const QString file = dir.write(QStringLiteral("deck.pptx"), original);
    ASSERT_TRUE(SetModified(file, 1500000000));

    ZipPartReader source;
    ASSERT_TRUE(source.Open(file));
    ASSERT_TRUE(GetParam().save(file, saved));
    const QByteArray afterSave = ReadAll(file);

    EXPECT_FALSE(PackageRewriter::Rewrite(source, CorePath, PackageBuilder::CoreXml(Texts(QStringLiteral("ours"))),
                                          file, std::time(nullptr)));
    EXPECT_EQ(ReadAll(file), afterSave);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"deck.pptx"}));
}

INSTANTIATE_TEST_SUITE_P(Saves, RewriteRaceTest, testing::ValuesIn(Races),
                         [](const testing::TestParamInfo<Race>& info) { return std::string(info.param.name); });

// Without a save in between, the same rewrite goes through.
TEST(RewriteWithoutRace, ReplacesThePackage)
{
    TempDir dir;
    const QByteArray original = Deck(QStringLiteral("subject a"));
    const QString file = dir.write(QStringLiteral("deck.pptx"), original);
    ZipPartReader source;
    ASSERT_TRUE(source.Open(file));
    EXPECT_TRUE(PackageRewriter::Rewrite(source, CorePath, PackageBuilder::CoreXml(Texts(QStringLiteral("ours"))), file,
                                         std::time(nullptr)));
    EXPECT_NE(ReadAll(file), original);
    EXPECT_EQ(ListZipEntries(file).front().name, CorePath);
}

} // namespace
