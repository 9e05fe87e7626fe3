// Fuzz target: arbitrary bytes as a slide part, and as a whole package file.
// Neither may crash or hang; a part's text never exceeds what the part holds,
// and a package read never gives more than the text limit.
#include "package/SlideTextReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QString WorkFile()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/fuzz_slide_text-XXXXXX"));
    }();
    return dir->filePath(QStringLiteral("input.pptx"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool truncated : {false, true}) {
        const QString text = SlideTextReader::PartText(input, truncated);
        // Every character of the text comes from at least one byte of the part.
        if (text.size() > input.size())
            std::abort();
    }
    QFile file(WorkFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(input);
    file.close();
    SlideTextReader reader;
    if (reader.Read(WorkFile())) {
        qsizetype total = 0;
        for (const TSlideText& slide : reader.Slides())
            total += slide.Text.size() + slide.Notes.size();
        if (total > C_SlideText_MaxTextChars)
            std::abort();
    }
    return 0;
}
