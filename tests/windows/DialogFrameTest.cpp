// The shared dialog frame driven through its window as a user would: the step
// machine around a slow, stoppable, failing fake operation, the guards that keep
// the dialog open while its worker runs, the taskbar progress, and the painting.
#include "windows/FakeDialogOperation.h"
#include "windows/frmDialogBase.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// There is one row per step and form: ready 0, working 1, finished 2 (in a plain form and a
// stopped form, told apart by the third field), and error 100. The tests compare the dialog's
// lines and button texts with these rows.
constexpr TDialogStepRow kRows[] = {
    {0, TDialogStepKind::Ready, false, u"系统将清理选中素材", u"清理后可在回收站中找回", u"", false, u"开始清理"},
    {1, TDialogStepKind::Working, false, u"", u"", u"清理中，请稍候......", true, u"正在清理", false, u"终止清理"},
    {2, TDialogStepKind::Finished, false, u"已经完成素材清理", nullptr, u"打开回收站", true, u"完成清理"},
    {2, TDialogStepKind::Finished, true, u"已经终止清理", u"", u"打开回收站", true, u"完成清理"},
    {100, TDialogStepKind::Error, false, u"清理素材出错！", u"您可以尝试重新清理", u"重新清理", false, u"重新清理"},
};

// A frame wired to the fake operation. The fake's LibraryStop flag is handed to the frame, which
// raises it when the user stops or when the dialog is destroyed while working.
class TestDialog : public TfrmDialogBase
{
public:
    TestDialog(FakeDialogOperation& operation)
        : TfrmDialogBase(nullptr, QStringLiteral("清理素材"), TDialogPaintVariant::Full)
    {
        SetSteps({kRows});
        // The stop flag is passed as a pointer, so the frame writes the fake's own flag, which the
        // tests then read.
        SetOperation(operation.Work(), {&operation.LibraryStop});
    }
    int LinkClicks = 0;

protected:
    // Counts link clicks instead of opening anything.
    void LinkClick() override { ++LinkClicks; }
};

// Spins the event loop in 2 ms steps until the predicate holds, and returns false after timeoutMs
// (5 s by default).
template <typename Predicate>
bool WaitFor(Predicate predicate, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(2);
    }
    return true;
}

class DialogFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        manager = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
        // Every snapshot is recorded under the mutex, so LastSnapshot returns a consistent copy;
        // pausedSeen latches once any paused state appears.
        manager->AddObserver([this](const ProgressSnapshot& snapshot) {
            QMutexLocker lock(&snapshotMutex);
            lastSnapshot = snapshot;
            ++snapshots;
            if (snapshot.state == ProgressStates({nvwpbsPaused}))
                pausedSeen = true;
        });
        // The dialog reports progress through this global, so it must point at the test's manager
        // before the dialog is made.
        NVWin7TaskBarProgressMgr = manager.get();
        dialog = std::make_unique<TestDialog>(operation);
        dialog->show();
        // Clicks are only delivered reliably once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        // Release lets a held worker return, because destroying a dialog that is still working
        // waits for its worker.
        operation.Release = true;
        dialog.reset();
        // The global is cleared only after the dialog is gone, since the dialog can still report
        // progress while it is being destroyed.
        NVWin7TaskBarProgressMgr = nullptr;
    }
    QWindow* Window() const { return dialog->windowHandle(); }
    void Click(const QWidget* control) const
    {
        // geometry() is relative to the parent widget, so this lands on the control only for
        // direct children of the dialog.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, control->geometry().center());
    }
    void ClickGoAndWaitForWork()
    {
        Click(dialog->imgbtnGo);
        // Waiting for Started makes sure the worker is really running, not only that go was
        // clicked.
        ASSERT_TRUE(WaitFor([this] { return operation.Started.load(); }));
    }
    void WaitForEnd() const
    {
        ASSERT_TRUE(WaitFor([this] { return !dialog->IsWorking(); }));
    }
    // The stop button takes no press in the double-click time after the start.
    static void PastDoubleClickTime() { QTest::qWait(QApplication::doubleClickInterval() + 20); }
    // Returns a copy of the last snapshot, taken under the mutex.
    ProgressSnapshot LastSnapshot()
    {
        QMutexLocker lock(&snapshotMutex);
        return lastSnapshot;
    }

    FakeDialogOperation operation;
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> manager;
    QMutex snapshotMutex;
    ProgressSnapshot lastSnapshot;
    int snapshots = 0;
    // pausedSeen is atomic because it is set in the observer and read by the test.
    std::atomic<bool> pausedSeen{false};
    // It is declared last so it is destroyed first, before the operation and manager it refers to.
    std::unique_ptr<TestDialog> dialog;
};

