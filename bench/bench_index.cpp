// Index database benchmark: fills an index with generated rows (real files on
// disk, 15 KB thumbnails) and times the writes, the first pages, paging through
// a whole view against one streaming query, the count and a deep page.
// Prints each figure as `RESULT <name>=<value>`. BENCH_INDEX_ROWS sets the size.
// With BENCH_INDEX_SERVER ("host/port:/folder"), BENCH_INDEX_USER and
// BENCH_INDEX_PASSWORD the databases are made on that server instead, as a
// team's shared index is (bench/server.sh starts one and compares).
#include "BenchFigures.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_Mgr.h"
#include "index/NV_DB_SchemaSetup.h"
#include "index/dbfrmDataModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString CategoryCode(int index)
{
    return QStringLiteral("C%1").arg(index);
}
QString CategoryText(int index)
{
    return TNV_LibraryLayout::Level1DirName(index);
}

const QStringList C_Tags = {"商务",   "汇报",   "年终总结", "蓝色", "红色", "科技", "教育", "医疗", "扁平", "简约",
                            "中国风", "时间轴", "流程",     "对比", "数据", "地图", "团队", "计划", "营销", "培训"};
const QStringList C_Words = {"季度汇报", "项目计划", "Business Plan", "年度总结", "产品发布",
                             "市场分析", "Timeline", "组织结构",      "SWOT分析", "财务报表"};

// One generated clip: its file in a level-1 folder and its row.
void MakeRow(int number, QRandomGenerator& random, const QByteArray& thumbnail, TNV_DB_FieldValue_Tag& row)
{
    const int level1 = number % C_Level1Index_Count;
    const QString folder = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(level1);
    row.Empty();
    row.FileName = QStringLiteral("%1/%2 %3_%4.pptx")
                       .arg(folder, C_Words[random.bounded(C_Words.size())])
                       .arg(random.bounded(1000))
                       .arg(number, 6, 10, QChar(u'0'));
    QFile file(row.FileName);
    if (file.open(QIODevice::WriteOnly))
        file.write("PK");
    file.close();
    row.FilePath = folder;
    row.FileType = QStringLiteral("pptx");
    if (level1 < C_Level1Index_Other)
        row.SetLevel1(CategoryCode(level1), CategoryText(level1), false, true);
    row.SetLevel2(0, QStringLiteral("ZT%1").arg(random.bounded(8)), QStringLiteral("主题%1").arg(random.bounded(8)),
                  false, false);
    for (int slot = 1; slot < 5; ++slot)
        if (random.bounded(2))
            row.SetLevel2(slot, QStringLiteral("BJ%1%2").arg(slot).arg(random.bounded(3)),
                          QStringLiteral("标记%1%2").arg(slot).arg(random.bounded(3)), false, false);
    row.SetXingLevel(static_cast<int>(random.bounded(6)));
    QStringList tags;
    for (int count = random.bounded(4); count > 0; --count)
        tags << C_Tags[random.bounded(C_Tags.size())];
    row.SetCommentText(tags.join(u';'));
    row.SetCreatorText(QStringLiteral("作者%1").arg(random.bounded(50)));
    row.ThumbImage = thumbnail;
    const QDateTime base(QDate(2023, 1, 1), QTime(8, 0));
    row.ImportDateTime = base.addSecs(random.bounded(2 * 365 * 86400));
    row.CreationTime = row.LastWriteTime = row.LastAccessTime = row.ImportDateTime.addSecs(-3600);
    row.UpDate_DateTime_Tag = row.ImportDateTime;
}

// Points the program's settings at the database Name: a file in Folder, or a
// database made for it on the server of BENCH_INDEX_SERVER. False when the
// server refuses it.
bool UseDatabase(const QString& Folder, const QString& Name, bool ForcedWrites)
{
    const QString server = qEnvironmentVariable("BENCH_INDEX_SERVER");
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingForcedWrites), ForcedWrites);
    if (server.isEmpty()) {
        AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), Folder + u'/' + Name);
        return true;
    }
    TNV_DB_ConnectParams params;
    params.Database = server + u'/' + Name;
    params.UserName = qEnvironmentVariable("BENCH_INDEX_USER");
    params.Password = qEnvironmentVariable("BENCH_INDEX_PASSWORD");
    params.ForcedWrites = ForcedWrites;
    QString error;
    if (!TNV_DB_SchemaSetup::CreateDatabase(params, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), params.Database);
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingUserName), params.UserName);
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingPassword), params.Password);
    return true;
}

