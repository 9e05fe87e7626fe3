// Text search benchmark. Part one imports generated packages (slides with
// about 3 KB of text, half Chinese, half English, Zipf-distributed words)
// twice, with and without the text index, for the import's overhead: until
// the import reports (the text index follows on a thread of its own) and
// until the index has caught up. Part two
// fills the text index alone with as many generated clips and times the
// first page of a rare word, a common word and a two-character Chinese term.
// Prints `RESULT <name>=<value>`. Sizes: BENCH_SEARCH_IMPORT (default 2000
// packages), BENCH_SEARCH_CLIPS (default 100000 clips).
#include "BenchFigures.h"

#include "common/AppSettings.h"
#include "common/NV_LibraryLayout.h"
#include "common/ProgramFolder.h"
#include "index/ClipTextIndex.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/dbfrmDataModule.h"
#include "library/ClipTextFollower.h"
#include "library/NV_PPTFile_Mgr.h"
#include "package/ZipRawWriter.h"
#include "platform/AtomicFileReplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// This process's processor time: on a machine shared with other work the
// wall-clock figures say more about the neighbours than about the index.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Words of a made-up language and a pool of Chinese characters, each drawn
// with Zipf frequencies, as real text draws its words.
class TextMaker
{
public:
    TextMaker() : FRandom(42)
    {
        std::mt19937_64 vocabulary(7);
        for (int i = 0; i < 50000; ++i) {
            QString word;
            const int length = 2 + static_cast<int>(vocabulary() % 9);
            for (int k = 0; k < length; ++k)
                word += QChar(u'a' + static_cast<char16_t>(vocabulary() % 26));
            FWords << word;
        }
        for (char16_t c = 0x4E00; c < 0x4E00 + 6000; ++c)
            FHanzi << QString(QChar(c));
        std::shuffle(FHanzi.begin(), FHanzi.end(), vocabulary);
        Cumulative(FWordCdf, FWords.size(), 1.05);
        Cumulative(FHanziCdf, FHanzi.size(), 0.9);
        // Chinese is written in words too, mostly of two characters, without
        // spaces between them: the vocabulary's words are made of characters
        // drawn with their own frequencies, and text draws whole words.
        std::mt19937_64 chinese(11);
        for (int i = 0; i < 50000; ++i) {
            const int roll = static_cast<int>(chinese() % 100);
            const int length = roll < 15 ? 1 : roll < 80 ? 2 : roll < 92 ? 3 : 4;
            QString word;
            for (int k = 0; k < length; ++k)
                word += FHanzi[PickWith(FHanziCdf, chinese)];
            FChineseWords << word;
        }
    }

    const QStringList& Words() const { return FWords; }
    // The most frequent two-character word from rank From on.
    QString ChineseTwoCharacters(int From) const
    {
        for (qsizetype i = From; i < FChineseWords.size(); ++i)
            if (FChineseWords[i].size() == 2)
                return FChineseWords[i];
        return {};
    }

    // About `bytes` of UTF-8 over `slides` slides.
    std::vector<TClipSlideText> Slides(int clip, int bytes = 3000, int slides = 6)
    {
        std::vector<TClipSlideText> result;
        for (int number = 1; number <= slides; ++number) {
            QString text;
            int size = 0;
            while (size < bytes / slides) {
                if (clip % 2 == 0) {
                    const QString& word = FWords[Pick(FWordCdf)];
                    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
                    size += static_cast<int>(word.size()) + 1;
                } else {
                    const QString& word = FChineseWords[Pick(FWordCdf)];
                    text += word;
                    size += 3 * static_cast<int>(word.size());
                }
            }
            result.push_back({number, text, QString()});
        }
        return result;
    }

private:
    static void Cumulative(std::vector<double>& cdf, qsizetype count, double exponent)
    {
        double sum = 0;
        for (qsizetype i = 0; i < count; ++i)
            cdf.push_back(sum += 1.0 / std::pow(static_cast<double>(i + 1), exponent));
        for (double& value : cdf)
            value /= sum;
    }
    qsizetype Pick(const std::vector<double>& cdf) { return PickWith(cdf, FRandom); }
    static qsizetype PickWith(const std::vector<double>& cdf, std::mt19937_64& random)
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(random);
        return std::min<qsizetype>(std::lower_bound(cdf.begin(), cdf.end(), u) - cdf.begin(),
                                   static_cast<qsizetype>(cdf.size()) - 1);
    }

    std::mt19937_64 FRandom;
    QStringList FWords;
    QStringList FHanzi;
    QStringList FChineseWords;
    std::vector<double> FWordCdf;
    std::vector<double> FHanziCdf;
};

