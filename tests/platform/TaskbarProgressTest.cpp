/*
 * Tests a progress manager that folds a stack of nested tasks into one overall position and hands
 * it to a taskbar backend and to observer callbacks. Refresh turns the task stack into a snapshot,
 * and observers see that snapshot in hundredths of the outermost step. A LauncherEntryProgress
 * backend sends each change as an Update signal on a D-Bus session bus, where a second connection
 * receives it. State sets map to flag values that OR together, and a ProgressRun scope clears
 * leftover tasks and brackets the run with a normal state and a no-progress state.
 */
#include "platform/LauncherEntryProgress.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "platform/ProgressRun.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// A private session bus for one test: dbus-daemon started here and stopped after.
class PrivateBus
{
public:
    // Starts a private dbus-daemon and reads the bus address from the first line it prints. If the
    // daemon is not found or prints nothing within five seconds, address() stays empty and the
    // test skips.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            return;
        FProcess.start(daemon, {"--session", "--nofork", "--print-address"});
        if (!FProcess.waitForReadyRead(5000))
            return;
        FAddress = QString::fromUtf8(FProcess.readLine()).trimmed();
    }
    // Kills the daemon and waits for it, so no bus process outlives the test.
    ~PrivateBus()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    const QString& address() const { return FAddress; }

private:
    QProcess FProcess;
    QString FAddress;
};

// Collects the launcher-entry updates that reach a listening connection.
class UpdateListener : public QObject
{
    Q_OBJECT
public:
    // Holds the Update properties and sender URIs in arrival order, one of each per signal.
    QList<QVariantMap> updates;
    QStringList uris;
public slots:
    void onUpdate(const QString& uri, const QVariantMap& properties)
    {
        uris << uri;
        updates << properties;
        // received() lets a QSignalSpy wait for each update.
        emit received();
    }
signals:
    void received();
};

// Outer task 0..4 at 1 with an inner task 0..10 at 5: overall 1.5 of 4.
void addHalfwayIntoStepTwoOfFour(TNV_ProgressMgr& mgr)
{
    TNV_ProgressMgr_Item* outer = mgr.AddTask();
    outer->SetMax(4);
    outer->SetPos(1);
    TNV_ProgressMgr_Item* inner = mgr.AddTask();
    inner->SetMax(10);
    inner->SetPos(5);
}

} // namespace

TEST(TaskbarProgress, RefreshSendsTheOverallPositionOverDBus)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection sender = QDBusConnection::connectToBus(bus.address(), "sender");
    QDBusConnection listener = QDBusConnection::connectToBus(bus.address(), "listener");
    ASSERT_TRUE(sender.isConnected());
    ASSERT_TRUE(listener.isConnected());

    UpdateListener sink;
    // An empty service and an empty path match Update signals from any sender on the bus.
    ASSERT_TRUE(listener.connect(QString(), QString(), LauncherEntryProgress::Interface, "Update", &sink,
                                 SLOT(onUpdate(QString, QVariantMap))));
    QSignalSpy spy(&sink, &UpdateListener::received);

    const QString uri = "application://slidora-test.desktop";
    TNV_Win7TaskBar_ProgressMgr mgr(std::make_unique<LauncherEntryProgress>(sender, uri));
    ASSERT_FALSE(mgr.IsError());
    mgr.Clear();
    mgr.NoProgress();
    mgr.SetState(ProgressStates({nvwpbsNormal}));
    addHalfwayIntoStepTwoOfFour(mgr);
    mgr.Refresh();
    mgr.SetState(ProgressStates({nvwpbsPaused}));
    mgr.NoProgress();

    // Waits until five updates have arrived, or stops when a five-second wait passes with nothing
    // new.
    while (spy.count() < 5 && spy.wait(5000)) {
    }
    // The calls above must yield five updates in this order: hidden, shown, the 1.5-of-4 position
    // as 150/400 = 0.375, urgent for the paused state, and hidden again.
    ASSERT_EQ(sink.updates.size(), 5);
    EXPECT_EQ(sink.uris.first(), uri);
    EXPECT_FALSE(sink.updates[0]["progress-visible"].toBool());
    EXPECT_TRUE(sink.updates[1]["progress-visible"].toBool());
    EXPECT_DOUBLE_EQ(sink.updates[2]["progress"].toDouble(), 150.0 / 400.0);
    EXPECT_TRUE(sink.updates[3]["urgent"].toBool()) << "a paused run is marked";
    EXPECT_FALSE(sink.updates[4]["progress-visible"].toBool());
    // Named connections stay registered until they are disconnected, so this frees both names.
    QDBusConnection::disconnectFromBus("sender");
    QDBusConnection::disconnectFromBus("listener");
}

