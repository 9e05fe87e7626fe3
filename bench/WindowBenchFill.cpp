// Filling the benchmark's index fast: rows written straight through the index
// module in large transactions, files made as hard links of one package, and
// pictures made distinct by a comment segment instead of encoding each one.
#include "WindowBench.h"

#include "BenchPictures.h"

#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
// Distinct base pictures, each made once and shared by all the rows.
constexpr int C_Pictures = 256;
// Rows written per AddDB_PPTInfo call: 12,000 rows are written as 5,000, 5,000 and 2,000.
constexpr int C_BatchRows = 5000;

// The same picture with the row's number in a JPEG comment segment right after
// the start marker: decoders skip it, and no two rows share their bytes.
QByteArray DistinctJpeg(const QByteArray& Base, int Row)
{
    const QByteArray text = "row " + QByteArray::number(Row);
    // A JPEG segment length counts its own two bytes: "row 7" is 5 bytes, giving 7, written as FF
    // FE 00 07. Base must start with the two start-marker bytes, which are copied first.
    const int length = static_cast<int>(text.size()) + 2;
    QByteArray bytes;
    bytes.reserve(Base.size() + length + 2);
    bytes.append(Base.constData(), 2); // FF D8
    bytes.append('\xFF').append('\xFE').append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    bytes.append(text);
    bytes.append(Base.constData() + 2, Base.size() - 2);
    return bytes;
}

bool LinkOrCopy(const QString& From, const QString& To)
{
    // A hard link shares the package's data, so nothing is copied; when linking fails, for example
    // across file systems, the file is copied instead.
    if (::link(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0)
        return true;
    return QFile::copy(From, To);
}
} // namespace

int FillWindowBenchIndex(int Rows, const QString& Package, const QString& BinFolder)
{
    QElapsedTimer timer;
    timer.start();
    TNV_CategoryInfo_XML tree;
    // The tree needs at least C_Level1Index_Other nodes, or the level-1 rows below could not be
    // labelled.
    if (!tree.LoadFromXML(BinFolder + QStringLiteral("/config/config.xml")) || tree.Count() < C_Level1Index_Other) {
        std::fprintf(stderr, "no categories in %s/config/config.xml\n", qPrintable(BinFolder));
        return 1;
    }
    TNV_LibraryLayout::InitCreateMainPPTFilePath();
    TdbfrmDataModule module;
    if (!module.Connected()) {
        std::fprintf(stderr, "%s\n", qPrintable(module.LastError()));
        return 1;
    }
    TNV_DB_Mgr mgr(&module);

    std::vector<QByteArray> pictures;
    for (int i = 0; i < C_Pictures; ++i)
        pictures.push_back(SlideLikeJpeg(i));
    // The fixed seed gives the same stars, creators, pictures and times on every run with the same
    // Rows.
    QRandomGenerator random(4711);
    const QDateTime base(QDate(2023, 1, 1), QTime(8, 0));
    qint64 pictureBytes = 0;
    for (int first = 0; first < Rows; first += C_BatchRows) {
        // Empties the manager's rows so that each batch starts empty.
        mgr.ClearDBValue();
        for (int number = first; number < std::min(Rows, first + C_BatchRows); ++number) {
            // Rows go round the level-1 indices in turn; row 42 becomes "clip 000042.pptx" in its
            // index's folder.
            const int level1 = number % C_Level1Index_Count;
            const QString folder = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(level1);
            TNV_DB_FieldValue_Tag& row = *mgr.AddItem();
            row.Empty();
            row.FileName = QStringLiteral("%1/clip %2.pptx").arg(folder).arg(number, 6, 10, QChar(u'0'));
            if (!LinkOrCopy(Package, row.FileName)) {
                std::fprintf(stderr, "cannot make %s\n", qPrintable(row.FileName));
                return 1;
            }
            row.FilePath = folder;
            row.FileType = QStringLiteral("pptx");
            // Rows whose index is at or past C_Level1Index_Other, or that have no node, get no
            // level-1 category.
            if (const TNV_Level_Property* node = tree.GetLevel1Node(level1); node && level1 < C_Level1Index_Other)
                row.SetLevel1(node->Code(), node->Text(), false, true);
            row.SetXingLevel(static_cast<int>(random.bounded(6)));
            row.SetCreatorText(QStringLiteral("作者%1").arg(random.bounded(50)));
            row.ThumbImage = DistinctJpeg(pictures[static_cast<size_t>(random.bounded(C_Pictures))], number);
            pictureBytes += row.ThumbImage.size();
            // The import time is random within two years of the base, and the file times are set
            // one hour earlier.
            row.ImportDateTime = base.addSecs(random.bounded(2 * 365 * 86400));
            row.CreationTime = row.LastWriteTime = row.LastAccessTime = row.ImportDateTime.addSecs(-3600);
            row.UpDate_DateTime_Tag = row.ImportDateTime;
        }
        if (!mgr.AddDB_PPTInfo()) {
            std::fprintf(stderr, "the index refused rows %d..\n", first);
            return 1;
        }
    }
    mgr.ClearDBValue();
    // The average is taken over all rows; with zero rows it prints 0 rather than dividing by zero.
    std::printf("filled %d clips in %.1f s (thumbnails %.1f KB on average)\n", Rows, timer.elapsed() / 1000.0,
                Rows > 0 ? pictureBytes / 1024.0 / Rows : 0.0);
    return 0;
}
