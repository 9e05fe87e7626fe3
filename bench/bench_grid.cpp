// Grid benchmark: 100,000 cells with 15 KB JPEG thumbnails; the cost of painting
// one view, of scrolling through every row with a paint per row, and the memory
// the grid needs. Prints RESULT lines and ratios to floors measured in the same run.
#include "controls/NV_ImageGrids.h"

#include "BenchFigures.h"
#include "BenchPictures.h"

#include "common/PathJoin.h"
#include "common/ProgramFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// BENCH_GRID_CELLS shortens a run while tuning; the figures of record use 100,000.
const int kCells =
    qEnvironmentVariableIsSet("BENCH_GRID_CELLS") ? qEnvironmentVariableIntValue("BENCH_GRID_CELLS") : 100000;
// Distinct pictures; cells share their bytes the way the grid shares the model's rows.
constexpr int kPictures = 256;
constexpr int kTargetJpegBytes = 15 * 1024;
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<QByteArray> pictures;
    qint64 pictureBytes = 0;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(SlideLikeJpeg(i, kTargetJpegBytes));
        pictureBytes += pictures.back().size();
    }
    const long baseKb = ProcStatusKb("VmRSS");

    // The look and star pictures lie beside the program, in build/bin.
    const QString binFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    if (!QFile::exists(JoinPath(ProgramFolder::Path(), QStringLiteral("Res/config.xml"))) &&
        QFile::exists(binFolder + QStringLiteral("/Res/config.xml")))
        ProgramFolder::SetOverride(binFolder);

    TNV_ImageGrids grid;
    grid.SetCellType(nvgtThumbnailXing);
    grid.LoadFromXML(JoinPath(ProgramFolder::Path(), QStringLiteral("Res/config.xml")));
    if (!grid.IsXMLLoaded()) {
        // Without the shipped look the defaults of the look file apply.
        grid.SetCellWidth(C_Default_CellWidth);
        grid.SetCellHeight(C_Default_CellHeight);
        grid.SetCellMargins(QMargins(2, 2, 2, 2));
        grid.SetMeMargins(QMargins(2, 2, 2, 2));
        grid.SetScrollMargins(QMargins(2, 2, 2, 2));
        grid.SetScrollWidth(C_Default_ScrollWidth);
        grid.SetScrollMinHeight(C_Default_ScrollMinHeight);
    }
    grid.resize(800, 673);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCells; ++i) {
        auto* cell = grid.AddCell();
        cell->SetThumbnailJpeg(pictures[static_cast<std::size_t>(i % kPictures)]);
        cell->SetXingLevel(i % 6);
        cell->SetCaption(QStringLiteral("clip_%1.pptx").arg(i));
    }
    const double fillMs = timer.nsecsElapsed() / 1e6;

    QImage view(800, 673, QImage::Format_ARGB32_Premultiplied);
    // One full view at rows never painted before: decoding the visible thumbnails included.
    const int jumps = 50;
    double coldMs = 0;
    for (int j = 0; j < jumps; ++j) {
        grid.SetScrollY((j * 487) % grid.ScrollRowCount());
        timer.restart();
        grid.RenderTo(view);
        coldMs += timer.nsecsElapsed() / 1e6;
    }
    coldMs /= jumps;
    // The same view painted again, thumbnails already decoded.
    timer.restart();
    for (int j = 0; j < jumps; ++j)
        grid.RenderTo(view);
    const double warmMs = timer.nsecsElapsed() / 1e6 / jumps;

    // Floor for a view: decoding the 20 visible thumbnails one after another and drawing them, nothing else.
    timer.restart();
    for (int j = 0; j < jumps; ++j) {
        QPainter painter(&view);
        for (int k = 0; k < 20; ++k) {
            QBuffer buffer;
            buffer.setData(pictures[static_cast<std::size_t>((j * 20 + k) % kPictures)]);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            painter.drawImage(QRect((k % 4) * 200, (k / 4) * 144, 175, 113), reader.read());
        }
    }
    const double floorMs = timer.nsecsElapsed() / 1e6 / jumps;

    // Scrolling at a reader's pace: idle time between rows lets the next screen be decoded
    // ahead, so only the paint itself is timed.
    const int paced = qMin(2000, grid.ScrollRowCount());
    double pacedMs = 0;
    for (int row = 0; row < paced; ++row) {
        grid.SetScrollY(row);
        timer.restart();
        grid.RenderTo(view);
        pacedMs += timer.nsecsElapsed() / 1e6;
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
    }
    pacedMs /= qMax(1, paced);

    timer.restart();
    const int rows = grid.ScrollRowCount();
    for (int row = 0; row <= rows; ++row) {
        grid.SetScrollY(row);
        grid.RenderTo(view);
    }
    const double scrollS = timer.nsecsElapsed() / 1e9;
    const double peakMb = (ProcStatusKb("VmHWM") - baseKb) / 1024.0;

    Result("cells", kCells);
    Result("jpeg_bytes_avg", static_cast<double>(pictureBytes) / kPictures);
    Result("fill_ms", fillMs);
    Result("paint_ms", coldMs);
    Result("paint_warm_ms", warmMs);
    Result("paint_floor_ms", floorMs);
    Result("paint_ratio_to_floor", coldMs / floorMs);
    Result("paint_goal_ratio", coldMs / 16.0);
    Result("scroll_rows", rows + 1);
    Result("scroll_all_s", scrollS);
    Result("scroll_ms_per_row", scrollS * 1000 / (rows + 1));
    Result("scroll_paced_paint_ms", pacedMs);
    Result("scroll_paced_ratio_to_warm", pacedMs / warmMs);
    Result("decoded_after_scroll", grid.DecodedThumbnailCount());
    Result("grid_peak_mb", peakMb);
    Result("grid_peak_goal_ratio", peakMb / 400.0);
    return 0;
}
