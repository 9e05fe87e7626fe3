// Driving the main window as a user would, on the offscreen platform: the
// start-up of the program, level-1 button clicks, and a scroll through a whole
// view a page at a time with a pause between pages. A paint counts once the
// first cells of the view are drawn with their pictures.
#include "WindowBench.h"

#include "BenchPictures.h"

#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/dbfrmDataModule.h"
#include "windows/BuiltMainFormDialogs.h"
#include "windows/SlidoraProcess.h"
#include "windows/frmMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// How many cells, counted from the first, must be drawn with their pictures for a view to count as
// shown.
constexpr int C_FirstCells = 20;

// Wall-clock nanoseconds since the epoch, the same scale in which BENCH_T0_NS is read, so the
// start-up figure can include the script's launch of this process.
qint64 RealtimeNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Lets each paint of the grid run and then looks whether the first cells were
// drawn with their pictures (the grid decodes the visible ones while painting).
class PaintWatch : public QObject
{
public:
    // The filter is installed here, so the watch must exist before the grid's first paint to see
    // it.
    explicit PaintWatch(TNV_ImageGrids& Grid) : FGrid(Grid) { Grid.installEventFilter(this); }

    // Clears the finish time; Done stays false until a paint after this call finds the first cells
    // shown.
    void Arm()
    {
        FDoneNs = 0;
        FArmed = true;
    }
    bool Done() const { return FDoneNs != 0; }
    qint64 DoneNs() const { return FDoneNs; }

    // Only the top of a view counts: scrolled away from row 0, or with fewer than C_FirstCells
    // cells, the answer is false.
    bool FirstCellsShown() const
    {
        if (FGrid.BeginRowIndex() != 0 || FGrid.CellCount() < C_FirstCells)
            return false;
        for (int index = 0; index < C_FirstCells; ++index) {
            const auto* cell = FGrid.ItemThumbXing(index);
            if (cell == nullptr || !cell->IsThumbnailDecoded())
                return false;
        }
        return true;
    }

protected:
    // The grid paints inside the event() call, so the check after it sees the pictures that paint
    // decoded. FInside lets a paint arriving during that call pass through untouched, and
    // returning true keeps Qt from delivering the same paint again. The cast reaches QObject's
    // public event(), which dispatches virtually to the grid's own handler.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::Paint || Watched != &FGrid || FInside)
            return false;
        FInside = true;
        static_cast<QObject&>(FGrid).event(Event);
        FInside = false;
        // Disarming keeps later paints from moving the recorded time.
        if (FArmed && FirstCellsShown()) {
            FDoneNs = RealtimeNs();
            FArmed = false;
        }
        return true;
    }

private:
    TNV_ImageGrids& FGrid;
    qint64 FDoneNs = 0;
    bool FArmed = false;
    bool FInside = false;
};

// Runs the event loop until Ready says so or Seconds pass; false on the timeout.
bool WaitUntil(const std::function<bool()>& Ready, int Seconds)
{
    QElapsedTimer timer;
    timer.start();
    // Ready is tested before each turn, so a condition already true returns at once; each turn
    // runs a nested event loop for about 1 ms so paints, timers and queued work go on.
    while (!Ready()) {
        if (timer.elapsed() > Seconds * 1000LL)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Pause(int Ms)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Click(QWidget& Button)
{
    const QPointF centre(Button.width() / 2.0, Button.height() / 2.0);
    const QPointF global = Button.mapToGlobal(centre);
    // Press then release at the centre, both sent synchronously; the release carries no held
    // buttons, as after a real click.
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Button, &release);
}

void Scroll(QWidget& Grid, int Rows)
{
    const QPointF centre(Grid.width() / 2.0, Grid.height() / 2.0);
    // 120 is one wheel notch and a negative y scrolls down, one notch per row asked for: Rows 5
    // gives -600.
    QWheelEvent wheel(centre, Grid.mapToGlobal(centre), QPoint(), QPoint(0, -120 * Rows), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Grid, &wheel);
}

bool VisibleCellsShown(const TNV_ImageGrids& Grid)
{
    // With top row 10 and 4 columns the check covers cell 40 up to 40 plus one view's rows times
    // 4, capped at the cell count; a view with no cells counts as shown.
    const int first = Grid.BeginRowIndex() * Grid.ColCount();
    const int end = std::min(Grid.CellCount(), first + Grid.RowCount(true) * Grid.ColCount());
    for (int index = first; index < end; ++index) {
        const auto* cell = Grid.ItemThumbXing(index);
        if (cell == nullptr || !cell->IsThumbnailDecoded())
            return false;
    }
    return true;
}

double Percentile(std::vector<double> Values, double Fraction)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    // Nearest rank: for 40 values, 0.95 picks index ceil(38)-1 = 37; 0.5 of 5 values picks index
    // 2, the middle; 1.0 picks the largest.
    const auto at = static_cast<size_t>(std::max(0.0, std::ceil(Fraction * Values.size()) - 1));
    return Values[std::min(at, Values.size() - 1)];
}