QByteArray SlidePart(const QString& text)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<p:sld "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree><p:sp>"
           "<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" +
           text.toHtmlEscaped().toUtf8() + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

bool WritePackage(const QString& file, const std::vector<TClipSlideText>& slides)
{
    // The replacement needs a file to replace.
    QFile placeholder(file);
    if (!placeholder.open(QIODevice::WriteOnly))
        return false;
    placeholder.close();
    AtomicFileReplace output(file);
    if (!output.Begin())
        return false;
    ZipRawWriter zip(output, std::time(nullptr));
    bool written = zip.AddDeflated("docProps/core.xml",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cp:coreProperties xmlns:cp=\""
                                   "http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>bench</dc:creator>"
                                   "</cp:coreProperties>");
    for (const TClipSlideText& slide : slides)
        written = written && zip.AddDeflated("ppt/slides/slide" + QByteArray::number(slide.Number) + ".xml",
                                             SlidePart(slide.Text));
    return written && zip.Finish({}) && output.Commit();
}

double FolderMegabytes(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// One whole import of the drop folder into a library and index of its own:
// until the import reports, and until the text index has caught up with it.
struct ImportTimes
{
    double Import = 0;
    double TextWritten = 0;
};

ImportTimes TimeImport(const QString& sandbox, const QString& name, const QString& drop, bool withText)
{
    QDir(sandbox).mkpath(name);
    AppSettings::SetValue(QString::fromLatin1(C_Reg_SoftKey_MyPPTClipDir), sandbox + u'/' + name);
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingDatabase), sandbox + u'/' + name + QStringLiteral("/i.fdb"));
    AppSettings::SetValue(QString::fromLatin1(C_DB_SettingForcedWrites), false);
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    TdbfrmDataModule module;
    TNV_PPTFile_Mgr mgr(&module);
    mgr.ClipText()->SetEnabled(withText);
    std::atomic<bool> stop{false};
    // Copy, not move: the same packages serve both runs.
    if (!module.Connected())
        std::fprintf(stderr, "%s\n", qPrintable(module.LastError()));
    TNV_PPTFile_Mgr::ImportOutcome outcome = TNV_PPTFile_Mgr::ImportOutcome::Failed;
    ImportTimes times;
    const auto start = Clock::now();
    mgr.Empty();
    mgr.AddFileOrDir(drop);
    outcome = mgr.RunImportPhases(stop);
    times.Import = std::chrono::duration<double>(Clock::now() - start).count();
    mgr.ClipText()->WaitWritten();
    times.TextWritten = std::chrono::duration<double>(Clock::now() - start).count();
    if (outcome != TNV_PPTFile_Mgr::ImportOutcome::Done || mgr.ImportRowCount() == 0)
        std::fprintf(stderr, "import of %s failed (%d rows)\n", qPrintable(name), mgr.ImportRowCount());
    if (withText && mgr.ClipText()->Index().ClipCount() != mgr.ImportRowCount())
        std::fprintf(stderr, "the text index holds %d clips of %d\n", mgr.ClipText()->Index().ClipCount(),
                     mgr.ImportRowCount());
    return times;
}