TEST_F(DialogFrameTest, ReadyStepShowsItsRow)
{
    EXPECT_EQ(dialog->StepIndex(), 0);
    EXPECT_EQ(dialog->Line1(), QStringLiteral("系统将清理选中素材"));
    EXPECT_TRUE(dialog->imgbtnGo->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("开始清理"));
    EXPECT_FALSE(dialog->imgbtnStop->isVisible());
    EXPECT_FALSE(dialog->imgHtml->isVisible());
    EXPECT_FALSE(dialog->lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog->btnWindowClose->isEnabled());
}

TEST_F(DialogFrameTest, WorkingStepShowsBusyPictureAndStopOnly)
{
    ClickGoAndWaitForWork();
    EXPECT_EQ(dialog->StepIndex(), 1);
    EXPECT_TRUE(dialog->IsWorking());
    EXPECT_TRUE(dialog->Line1().isEmpty());
    EXPECT_TRUE(dialog->Line2().isEmpty());
    EXPECT_TRUE(dialog->imgHtml->isVisible());
    EXPECT_TRUE(dialog->imgbtnStop->isVisible());
    EXPECT_TRUE(dialog->imgbtnStop->isEnabled());
    EXPECT_EQ(dialog->imgbtnStop->Text(), QStringLiteral("终止清理"));
    EXPECT_FALSE(dialog->imgbtnGo->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("正在清理"));
    EXPECT_EQ(dialog->lblBtnCMD->text(), QStringLiteral("清理中，请稍候......"));
    EXPECT_FALSE(dialog->btnWindowClose->isEnabled());
    // Without the release, the fake stays in its work and the end is never reached.
    operation.Release = true;
    WaitForEnd();
    EXPECT_EQ(operation.Runs.load(), 1);
}

// Each case gives the result the fake reports and whether it throws, together with the step, form,
// lines and go text expected at the end.
struct OutcomeCase
{
    const char* name;
    TDialogWorkResult result;
    bool throws;
    int step;
    bool stopped;
    const char16_t* line1;
    const char16_t* line2;
    const char16_t* go;
};

class DialogOutcomeTest : public DialogFrameTest, public testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(DialogOutcomeTest, FinalStepFollowsTheReportedOutcome)
{
    const OutcomeCase& c = GetParam();
    // These must be set before go is clicked, because the worker reads them when it finishes.
    operation.Result = c.result;
    operation.Throws = c.throws;
    ClickGoAndWaitForWork();
    operation.Release = true;
    WaitForEnd();
    EXPECT_EQ(dialog->StepIndex(), c.step);
    EXPECT_EQ(dialog->StoppedForm(), c.stopped);
    EXPECT_EQ(dialog->Line1(), QString::fromUtf16(c.line1));
    EXPECT_EQ(dialog->Line2(), QString::fromUtf16(c.line2));
    EXPECT_TRUE(dialog->imgbtnGo->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QString::fromUtf16(c.go));
    EXPECT_FALSE(dialog->imgbtnStop->isVisible());
    EXPECT_FALSE(dialog->imgHtml->isVisible());
    EXPECT_TRUE(dialog->btnWindowClose->isEnabled());
    // The taskbar shows no progress and no task is left, whatever the ending.
    EXPECT_EQ(manager->Count(), 0);
    // At least one snapshot must have been delivered, so the final check is not just the default
    // state.
    EXPECT_GT(snapshots, 0);
    EXPECT_EQ(LastSnapshot().state, ProgressStates({nvwpbsNoProgress}));
    EXPECT_FALSE(LastSnapshot().hasTasks);
}