TEST(TaskbarProgress, ObserversSeeHundredthsOfTheOutermostStep)
{
    // With no backend IsError is true, but observers are still notified.
    TNV_Win7TaskBar_ProgressMgr mgr(nullptr);
    EXPECT_TRUE(mgr.IsError()) << "no taskbar: silent";
    std::vector<ProgressSnapshot> seen;
    const int id = mgr.AddObserver([&seen](const ProgressSnapshot& s) { seen.push_back(s); });
    mgr.Refresh(); // no task: nothing to report
    EXPECT_TRUE(seen.empty());
    mgr.SetState(ProgressStates({nvwpbsNormal}));
    addHalfwayIntoStepTwoOfFour(mgr);
    mgr.Refresh();
    ASSERT_EQ(seen.size(), 2u);
    // The position is 1.5 outer steps of 4, counted in hundredths: 150 of 400.
    EXPECT_EQ(seen[1].completed, 150u);
    EXPECT_EQ(seen[1].total, 400u);
    EXPECT_EQ(seen[1].state, ProgressStates({nvwpbsNormal}));
    // Once removed, the observer receives nothing more.
    mgr.RemoveObserver(id);
    mgr.Refresh();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(TaskbarProgress, StateSetsMapToTaskbarFlags)
{
    using M = TNV_Win7TaskBar_ProgressMgr;
    EXPECT_EQ(M::StateFlags(ProgressStates({nvwpbsNoProgress})), 0u);
    EXPECT_EQ(M::StateFlags(ProgressStates({nvwpbsIndeterminate})), 1u);
    EXPECT_EQ(M::StateFlags(ProgressStates({nvwpbsNormal})), 2u);
    EXPECT_EQ(M::StateFlags(ProgressStates({nvwpbsError})), 4u);
    EXPECT_EQ(M::StateFlags(ProgressStates({nvwpbsPaused})), 8u);
    // Flags OR together: Normal (2) and Paused (8) give 10, and NoProgress adds 0.
    EXPECT_EQ(M::StateFlags(ProgressStates({nvwpbsNormal, nvwpbsPaused, nvwpbsNoProgress})), 10u);
}

TEST(TaskbarProgress, ARunStartsWithANormalBarAndEndsWithNone)
{
    TNV_Win7TaskBar_ProgressMgr mgr(nullptr);
    mgr.AddTask(); // left over from an earlier run
    std::vector<TNV_Win7TaskBar_ProgressBarStateSet> states;
    mgr.AddObserver([&states](const ProgressSnapshot& s) { states.push_back(s.state); });
    {
        // Starting a run drops the task left over from before, so Count is 0.
        ProgressRun run(mgr);
        EXPECT_EQ(mgr.Count(), 0);
        mgr.AddTask();
        // Switches the state to paused. When the run ends, the state resets to no progress and the
        // task added inside is cleared.
        run.Paused();
    }
    EXPECT_EQ(mgr.Count(), 0);
    // The observed states are no progress and then normal when the run starts, paused, and no
    // progress when it ends.
    const std::vector<TNV_Win7TaskBar_ProgressBarStateSet> expected = {
        ProgressStates({nvwpbsNoProgress}), ProgressStates({nvwpbsNormal}), ProgressStates({nvwpbsPaused}),
        ProgressStates({nvwpbsNoProgress})};
    EXPECT_EQ(states, expected);
}

#include "TaskbarProgressTest.moc"
