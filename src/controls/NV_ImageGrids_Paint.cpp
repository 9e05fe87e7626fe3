// Painting of the thumbnail grid through an off-screen image: visible rows only,
// the rubber band, the disabled veil, the slider, and the thumbnail window that
// decodes JPEG bytes near the view and drops them far from it.
#include "controls/NV_ImageGrids.h"

#include "common/DebugMode.h"

#include "controls/NV_Color.h"
#include "controls/NV_GdiPlus_Function.h"
#include "controls/NV_Rect.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {
// Decoded thumbnails are kept for this many screens of rows above and below the view.
constexpr int kKeepScreens = 2;
// Helpers beside the painting thread that decode thumbnails of a new view.
const int kDecodeHelpers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 7);
} // namespace

void TNV_ImageGrids::RenderTo(QImage& image)
{
    QPainter painter(&image);
    try {
        painter.fillRect(QRect(0, 0, width(), height()), NV_Color::FromPlatform(Color()));
        const QRect area = GridArea();
        painter.setClipRect(area);
        if (FCellList.empty()) {
            const QPointF anchor(area.width() / 2.0, area.height() / 2.0 - 10);
            painter.setFont(FEmptyTextFont);
            painter.setPen(NV_Color::FromArgb(C_GridEmptyTextColor));
            const QRectF box =
                TNV_GdiPlus_Function::TextBoxAtPoint(painter.font(), anchor, C_GridEmptyText, nvsaCenter, nvsaFar);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, C_GridEmptyText);
        } else {
            PaintCells(painter, image.devicePixelRatio());
        }
        if (FGridMouseDownMove.IsDown) {
            const QRect band =
                RectFromCorners(QPoint(FGridMouseDownMove.X, FGridMouseDownMove.Y), FGridMouseDownMove.Pt1);
            if (!band.isEmpty()) {
                painter.fillRect(band, NV_Color::FromArgb(FMouseSelectRectColor));
                painter.setPen(FBandPen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(band);
            }
        }
        if (!isEnabled())
            painter.fillRect(area, NV_Color::FromArgb(C_GridDisabledVeilColor));
        painter.setClipping(false);
        if (ScrollRowCount() > 0) {
            painter.fillRect(ScrollSliderRect(true), NV_Color::FromPlatform(FSlider.CurrentColor()));
        }
    } catch (...) {
        if (IsRaise.load())
            throw;
        // A failed paint leaves what was drawn; the copy to the screen still happens.
    }
}

void TNV_ImageGrids::PaintCells(QPainter& painter, qreal devicePixelRatio)
{
    const int cols = ColCount();
    const int rows = RowCount(false);
    if (cols <= 0 || rows <= 0)
        return;
    int first = 0;
    int end = 0;
    if (VisibleIndexRange(&first, &end))
        KeepThumbnailsNear(first, end, devicePixelRatio);
    const int scrollY = ScrollY();
    for (int row = scrollY; row < scrollY + rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int index = CellIndexOfPoint(QPoint(col, row));
            if (index < 0)
                break;
            if (FCellType == nvgtThumbnailXing)
                FCellList[static_cast<std::size_t>(index)]->Paint(painter, CellDrawRect(index));
        }
        if (CellIndexOfPoint(QPoint(cols, row)) < 0)
            break;
    }
}

void TNV_ImageGrids::KeepThumbnailsNear(int firstIndex, int endIndex, qreal devicePixelRatio)
{
    const int screen = qMax(1, endIndex - firstIndex);
    const int keepBegin = qMax(0, firstIndex - kKeepScreens * screen);
    const int keepEnd = qMin(CellCount(), endIndex + kKeepScreens * screen);
    // Drop the far ones first, so memory stays bounded by the window, not the list.
    auto far = std::remove_if(FDecodedIndexes.begin(), FDecodedIndexes.end(), [&](int index) {
        if (index >= keepBegin && index < keepEnd)
            return false;
        if (auto* item = ItemThumbXing(index))
            item->DropDecodedThumbnail();
        return true;
    });
    FDecodedIndexes.erase(far, FDecodedIndexes.end());
    std::vector<std::pair<TNV_ImageGrids_Item_ThumbnailXing*, QSize>> pending;
    for (int index = firstIndex; index < endIndex; ++index) {
        auto* item = ItemThumbXing(index);
        if (item == nullptr || !item->NeedsDecode())
            continue;
        const QRect target = item->GetThumbRect(CellDrawRect(index), false);
        pending.emplace_back(
            item, QSize(qRound(target.width() * devicePixelRatio), qRound(target.height() * devicePixelRatio)));
        FDecodedIndexes.push_back(index);
    }
    DecodeInParallel(pending);

    // Remember the view so that idle time can decode the screen below it, then the one above.
    const QRect firstRect = CellDrawRect(firstIndex);
    if (auto* item = ItemThumbXing(firstIndex); item != nullptr && firstRect.width() > 0) {
        const QRect target = item->GetThumbRect(firstRect, false);
        FPrefetchBegin = firstIndex;
        FPrefetchEnd = endIndex;
        FPrefetchSize = QSize(qRound(target.width() * devicePixelRatio), qRound(target.height() * devicePixelRatio));
        FPrefetchTimer.start();
    }
}

void TNV_ImageGrids::PrefetchStep()
{
    // One row's worth of pictures per idle turn keeps the event loop responsive.
    const int screen = FPrefetchEnd - FPrefetchBegin;
    const int batch = qMax(1, ColCount());
    if (screen <= 0 || FPrefetchEnd > CellCount())
        return;
    std::vector<std::pair<TNV_ImageGrids_Item_ThumbnailXing*, QSize>> pending;
    auto collect = [&](int from, int to) {
        for (int index = qMax(0, from); index < qMin(CellCount(), to) && static_cast<int>(pending.size()) < batch;
             ++index) {
            auto* item = ItemThumbXing(index);
            if (item == nullptr || !item->NeedsDecode())
                continue;
            pending.emplace_back(item, FPrefetchSize);
            FDecodedIndexes.push_back(index);
        }
    };
    collect(FPrefetchEnd, FPrefetchEnd + screen);
    collect(FPrefetchBegin - screen, FPrefetchBegin);
    if (pending.empty())
        return;
    DecodeInParallel(pending);
    FPrefetchTimer.start();
}

void TNV_ImageGrids::DecodeInParallel(const std::vector<std::pair<TNV_ImageGrids_Item_ThumbnailXing*, QSize>>& jobs)
{
    // Each job writes only its own item, and this thread joins the helpers before it
    // touches any item again, so the items need no lock. Plain joined threads make
    // that hand-over visible to the thread sanitizer too.
    const int helpers = qMin(static_cast<int>(jobs.size()) - 1, kDecodeHelpers);
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].first->DecodeThumbnail(jobs[i].second);
    };
    std::vector<std::jthread> threads;
    for (int h = 0; h < helpers; ++h)
        threads.emplace_back(work);
    work();
}

void TNV_ImageGrids::ForgetDecoded()
{
    FPrefetchTimer.stop();
    FPrefetchBegin = 0;
    FPrefetchEnd = 0;
    FDecodedIndexes.clear();
}