int EnvInt(const char* Name, int Default)
{
    // A value that is set but is not a number reads as 0, not as Default.
    return qEnvironmentVariableIsSet(Name) ? qEnvironmentVariableIntValue(Name) : Default;
}

class Reporter
{
public:
    explicit Reporter(QString Suffix) : FSuffix(std::move(Suffix)) {}
    // Works like Result, but Suffix follows the name: "view_clips" with "_big" prints
    // view_clips_big.
    void operator()(const char* Name, double Value) const
    {
        std::printf("RESULT %s%s=%.3f\n", Name, qPrintable(FSuffix), Value);
        std::fflush(stdout);
    }

private:
    QString FSuffix;
};
} // namespace

int DriveWindowBench(const QString& BinFolder, const QString& Suffix)
{
    Q_UNUSED(BinFolder);
    // The moment the script started this process, else this one.
    const qint64 startNs =
        qEnvironmentVariableIsSet("BENCH_T0_NS") ? qEnvironmentVariable("BENCH_T0_NS").toLongLong() : RealtimeNs();
    // Pages are 50 ms apart by default; the frame cap defaults to 1<<30, in effect none.
    const int paceMs = EnvInt("BENCH_WINDOW_PACE_MS", 50);
    const int maxFrames = EnvInt("BENCH_WINDOW_FRAMES", 1 << 30);
    const Reporter result(Suffix);

    // The start of the program's entry routine, less the single-instance check.
    QApplication::setOrganizationName(QStringLiteral("Norvel"));
    QApplication::setApplicationName(QStringLiteral("Slidora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("slidora"));
    NV_FontResolver::InstallSubstitutes();
    SlidoraProcess process;
    if (!process.ConnectIndex()) {
        std::fprintf(stderr, "%s\n", qPrintable(process.Error()));
        return 1;
    }
    BuiltMainFormDialogs dialogs;
    TfrmMainForm form(process.ControlCenter(), process.DataModule(), dialogs);
    // The global points at this form while the benchmark runs and is cleared before the form is
    // destroyed on return.
    frmMainForm = &form;
    TNV_ImageGrids& grid = *form.Controls().imggridPPTGrid;
    // The watch is made and armed before show, so the first paint that shows the pictures is the
    // one that ends start-up.
    PaintWatch watch(grid);
    watch.Arm();
    form.show();
    if (!WaitUntil([&] { return watch.Done(); }, 120)) {
        std::fprintf(stderr, "the first view never showed its first %d pictures\n", C_FirstCells);
        return 1;
    }
    result("start_to_first_cells_ms", (watch.DoneNs() - startNs) / 1e6);

    // Level-1 clicks while the view before is still being listed, as a user browses.
    // Where the time goes, looked at between events (about 1 ms apart): the click
    // handler, the first page of cells, their picture bytes, the paint.
    std::vector<double> switches, handler, firstPage, firstBytes;
    TNV_ImageGrids_Item_ThumbnailXing* const none = nullptr;
    // Four other views and then back to view 0, each click after 300 ms idle; the handler figure
    // is the time the synchronous click send takes.
    for (const int view : {1, 2, 3, 4, 0}) {
        Pause(300);
        watch.Arm();
        const qint64 clickNs = RealtimeNs();
        Click(*form.Controls().btnLevel1[static_cast<size_t>(view)]);
        handler.push_back((RealtimeNs() - clickNs) / 1e6);
        qint64 pageNs = 0;
        qint64 bytesNs = 0;
        // Polled about every millisecond: it records the first time 20 cells are listed, then the
        // first time all 20 hold JPEG bytes; a stage never seen is recorded as 0.
        const bool shown = WaitUntil(
            [&] {
                if (pageNs == 0 && grid.CellCount() >= C_FirstCells)
                    pageNs = RealtimeNs();
                if (pageNs != 0 && bytesNs == 0) {
                    bool all = true;
                    for (int index = 0; index < C_FirstCells && all; ++index) {
                        const auto* cell = grid.ItemThumbXing(index);
                        all = cell != none && !cell->ThumbnailJpeg().isEmpty();
                    }
                    if (all)
                        bytesNs = RealtimeNs();
                }
                return watch.Done();
            },
            60);
        if (!shown) {
            std::fprintf(stderr, "view %d never showed its first %d pictures\n", view, C_FirstCells);
            return 1;
        }
        switches.push_back((watch.DoneNs() - clickNs) / 1e6);
        firstPage.push_back(pageNs ? (pageNs - clickNs) / 1e6 : 0);
        firstBytes.push_back(bytesNs ? (bytesNs - clickNs) / 1e6 : 0);
    }
    const double switchMs = Percentile(switches, 0.5);
    result("switch_click_handler_ms", Percentile(handler, 0.5));
    result("switch_to_first_page_ms", Percentile(firstPage, 0.5));
    result("switch_to_first_bytes_ms", Percentile(firstBytes, 0.5));
    result("switch_to_first_cells_ms", switchMs);
    result("switch_to_first_cells_max_ms", *std::max_element(switches.begin(), switches.end()));
    // Measured against a 100 ms goal: a median of 80 ms gives 0.8.
    result("switch_goal_ratio", switchMs / 100.0);

    QElapsedTimer listing;
    listing.start();
    // Waits up to 1800 s for the current view to be listed to its end, so that the scroll below
    // covers every clip.
    if (!WaitUntil([&] { return form.IsListingFinished(); }, 1800)) {
        std::fprintf(stderr, "the view was not listed to its end\n");
        return 1;
    }
    result("view_clips", grid.CellCount());
    result("view_listed_rest_s", listing.elapsed() / 1000.0);

    // A page at a time through the whole view, with a reader's pause between pages.
    const int page = std::max(1, grid.RowCount(true));
    std::vector<double> frames;
    int complete = 0;
    QElapsedTimer frame;
    // Each step scrolls one view's worth of rows, at least one, and repaint paints synchronously,
    // so the frame time includes the paint; a frame counts as complete only if every visible cell
    // was decoded by then.
    while (grid.BeginRowIndex() < grid.ScrollRowCount() && static_cast<int>(frames.size()) < maxFrames) {
        frame.start();
        Scroll(grid, page);
        grid.repaint();
        frames.push_back(frame.nsecsElapsed() / 1e6);
        complete += VisibleCellsShown(grid) ? 1 : 0;
        Pause(paceMs);
    }
    const double p95 = Percentile(frames, 0.95);
    result("scroll_frames", static_cast<double>(frames.size()));
    result("scroll_frame_p50_ms", Percentile(frames, 0.5));
    result("scroll_frame_p95_ms", p95);
    result("scroll_frame_max_ms", Percentile(frames, 1.0));
    // Measured against a 16 ms frame; the window_peak_goal_ratio below uses 400 MB the same way.
    result("scroll_goal_ratio", p95 / 16.0);
    result("scroll_frames_with_all_pictures_pct", frames.empty() ? 0 : 100.0 * complete / frames.size());
    const double peakMb = ProcStatusKb("VmHWM") / 1024.0;
    result("window_peak_mb", peakMb);
    result("window_peak_goal_ratio", peakMb / 400.0);

    form.close();
    frmMainForm = nullptr;
    return 0;
}
