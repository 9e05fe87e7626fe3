// Fuzz target: arbitrary bytes as a package file, through reading and a
// read-modify-write cycle. A write must either succeed (and a package that
// read cleanly then reads back the written texts and the same thumbnail) or
// fail and leave the file byte-for-byte as it was.
#include "package/NV_FileInfo_PPTX.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const TFileInfoArray WrittenTexts = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                     QStringLiteral("LB1-PPT主题模板"), QStringLiteral("a<b>&\"c\""), QString()};

QString WorkFile()
{
    // /dev/shm keeps the many small writes off the disk where it exists.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/fuzz_package-XXXXXX"));
    }();
    return dir->filePath(QStringLiteral("input.pptx"));
}

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = WorkFile();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(input) != input.size()) {
            return 0;
        }
    }
    TNV_FileInfo_PPTX reader;
    if (!reader.Open(file)) {
        std::abort();
    }
    reader.SetFileName(file);
    const bool readable = reader.ReadFileInfo();

    TNV_FileInfo_PPTX writer;
    writer.Open(file);
    for (int index = 0; index < 5; ++index) {
        writer.SetFileInfoItems(index, WrittenTexts[static_cast<size_t>(index)]);
    }
    if (!writer.WriteFileInfo(false)) {
        if (ReadFile(file) != input) {
            std::abort(); // a refused write changed the package
        }
        return 0;
    }
    // Entries other than the core part are copied as they are, damage
    // included, so only a package that read cleanly must read back cleanly.
    if (readable) {
        TNV_FileInfo_PPTX check;
        check.SetFileName(file);
        if (!check.ReadFileInfo() || check.FileInfo() != WrittenTexts || check.ThumbImage() != reader.ThumbImage()) {
            std::abort(); // the written texts or the thumbnail did not survive
        }
    }
    return 0;
}