// Cases are named after their name field. SomeFailed {Completed, 3, 5} gives a total of 5 with 3
// succeeded and 2 failed. NoSelection has a total of −1, so the count line falls back to the 7
// done. Threw reports success but throws, and still ends at error step 100.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DialogOutcomeTest,
    testing::Values(
        OutcomeCase{"AllDone",
                    {TDialogOutcome::Completed, 5, 5},
                    false,
                    2,
                    false,
                    u"已经完成素材清理",
                    u"共计 5 个",
                    u"完成清理"},
        OutcomeCase{"SomeFailed",
                    {TDialogOutcome::Completed, 3, 5},
                    false,
                    2,
                    false,
                    u"已经完成素材清理",
                    u"共计 5 个。成功 3 个，失败 2 个。",
                    u"完成清理"},
        OutcomeCase{"NoSelection",
                    {TDialogOutcome::Completed, 7, -1},
                    false,
                    2,
                    false,
                    u"已经完成素材清理",
                    u"共计 7 个",
                    u"完成清理"},
        OutcomeCase{
            "StoppedUndone", {TDialogOutcome::StoppedUndone, 0, 5}, false, 2, true, u"已经终止清理", u"", u"完成清理"},
        OutcomeCase{"StoppedKept",
                    {TDialogOutcome::StoppedKept, 2, 5},
                    false,
                    2,
                    true,
                    u"已经终止清理",
                    u"共计 5 个。成功 2 个，失败 3 个。",
                    u"完成清理"},
        OutcomeCase{"Failed",
                    {TDialogOutcome::Failed, 0, 5},
                    false,
                    100,
                    false,
                    u"清理素材出错！",
                    u"您可以尝试重新清理",
                    u"重新清理"},
        OutcomeCase{"Threw",
                    {TDialogOutcome::Completed, 5, 5},
                    true,
                    100,
                    false,
                    u"清理素材出错！",
                    u"您可以尝试重新清理",
                    u"重新清理"}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(DialogFrameTest, FinishedGoClosesWithOkAndErrorGoReturnsToStart)
{
    operation.Result = {TDialogOutcome::Failed, 0, 5};
    ClickGoAndWaitForWork();
    operation.Release = true;
    WaitForEnd();
    ASSERT_EQ(dialog->StepIndex(), 100);
    Click(dialog->imgbtnGo);
    EXPECT_EQ(dialog->StepIndex(), 0);

    // Started is cleared so the second wait follows the new run; Release is still true, so that
    // run returns at once.
    operation.Started = false;
    operation.Result = {TDialogOutcome::Completed, 5, 5};
    ClickGoAndWaitForWork();
    WaitForEnd();
    ASSERT_EQ(dialog->StepIndex(), 2);
    Click(dialog->imgbtnGo);
    EXPECT_FALSE(dialog->isVisible());
    // Two runs in total: the failed one and the retried one.
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalOK);
    EXPECT_EQ(operation.Runs.load(), 2);
}

TEST_F(DialogFrameTest, EnterActsAsTheVisibleGoButtonOnly)
{
    QTest::keyClick(Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([this] { return operation.Started.load(); }));
    QTest::keyClick(Window(), Qt::Key_Return); // go is hidden while working
    EXPECT_TRUE(dialog->IsWorking());
    // Return while working neither stops the work nor starts it again.
    EXPECT_FALSE(dialog->WorkStop());
    operation.Release = true;
    WaitForEnd();
    ASSERT_EQ(dialog->StepIndex(), 2);
    // The keypad Enter behaves like Return at the finished step.
    QTest::keyClick(Window(), Qt::Key_Enter);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalOK);
    EXPECT_EQ(operation.Runs.load(), 1);
}