double FirstPageMs(const TClipTextIndex& index, const QString& query, int& total)
{
    QString error;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run)
        times.push_back(Seconds([&] { index.Search(query, {}, 0, 20, total, error); }) * 1000.0);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int packages =
        qEnvironmentVariableIsSet("BENCH_SEARCH_IMPORT") ? qEnvironmentVariableIntValue("BENCH_SEARCH_IMPORT") : 2000;
    const int clips =
        qEnvironmentVariableIsSet("BENCH_SEARCH_CLIPS") ? qEnvironmentVariableIntValue("BENCH_SEARCH_CLIPS") : 100000;
    QTemporaryDir sandbox;
    QDir(sandbox.path()).mkpath(QStringLiteral("bin"));
    AppSettings::SetFileOverride(sandbox.filePath(QStringLiteral("settings.ini")));
    ProgramFolder::SetOverride(sandbox.filePath(QStringLiteral("bin")));
    TextMaker maker;

    if (packages > 0) {
        const QString drop = sandbox.filePath(QStringLiteral("drop"));
        QDir().mkpath(drop);
        for (int clip = 0; clip < packages; ++clip)
            WritePackage(QStringLiteral("%1/deck%2.pptx").arg(drop).arg(clip, 6, 10, QChar(u'0')), maker.Slides(clip));
        // Each twice, in turns, the faster run of each counting: neither
        // pays alone for the first run's cold caches.
        double plain = 1e9;
        double plainCpu = 1e9;
        ImportTimes text{1e9, 1e9};
        double textCpu = 1e9;
        for (int round = 0; round < 2; ++round) {
            double cpu = CpuSeconds();
            plain =
                std::min(plain, TimeImport(sandbox.path(), QStringLiteral("plain%1").arg(round), drop, false).Import);
            plainCpu = std::min(plainCpu, CpuSeconds() - cpu);
            cpu = CpuSeconds();
            const ImportTimes times = TimeImport(sandbox.path(), QStringLiteral("text%1").arg(round), drop, true);
            textCpu = std::min(textCpu, CpuSeconds() - cpu);
            if (times.Import < text.Import)
                text = times;
        }
        Result("import_packages", packages);
        Result("import_without_text_s", plain);
        // The import as its user waits for it: the text follows on the writer's thread.
        Result("import_with_text_s", text.Import);
        Result("text_import_overhead", text.Import / plain);
        // Until a search finds every imported clip.
        Result("text_index_caught_up_s", text.TextWritten);
        Result("text_caught_up_overhead", text.TextWritten / plain);
        Result("import_without_text_cpu_s", plainCpu);
        Result("import_with_text_cpu_s", textCpu);
        Result("text_import_overhead_cpu", textCpu / plainCpu);
    }

    const QString folder = sandbox.filePath(QStringLiteral("only.search"));
    TClipTextIndex index(folder);
    double rawBytes = 0;
    const double cpuBefore = CpuSeconds();
    const double build = Seconds([&] {
        index.BeginWrite();
        TNV_DB_FieldValue_Tag row;
        for (int clip = 0; clip < clips; ++clip) {
            row.Empty();
            row.FileName = QStringLiteral("/library/category%1/deck%2.pptx").arg(clip % 5).arg(clip);
            row.SetXingLevel(1 + clip % 5);
            const auto slides = maker.Slides(clip);
            for (const TClipSlideText& slide : slides)
                rawBytes += static_cast<double>(slide.Text.toUtf8().size());
            index.Put(row, slides);
        }
        index.EndWrite();
    });
    Result("index_clips", clips);
    Result("index_build_s", build);
    Result("index_build_cpu_s", CpuSeconds() - cpuBefore);
    Result("index_mb", FolderMegabytes(folder));
    Result("raw_text_mb", rawBytes / (1024.0 * 1024.0));
    // What a search that finds the library changed by someone else reads of
    // the index before it compares: every clip's stamp.
    std::size_t stamped = 0;
    Result("index_stamps_ms", Seconds([&] { stamped = static_cast<std::size_t>(index.Stamps().size()); }) * 1000.0);
    Result("index_stamps_clips", static_cast<double>(stamped));
    int total = 0;
    Result("search_first_page_ms_rare_word", FirstPageMs(index, maker.Words()[30000], total));
    Result("search_matches_rare_word", total);
    Result("search_first_page_ms_common_word", FirstPageMs(index, maker.Words()[3], total));
    Result("search_matches_common_word", total);
    Result("search_first_page_ms_chinese_2char", FirstPageMs(index, maker.ChineseTwoCharacters(0), total));
    Result("search_matches_chinese_2char", total);
    Result("search_first_page_ms_chinese_2char_rare", FirstPageMs(index, maker.ChineseTwoCharacters(30000), total));
    return 0;
}
