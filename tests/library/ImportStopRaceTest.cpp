// The stop button runs on the UI thread while the import runs on its worker:
// it sets the stop flag and the progress state, which reads the task stack
// the worker keeps changing. Built with ThreadSanitizer this test reports any
// unguarded access; in every build the stopped import must undo its copies.
#include "LibraryFixture.h"

#include <QDir>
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
    std::atomic<std::thread::id> workerId{};
    progress->AddObserver([&](const ProgressSnapshot& snapshot) {
        // The copy phase's task is the only one with a package done on the worker.
        if (std::this_thread::get_id() == workerId.load() && mgr->CopyToPathStop() == false &&
            snapshot.innerDone >= 1 && QDir(level1Dir(4)).count() > 2)
            copying = true;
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
    bool stopped = false;
    while (!finished) {
        progress->SetState(ProgressStates({stopped ? nvwpbsPaused : nvwpbsNormal}));
        if (!stopped && copying) {
            mgr->CopyToPathStop() = true;
            stopped = true;
        }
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
