// Duplicates benchmark: an index of generated rows (real files on disk, as
// the listing's rows need) where one row in twenty repeats the content of
// another, and the time to find every group of equal content keys.
// Prints `RESULT duplicates_s=...` and its ratio to the goal of one second.
// BENCH_DUPLICATES_ROWS sets the size (100,000 by default).
#include "BenchFigures.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
constexpr double C_GoalSeconds = 1.0;

QString RandomKey(QRandomGenerator& random)
{
    QByteArray bytes(16, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// A row as an import stores it: category, flags, stars, tags, times, a small
// thumbnail (the thumbnails' own table is not what the grouping reads).
void MakeRow(int number, const QString& key, QRandomGenerator& random, const QByteArray& thumbnail,
             TNV_DB_FieldValue_Tag& row)
{
    const int level1 = number % C_Level1Index_Count;
    const QString folder = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(level1);
    row.Empty();
    row.FileName = QStringLiteral("%1/演示文稿 Präsentation %2.pptx").arg(folder).arg(number, 6, 10, QChar(u'0'));
    QFile file(row.FileName);
    if (file.open(QIODevice::WriteOnly))
        file.write("PK");
    file.close();
    row.FilePath = folder;
    row.FileType = QStringLiteral("pptx");
    if (level1 < C_Level1Index_Other)
        row.SetLevel1(QStringLiteral("C%1").arg(level1), TNV_LibraryLayout::Level1DirName(level1), false, true);
    row.SetLevel2(0, QStringLiteral("ZT%1").arg(random.bounded(8)), QStringLiteral("主题%1").arg(random.bounded(8)),
                  false, false);
    row.SetXingLevel(static_cast<int>(random.bounded(6)));
    row.SetCommentText(QStringLiteral("商务;汇报"));
    row.SetCreatorText(QStringLiteral("作者%1").arg(random.bounded(50)));
    row.ThumbImage = thumbnail;
    const QDateTime base(QDate(2023, 1, 1), QTime(8, 0));
    row.ImportDateTime = base.addSecs(random.bounded(2 * 365 * 86400));
    row.CreationTime = row.LastWriteTime = row.LastAccessTime = row.ImportDateTime.addSecs(-3600);
    row.UpDate_DateTime_Tag = row.ImportDateTime;
    row.ContentKey = key;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = qEnvironmentVariableIsSet("BENCH_DUPLICATES_ROWS")
                         ? qEnvironmentVariableIntValue("BENCH_DUPLICATES_ROWS")
                         : 100000;
    QTemporaryDir sandbox;
    // BENCH_DUPLICATES_KEEP leaves the files behind for a look with the engine's own tools.
    if (qEnvironmentVariableIsSet("BENCH_DUPLICATES_KEEP")) {
        sandbox.setAutoRemove(false);
        std::printf("kept in %s\n", qPrintable(sandbox.path()));
    }
    QDir(sandbox.path()).mkpath(QStringLiteral("bin"));
    AppSettings::SetFileOverride(sandbox.filePath(QStringLiteral("settings.ini")));
    ProgramFolder::SetOverride(sandbox.filePath(QStringLiteral("bin")));
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    // Filled without forced writes, which only the power-loss safety of a
    // benchmark's temporary file would need.
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), sandbox.filePath(QStringLiteral("large.fdb")));
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingForcedWrites), false);
    TdbfrmDataModule module;
    if (!module.Connected()) {
        std::fprintf(stderr, "%s\n", qPrintable(module.LastError()));
        return 1;
    }
    TNV_DB_Mgr mgr(&module);

    QRandomGenerator random(4711);
    QByteArray thumbnail(1024, '\0');
    thumbnail[0] = '\xFF';
    thumbnail[1] = '\xD8';
    // One row in twenty repeats the key of an earlier row.
    std::vector<QString> keys;
    keys.reserve(static_cast<size_t>(rows));
    int repeats = 0;
    constexpr int C_Batch = 1000;
    for (int first = 0; first < rows; first += C_Batch) {
        mgr.ClearDBValue();
        for (int number = first; number < std::min(rows, first + C_Batch); ++number) {
            const bool repeat = !keys.empty() && random.bounded(20) == 0;
            keys.push_back(repeat ? keys[random.bounded(static_cast<quint32>(keys.size()))] : RandomKey(random));
            repeats += repeat ? 1 : 0;
            MakeRow(number, keys.back(), random, thumbnail, *mgr.AddItem());
        }
        mgr.AddDB_PPTInfo();
    }
    mgr.ClearDBValue();

    size_t groups = 0;
    int clips = 0;
    const double first =
        Seconds([&] { groups = mgr.DuplicateGroups().value_or(std::vector<TNV_DB_DuplicateGroup>{}).size(); });
    // The machine is shared: the fastest of three runs counts.
    double best = 1e9;
    for (int round = 0; round < 3; ++round)
        best = std::min(best, Seconds([&] {
                            const auto found = mgr.DuplicateGroups();
                            groups = found ? found->size() : 0;
                            clips = 0;
                            if (found)
                                for (const TNV_DB_DuplicateGroup& group : *found)
                                    clips += static_cast<int>(group.FileNames.size());
                        }));
    Result("rows", rows);
    Result("repeated_rows", repeats);
    Result("duplicate_groups", static_cast<double>(groups));
    Result("duplicate_clips", clips);
    Result("duplicates_first_s", first);
    Result("duplicates_s", best);
    Result("duplicates_goal_ratio", best / C_GoalSeconds);
    std::printf("goal: duplicates_s < 1 (duplicates_goal_ratio < 1)\n");
    return groups > 0 ? 0 : 1;
}