TEST_F(DialogFrameTest, EscAndWindowCloseAreIgnoredWhileWorking)
{
    ClickGoAndWaitForWork();
    QTest::keyClick(Window(), Qt::Key_Escape);
    // Escape, the window close and reject() are each tried; while working, none of them hides the
    // dialog.
    Window()->close(); // what the window manager's close (Alt+F4) does
    dialog->reject();
    QTest::qWait(20);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsWorking());

    operation.Release = true;
    WaitForEnd();
    QTest::keyClick(Window(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Once the work has ended, Escape closes with cancel.
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalCancel);
}

TEST_F(DialogFrameTest, StopDuringWorkShowsTheStoppedFormAndClearsTheProgress)
{
    ClickGoAndWaitForWork();
    // Waiting past the double-click time lets the stop press be taken.
    PastDoubleClickTime();
    Click(dialog->imgbtnStop);
    // The stop is recorded at once, and the button is disabled straight after.
    EXPECT_TRUE(dialog->WorkStop());
    EXPECT_FALSE(dialog->imgbtnStop->isEnabled());
    Click(dialog->imgbtnStop); // a second press changes nothing
    WaitForEnd();
    EXPECT_EQ(dialog->StepIndex(), 2);
    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经终止清理"));
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_TRUE(pausedSeen) << "the taskbar shows the stop while the work winds down";
    EXPECT_EQ(LastSnapshot().state, ProgressStates({nvwpbsNoProgress}));
}

TEST_F(DialogFrameTest, AStopPressedAsTheWorkEndsLeavesNoPausedTaskbar)
{
    // The worker has cleared the taskbar and posted its end, and the stop press comes
    // before the dialog has heard of the end: the bar must not stay paused.
    ClickGoAndWaitForWork();
    PastDoubleClickTime();
    operation.Release = true;
    // Busy-waiting without the event loop means the dialog cannot yet handle the end that the
    // worker posts.
    while (!operation.Returned.load())
        QThread::msleep(1);
    QThread::msleep(50);
    // The end is still unhandled at this point, so the dialog still counts as working when stop is
    // clicked.
    ASSERT_TRUE(dialog->IsWorking());
    Click(dialog->imgbtnStop);
    WaitForEnd();
    // The work completed, so the finished form is shown, not the stopped one.
    EXPECT_FALSE(dialog->StoppedForm());
    EXPECT_EQ(LastSnapshot().state, ProgressStates({nvwpbsNoProgress}));
}

TEST_F(DialogFrameTest, DoubleClickOnGoDoesNotStopTheWorkItStarted)
{
    // Within the double-click time, the second press of the double click must not act as a stop.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, dialog->imgbtnGo->geometry().center());
    ASSERT_TRUE(WaitFor([this] { return operation.Started.load(); }));
    QTest::qWait(20);
    EXPECT_FALSE(dialog->WorkStop());
    // The fake's stop flag stays lowered, so the stop was never handed on.
    EXPECT_FALSE(operation.LibraryStop.load());
    EXPECT_TRUE(dialog->imgbtnStop->isEnabled());
    operation.Release = true;
    WaitForEnd();
    EXPECT_FALSE(dialog->StoppedForm());
    EXPECT_EQ(operation.Runs.load(), 1);
}

TEST_F(DialogFrameTest, StopIsNotLostWhenTheWorkerShowsTheWorkingStepAgain)
{
    // A worker that moves the dialog to the working step after the user pressed stop
    // must not clear the stop: only the start clears it.
    std::atomic<bool> stopSeen{false};
    // Runs in the worker before it returns. It shows the working step again, then waits 50 ms so
    // the stop press lands before it reads the stop.
    operation.BeforeReturn = [&](const TDialogWorkContext& context) {
        context.GoToStep(1);
        QThread::msleep(50);
        stopSeen = context.WorkStop();
    };
    ClickGoAndWaitForWork();
    PastDoubleClickTime();
    Click(dialog->imgbtnStop);
    WaitForEnd();
    // The stop pressed before the repeated working step is still seen after it.
    EXPECT_TRUE(stopSeen.load());
    EXPECT_TRUE(operation.LibraryStop.load());
    EXPECT_TRUE(dialog->StoppedForm());
}

