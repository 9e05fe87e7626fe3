// Helper of bench/package.sh: times reading every package of a folder and
// rewriting one package's core properties with the program's own reader.
//   package_bench_tool read <folder>            -> "packages=<n> seconds=<s>"
//   package_bench_tool rewrite <file> <repeats> -> "median_ms=<ms>"
#include "package/NV_FileInfo_PPTX.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lists the matching files first and starts the clock only afterwards, so the folder walk is not
// timed; the character and thumbnail byte totals are printed beside the time.
int ReadFolder(const QString& folder)
{
    QStringList files;
    TNV_FileInfo_PPTX reader;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (reader.FileMatchesExts(file)) {
            files << file;
        }
    }
    QElapsedTimer timer;
    timer.start();
    qsizetype characters = 0;
    qsizetype thumbnailBytes = 0;
    for (const QString& file : files) {
        reader.Open(file);
        for (const QString& text : reader.FileInfo()) {
            characters += text.size();
        }
        thumbnailBytes += reader.ThumbImage().size();
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("packages=%lld seconds=%.6f characters=%lld thumbnail_bytes=%lld\n",
                static_cast<long long>(files.size()), seconds, static_cast<long long>(characters),
                static_cast<long long>(thumbnailBytes));
    return 0;
}

int Rewrite(const QString& file, int repeats)
{
    std::vector<double> times;
    TNV_FileInfo_PPTX writer;
    for (int round = 0; round < repeats; ++round) {
        if (!writer.Open(file)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
            return 1;
        }
        // Appending the round number gives each write a text that differs from the one already in
        // the file.
        writer.SetFileInfoItems(2, QStringLiteral("LB1-PPT主题模板;round %1").arg(round));
        QElapsedTimer timer;
        // Only WriteFileInfo is timed; reopening the file each round stays outside the
        // measurement.
        timer.start();
        if (!writer.WriteFileInfo(false)) {
            std::fprintf(stderr, "rewrite failed\n");
            return 1;
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // With an even count the upper middle is taken: 4 rounds report times[2].
    std::sort(times.begin(), times.end());
    std::printf("median_ms=%.3f\n", times[times.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("read") && argc == 3) {
        return ReadFolder(QString::fromLocal8Bit(argv[2]));
    }
    if (command == QLatin1String("rewrite") && argc == 4) {
        // atoi yields 0 for a non-numeric count, and clamping to 1 also covers negatives, so at
        // least one round runs and times is never empty when Rewrite indexes it.
        return Rewrite(QString::fromLocal8Bit(argv[2]), std::max(1, std::atoi(argv[3])));
    }
    // A wrong command or argument count lands here with exit status 2, distinct from the 1 of a
    // failed open or rewrite.
    std::fprintf(stderr, "usage: %s read <folder> | rewrite <file> <repeats>\n", argv[0]);
    return 2;
}
