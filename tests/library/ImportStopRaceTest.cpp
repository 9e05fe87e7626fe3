// The stop button runs on the UI thread while the import runs on its worker:
// it sets the stop flag and the progress state, which reads the task stack
// the worker keeps changing. Built with ThreadSanitizer this test reports any
// unguarded access; in every build the stopped import must undo its copies.
#include "LibraryFixture.h"

#include <QDir>

#include <chrono>
#include <thread>

TEST_F(LibraryFixture, AStopFromTheUiThreadDuringAnImportIsSafe)
{
    constexpr int packages = 40;
    for (int i = 0; i < packages; ++i)
        makePackage(QStringLiteral("drop/p%1.pptx").arg(i), Cat::Works);
    mgr->Empty();
    ASSERT_TRUE(mgr->AddFileOrDir(tmp.file("drop")));

    std::atomic<bool> copying{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> stopped{false};
    std::atomic<std::thread::id> workerId{};
    progress->AddObserver([&](const ProgressSnapshot& snapshot) {
        if (std::this_thread::get_id() != workerId.load())
            return;
        // The copy phase's task is the only one with a package done on the worker.
        if (!copying && snapshot.innerDone >= 1 && QDir(level1Dir(4)).count() > 2)
            copying = true;
        // The stop must land while packages are still to be copied (a stop
        // after the phase's last check is rightly ignored): the worker gives
        // the UI thread time to press it. Briefly, since observers are called
        // under a lock the UI thread's SetState may be waiting for.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (copying && !stopped && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    });

    bool walked = false;
    bool copied = false;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        walked = mgr->DirToFileList() && mgr->FileDecode();
        copied = walked && mgr->FileCopyToPath();
        finished = true;
    });
    // The UI thread: the bar's state changes all the while, then the stop.
    while (!finished) {
        if (!stopped && copying) {
            mgr->CopyToPathStop() = true;
            stopped = true;
        }
        progress->SetState(ProgressStates({stopped ? nvwpbsPaused : nvwpbsNormal}));
    }
    worker.join();

    ASSERT_TRUE(walked);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(stopped) << "the copy phase ended before the stop";
    EXPECT_TRUE(mgr->CopyToPathStop());
    EXPECT_TRUE(packagesIn(level1Dir(4)).isEmpty()) << "a stopped copy phase takes back its copies";
    EXPECT_EQ(packagesIn(tmp.file("drop")).size(), static_cast<qsizetype>(packages));
    EXPECT_EQ(progress->Count(), 0);
}

TEST_F(LibraryFixture, AStopAfterTheCopyPhaseLastLookStillRecordsEveryCopy)
{
    // The stop button raises the run's flag a moment after the copy phase looked at its
    // own for the last time: nothing was undone, so the copies must get their rows, or
    // they would sit in the library unknown to the index.
    constexpr int packages = 4;
    for (int i = 0; i < packages; ++i)
        makePackage(QStringLiteral("drop/late%1.pptx").arg(i), Cat::Works);
    mgr->Empty();
    ASSERT_TRUE(mgr->AddFileOrDir(tmp.file("drop")));
    std::atomic<bool> stop{false};
    progress->AddObserver([&](const ProgressSnapshot& snapshot) {
        // The copy phase's last package is in place: its loop has looked for the last time.
        if (snapshot.innerTotal == packages && snapshot.innerDone == packages &&
            packagesIn(level1Dir(4)).size() == packages)
            stop = true;
    });

    EXPECT_EQ(mgr->RunImportPhases(stop), TNV_PPTFile_Mgr::ImportOutcome::Done);
    EXPECT_TRUE(stop.load()) << "the stop was pressed during the run";
    EXPECT_FALSE(mgr->CopyToPathUndone());
    EXPECT_EQ(packagesIn(level1Dir(4)).size(), packages);
    EXPECT_EQ(mgr->ImportRowCount(), packages);
    EXPECT_EQ(listFolder(4), packages) << "library and index agree";
}

TEST_F(LibraryFixture, AFailedPhaseIsAFailureEvenWhenAStopWasPressed)
{
    // A dropped folder that vanished before the run: the run fails, and a stop pressed
    // meanwhile must not turn that into "stopped, nothing happened".
    mgr->Empty();
    QDir().mkpath(tmp.file("gone"));
    ASSERT_TRUE(mgr->AddFileOrDir(tmp.file("gone")));
    QDir(tmp.file("gone")).removeRecursively();
    const std::atomic<bool> stop{true};
    EXPECT_EQ(mgr->RunImportPhases(stop), TNV_PPTFile_Mgr::ImportOutcome::Failed);
}