TEST_F(DialogFrameTest, StopThatCameTooLateShowsTheFinishedForm)
{
    // The operation had finished its last item when stop was pressed: everything is done,
    // and the dialog says so rather than claiming a stop.
    ClickGoAndWaitForWork();
    PastDoubleClickTime();
    // The 100 ms delay before returning keeps the dialog working while stop is clicked.
    operation.BeforeReturn = [](const TDialogWorkContext&) { QThread::msleep(100); };
    operation.Release = true;
    Click(dialog->imgbtnStop);
    WaitForEnd();
    // The stop is recorded, but with the default result of 5 of 5 completed, the finished form and
    // a count line of 5 are shown.
    EXPECT_TRUE(dialog->WorkStop());
    EXPECT_FALSE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经完成素材清理"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 5 个"));
}

TEST_F(DialogFrameTest, DialogFreedWithHandOffsPendingIsNeverTouched)
{
    // The worker's last hand-offs and its done are queued but not yet delivered when the
    // dialog goes; delivering them later must not reach it (ASan checks the freed memory).
    operation.BeforeReturn = [&](const TDialogWorkContext& context) {
        // Queues three step changes and one hand-off that would touch the dialog, all after the
        // dialog is gone.
        for (int i = 0; i < 3; ++i)
            context.GoToStep(1);
        context.HandOff([d = dialog.get()] { d->SetLine1(QStringLiteral("late")); });
    };
    ClickGoAndWaitForWork();
    operation.Release = true;
    ASSERT_TRUE(WaitFor([this] { return operation.Returned.load(); }));
    QThread::msleep(50); // the done hand-off is posted now
    // The dialog is freed before the queued hand-offs are delivered; qWait then runs the event
    // loop so they are delivered afterwards.
    dialog.reset();
    QTest::qWait(20);
    SUCCEED();
}

TEST_F(DialogFrameTest, ClosingRightAfterDoneFreesTheDialogCleanly)
{
    // With Release set first, the work returns as soon as it starts.
    operation.Release = true;
    Click(dialog->imgbtnGo);
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 2; }));
    Click(dialog->imgbtnGo); // the first moment the go button is back
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
    QTest::qWait(20);
    // No taskbar task is left once the dialog is freed.
    EXPECT_EQ(manager->Count(), 0);
}

TEST_F(DialogFrameTest, DialogDestroyedWhileWorkingStopsTheWorkAndWaitsForIt)
{
    // What happens when the program quits under a running dialog.
    ClickGoAndWaitForWork();
    // Destroying the dialog while working raises the fake's stop flag and returns only after the
    // worker has returned, as the next checks show.
    dialog.reset();
    EXPECT_TRUE(operation.LibraryStop.load());
    EXPECT_TRUE(operation.Returned.load());
    EXPECT_EQ(manager->Count(), 0);
}

TEST_F(DialogFrameTest, LinkClickReachesTheDialogAndIsNoDrag)
{
    operation.Release = true;
    ClickGoAndWaitForWork();
    WaitForEnd();
    ASSERT_TRUE(dialog->lblBtnCMD->isVisible());
    // The link is visible only at the finished step, which is why the work is run first.
    Click(dialog->lblBtnCMD);
    EXPECT_EQ(dialog->LinkClicks, 1);
}

TEST(DialogCountLine, FormsOfTheFinishedLine)
{
    // The first argument is the total and the second the number that succeeded: 5 and 3 show 2
    // failures, a full count shows only the total, and a total of −1 shows the succeeded count as
    // the total.
    EXPECT_EQ(TfrmDialogBase::CountLine(5, 3), QStringLiteral("共计 5 个。成功 3 个，失败 2 个。"));
    EXPECT_EQ(TfrmDialogBase::CountLine(5, 5), QStringLiteral("共计 5 个"));
    EXPECT_EQ(TfrmDialogBase::CountLine(-1, 12), QStringLiteral("共计 12 个"));
}

} // namespace
