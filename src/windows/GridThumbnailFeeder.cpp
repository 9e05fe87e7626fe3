// GridThumbnailFeeder: nearest-first requests and the keep window.
#include "windows/GridThumbnailFeeder.h"

#include "controls/NV_ImageGrids.h"
#include "windows/ThumbnailLoader.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Screens either side of the view whose bytes are fetched ahead, and kept.
constexpr int C_FetchScreens = 1;
// Rows within three screens of the view keep their bytes; a held or asked row outside that band is
// cleared in Poll and fetched again if the view comes back.
constexpr int C_KeepScreens = 3;
constexpr int C_PollMs = 50;
} // namespace

GridThumbnailFeeder::GridThumbnailFeeder(TNV_ImageGrids& Grid, TdbfrmDataModule* Module, QObject* Parent)
    : QObject(Parent), FGrid(Grid), FLoader(new ThumbnailLoader(Module, this))
{
    // The loader is a child of the feeder, and its results come back through OnLoaded, where the
    // generation check refuses late answers for an earlier view.
    connect(FLoader, &ThumbnailLoader::Loaded, this, &GridThumbnailFeeder::OnLoaded);
    FTimer.setInterval(C_PollMs);
    connect(&FTimer, &QTimer::timeout, this, &GridThumbnailFeeder::Poll);
    FTimer.start();
}

GridThumbnailFeeder::~GridThumbnailFeeder() = default;

void GridThumbnailFeeder::Reset(quint64 Generation)
{
    // OnLoaded drops any result whose generation differs from this one, so bytes still arriving
    // for the old view never reach the new cells.
    FGeneration = Generation;
    FNumbers.clear();
    FStates.clear();
    FLastAsked.clear();
    FTouched.clear();
    FLoader->Cancel();
}

void GridThumbnailFeeder::Append(int Row, std::int32_t Number)
{
    // Rows must arrive in order 0, 1, 2 and so on; any other row is ignored, which keeps FNumbers
    // and FStates the same length, with the row as the index.
    if (Row != static_cast<int>(FNumbers.size()))
        return;
    FNumbers.push_back(Number);
    FStates.push_back(tsNone);
}

int GridThumbnailFeeder::HeldCount() const
{
    return static_cast<int>(std::count(FStates.begin(), FStates.end(), tsHeld));
}

bool GridThumbnailFeeder::VisibleRange(int& First, int& End) const
{
    const int columns = FGrid.ColCount();
    if (columns <= 0 || FStates.empty())
        return false;
    // Example: 4 columns, first shown row 10 and RowCount(false) 5 give First 40 and End 40 + 6 *
    // 4 = 64, with one row more than reported for a partly shown one, capped at the cell count.
    First = FGrid.BeginRowIndex() * columns;
    End = std::min<int>(static_cast<int>(FStates.size()), First + (FGrid.RowCount(false) + 1) * columns);
    return First < End;
}

void GridThumbnailFeeder::Poll()
{
    int first = 0;
    int end = 0;
    if (!FGrid.isVisible() || !VisibleRange(first, end))
        return;
    const int count = static_cast<int>(FStates.size());
    // With that view, screen is 24 cells, the keep band is [0, 136) and the fetch band [16, 88),
    // each capped at the cell count.
    const int screen = std::max(1, end - first);
    const int keepBegin = std::max(0, first - C_KeepScreens * screen);
    const int keepEnd = std::min(count, end + C_KeepScreens * screen);
    // Only the rows asked for or held are looked at, so a long view costs nothing here.
    std::erase_if(FTouched, [&](int row) {
        if (row >= keepBegin && row < keepEnd)
            return false;
        if (auto* cell = FGrid.ItemThumbXing(row))
            cell->SetThumbnailJpeg(QByteArray());
        // Back to tsNone, so a late answer for this row is refused in OnLoaded and the row can be
        // asked for again.
        FStates[static_cast<size_t>(row)] = tsNone;
        return true;
    });
    const int fetchBegin = std::max(0, first - C_FetchScreens * screen);
    const int fetchEnd = std::min(count, end + C_FetchScreens * screen);
    std::vector<int> wanted;
    for (int row = fetchBegin; row < fetchEnd; ++row)
        if (FStates[static_cast<size_t>(row)] != tsHeld)
            wanted.push_back(row);
    const int centre = (first + end) / 2;
    // In-view rows come first, then rows by distance from the centre row; the sort is stable, so
    // of two rows equally far away (51 and 53 around 52) the lower one goes first.
    std::stable_sort(wanted.begin(), wanted.end(), [&](int a, int b) {
        const bool aInView = a >= first && a < end;
        const bool bInView = b >= first && b < end;
        if (aInView != bInView)
            return aInView;
        return std::abs(a - centre) < std::abs(b - centre);
    });
    // Each loaded row leaves the list, so after every arrival the list differs and the remaining
    // rows are requested again; an unchanged view with no arrivals sends nothing.
    if (wanted == FLastAsked)
        return;
    FLastAsked = wanted;
    std::vector<TNV_ThumbRequest> requests;
    requests.reserve(wanted.size());
    for (const int row : wanted) {
        // Only a row new to the list joins FTouched, so a row asked for again while still tsAsked
        // is not listed twice.
        if (FStates[static_cast<size_t>(row)] == tsNone)
            FTouched.push_back(row);
        FStates[static_cast<size_t>(row)] = tsAsked;
        requests.push_back({row, FNumbers[static_cast<size_t>(row)]});
    }
    FLoader->Request(FGeneration, std::move(requests));
}

void GridThumbnailFeeder::OnLoaded(quint64 Generation, int Row, const QByteArray& Bytes)
{
    if (Generation != FGeneration || Row < 0 || Row >= static_cast<int>(FStates.size()))
        return;
    if (FStates[static_cast<size_t>(Row)] != tsAsked)
        return; // dropped meanwhile, or already here
    FStates[static_cast<size_t>(Row)] = tsHeld;
    auto* cell = FGrid.ItemThumbXing(Row);
    // An empty answer still marks the row held, so it is not asked for again until it leaves the
    // keep band.
    if (cell == nullptr || Bytes.isEmpty())
        return;
    cell->SetThumbnailJpeg(Bytes);
    FGrid.Paint();
}