TNV_DB_FieldValue_Tag CategoryView(int level1)
{
    TNV_DB_FieldValue_Tag filter;
    filter.SetLevel1(CategoryCode(level1), CategoryText(level1), false, true);
    filter.FilterFilePath = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(level1);
    filter.IsFilterFileExists = true;
    return filter;
}

double PageMs(TNV_DB_Mgr& mgr, const TNV_DB_FieldValue_Tag& filter, int rowFrom, int rowTo)
{
    mgr.ClearDBValue();
    bool isOver = false;
    return 1000.0 * Seconds([&] {
               mgr.NewThreadFlagGUID();
               mgr.QueryDB_PPTInfo_Level(&filter, rowFrom, rowTo, isOver);
           });
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows =
        qEnvironmentVariableIsSet("BENCH_INDEX_ROWS") ? qEnvironmentVariableIntValue("BENCH_INDEX_ROWS") : 100000;
    QTemporaryDir sandbox;
    // BENCH_INDEX_KEEP leaves the files behind for a look with the engine's own tools.
    if (qEnvironmentVariableIsSet("BENCH_INDEX_KEEP")) {
        sandbox.setAutoRemove(false);
        std::printf("kept in %s\n", qPrintable(sandbox.path()));
    }
    QDir(sandbox.path()).mkpath(QStringLiteral("bin"));
    AppSettings::SetFileOverride(sandbox.filePath(QStringLiteral("settings.ini")));
    ProgramFolder::SetOverride(sandbox.filePath(QStringLiteral("bin")));
    TNV_LibraryLayout::InitCreateMainPPTFilePath();

    QByteArray thumbnail(15 * 1024, '\0');
    QRandomGenerator random(4711);
    for (char& byte : thumbnail)
        byte = static_cast<char>(random.bounded(256));
    thumbnail[0] = '\xFF';
    thumbnail[1] = '\xD8';

    // Writes with the default forced writes, on a sample in a database of its own.
    const int sample = std::min(rows, 2000);
    if (!UseDatabase(sandbox.path(), QStringLiteral("sample.fdb"), true))
        return 1;
    {
        TdbfrmDataModule module;
        if (!module.Connected()) {
            std::fprintf(stderr, "%s\n", qPrintable(module.LastError()));
            return 1;
        }
        TNV_DB_Mgr mgr(&module);
        QRandomGenerator sampleRandom(17);
        for (int number = 0; number < sample; ++number)
            MakeRow(number, sampleRandom, thumbnail, *mgr.AddItem());
        Result("insert_rows_per_s", sample / Seconds([&] { mgr.AddDB_PPTInfo(); }));
        mgr.ClearDBValue();
    }
    for (int level1 = 0; level1 < C_Level1Index_Count; ++level1)
        QDir(TNV_LibraryLayout::GetClipBinDirOfLevel1Index(level1)).removeRecursively();
    TNV_LibraryLayout::InitCreateMainPPTFilePath();

    // The large index is filled without forced writes, which only the power-loss
    // safety of a benchmark's temporary file would need.
    if (!UseDatabase(sandbox.path(), QStringLiteral("large.fdb"), false))
        return 1;
    TdbfrmDataModule module;
    if (!module.Connected()) {
        std::fprintf(stderr, "%s\n", qPrintable(module.LastError()));
        return 1;
    }
    TNV_DB_Mgr mgr(&module);

    // Files are made outside the timed part; the writes are what is measured.
    constexpr int C_Batch = 1000;
    double insertSeconds = 0;
    for (int first = 0; first < rows; first += C_Batch) {
        mgr.ClearDBValue();
        for (int number = first; number < std::min(rows, first + C_Batch); ++number)
            MakeRow(number, random, thumbnail, *mgr.AddItem());
        insertSeconds += Seconds([&] { mgr.AddDB_PPTInfo(); });
    }
    mgr.ClearDBValue();
    Result("insert_rows_per_s_unforced", rows / insertSeconds);

    const TNV_DB_FieldValue_Tag view = CategoryView(0);
    PageMs(mgr, view, 1, 20); // warms the engine's page cache, as a running program has
    Result("first_page_ms", std::min({PageMs(mgr, view, 1, 20), PageMs(mgr, view, 1, 20), PageMs(mgr, view, 1, 20)}));

    TNV_DB_FieldValue_Tag filtered = CategoryView(0);
    filtered.SetLevel2(1, QStringLiteral("BJ10"), QStringLiteral("标记10"), false, true);
    filtered.IsFilterLevelXing = true;
    filtered.FilterLevelXing = 3;
    filtered.IsFilterComment = true;
    filtered.FilterComment = QStringList{QStringLiteral("商务")};
    Result("first_page_filtered_ms",
           std::min({PageMs(mgr, filtered, 1, 20), PageMs(mgr, filtered, 1, 20), PageMs(mgr, filtered, 1, 20)}));

    // One untimed pass first, so that both timed passes find the same caches warm.
    {
        bool isOver = false;
        mgr.QueryDB_PPTInfo_Level(&view, 0, 0, isOver);
        mgr.ClearDBValue();
    }
    // The machine is shared: each pass runs three times, alternating, and the
    // fastest of each counts.
    int pagedRows = 0;
    int streamedRows = 0;
    double pagingSeconds = 1e9;
    double streamSeconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        pagingSeconds = std::min(pagingSeconds, Seconds([&] {
                                     mgr.ClearDBValue();
                                     pagedRows = 0;
                                     int rowTo = 0;
                                     bool isOver = false;
                                     while (!isOver) {
                                         const int rowFrom = rowTo + 1;
                                         rowTo += 20;
                                         mgr.NewThreadFlagGUID();
                                         if (!mgr.QueryDB_PPTInfo_Level(&view, rowFrom, rowTo, isOver))
                                             break;
                                         // The grid worker hands the thumbnail bytes on and empties them.
                                         for (int index = pagedRows; index < mgr.Count(); ++index)
                                             mgr.Items(index)->ThumbImage.clear();
                                         pagedRows = mgr.Count();
                                     }
                                 }));
        streamSeconds = std::min(streamSeconds, Seconds([&] {
                                     mgr.ClearDBValue();
                                     bool isOver = false;
                                     mgr.QueryDB_PPTInfo_Level(&view, 0, 0, isOver);
                                     streamedRows = mgr.Count();
                                 }));
    }
    mgr.ClearDBValue();
    Result("paging_all_s", pagingSeconds);
    Result("paging_rows", pagedRows);
    Result("stream_all_s", streamSeconds);
    Result("stream_rows", streamedRows);
    Result("paging_vs_stream", pagingSeconds / streamSeconds);

    QList<TNV_Level_Code_Text> pairs;
    for (int index = 0; index < C_Level1Index_Other; ++index)
        pairs << TNV_Level_Code_Text{CategoryCode(index), CategoryText(index), false, true};
    pairs << TNV_Level_Code_Text{};
    std::int32_t counted = 0;
    // A count after any write reads every row again; that is the figure the
    // goal is for. Mode 1 with nothing marked is such a write that changes nothing.
    Result("count_first_ms", 1000.0 * Seconds([&] { counted = mgr.QueryDB_PPTClipCount(&pairs); }));
    double countMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        mgr.Delete_PPTInfo(1, QString());
        countMs = std::min(countMs, 1000.0 * Seconds([&] { counted = mgr.QueryDB_PPTClipCount(&pairs); }));
    }
    Result("count_ms", countMs);
    // With nothing written since, the rows read last time are reused and only
    // the files are tested again.
    double cachedMs = 1e9;
    for (int round = 0; round < 3; ++round)
        cachedMs = std::min(cachedMs, 1000.0 * Seconds([&] { counted = mgr.QueryDB_PPTClipCount(&pairs); }));
    Result("count_cached_ms", cachedMs);
    Result("count_rows", counted);

    // Paging on through every clip: the 4,000th page (rows 79,981-80,000) should
    // cost what the first does, not what re-running the ordered query would.
    const TNV_DB_FieldValue_Tag everything;
    std::vector<double> pageMs;
    mgr.ClearDBValue();
    int rowTo = 0;
    bool isOver = false;
    while (!isOver) {
        const int rowFrom = rowTo + 1;
        rowTo += 20;
        bool ok = true;
        pageMs.push_back(1000.0 * Seconds([&] {
                             mgr.NewThreadFlagGUID();
                             ok = mgr.QueryDB_PPTInfo_Level(&everything, rowFrom, rowTo, isOver);
                         }));
        mgr.ClearDBValue(); // keeps memory flat; the grid empties the thumbnails the same way
        if (!ok)
            break;
    }
    const size_t deep = std::min<size_t>(4000, pageMs.size() - 1) - 1;
    Result("page1_ms", pageMs.front());
    Result("page4000_ms", pageMs[deep]);
    Result("deep_page_number", static_cast<double>(deep + 1));
    Result("page4000_vs_page1", pageMs[deep] / pageMs.front());
    std::printf("goals: first_page_ms < 50, count_ms < 300, paging_vs_stream <= 1.5, page4000_vs_page1 <= 2\n");
    return 0;
}
