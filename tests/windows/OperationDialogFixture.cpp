// OperationDialogFixture: packages, snapshots and the gate.
#include "windows/OperationDialogFixture.h"

#include "index/NV_DB_Mgr.h"
#include "support/ClassifiedPackage.h"
#include "support/TestEnvironment.h"
#include "windows/frmDialogBase.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

void OperationDialogFixture::SetUp()
{
    DialogLibraryFixture::SetUp();
    if (HasFatalFailure())
        return;
    progress->AddObserver([this](const ProgressSnapshot& snapshot) {
        {
            // The mutex guards FStates because the observer appends to it while states() copies it
            // for the test. A state is recorded only when it differs from the last one, so a run
            // of reports A, A, B, A is kept as A, B, A.
            QMutexLocker lock(&FStatesMutex);
            if (FStates.empty() || FStates.back() != snapshot.state)
                FStates.push_back(snapshot.state);
        }
        // The gate acts only after holdAt has set a stop flag, only once per holdAt (FHeld), and
        // only on a report with tasks whose innermost count has reached FHoldItems.
        if (FHoldStop == nullptr || FHeld.load() || !snapshot.hasTasks || snapshot.innerDone < FHoldItems)
            return;
        FHeld = true;
        QElapsedTimer waited;
        waited.start();
        // Polls every 2 ms and gives up after 20 s, so a test that never releases the worker
        // cannot hang the run.
        while (!release.load() && !FHoldStop->load() && waited.elapsed() < 20000)
            QThread::msleep(2);
    });
}

void OperationDialogFixture::TearDown()
{
    // Lets a held worker go before the base fixture tears down.
    release = true;
    DialogLibraryFixture::TearDown();
}

QString OperationDialogFixture::makePackage(const QString& relativePath, const QString& category, int padding) const
{
    const QString file = QDir::isAbsolutePath(relativePath) ? relativePath : tmp.file(relativePath);
    QDir().mkpath(QFileInfo(file).absolutePath());
    PackageBuilder package = ClassifiedPackage({QString(), QString(), category, QString()});
    package.AddThumbnail(32, 24, Qt::blue);
    if (padding > 0) {
        QByteArray bytes(padding, Qt::Uninitialized);
        // The generator is seeded with the padding size, so equal paddings give equal bytes. The
        // entry is stored uncompressed, so the package grows by about that many bytes.
        QRandomGenerator generator(static_cast<quint32>(padding));
        for (char& byte : bytes)
            byte = static_cast<char>(generator.generate() & 0xff);
        package.AddEntry(QStringLiteral("ppt/media/padding.bin"), bytes, PackageBuilder::Compression::Stored);
    }
    EXPECT_TRUE(package.Save(file)) << file.toStdString();
    return file;
}

TIntegerList OperationDialogFixture::allRows() const
{
    TIntegerList rows;
    for (int i = 0; i < centre->DBMgr()->Count(); ++i)
        rows.Add(i);
    return rows;
}

QMap<QString, QByteArray> OperationDialogFixture::snapshot(const QString& folder) const
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        // Keys are paths relative to the folder: folder "/a" and file "/a/x/y" give "/x/y".
        files.insert(file.mid(folder.size()), ReadAll(file));
    }
    return files;
}

void OperationDialogFixture::show(TfrmDialogBase& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

void OperationDialogFixture::holdAt(int items, const std::atomic<bool>& stopFlag)
{
    FHoldItems = items;
    FHeld = false;
    release = false;
    // Assigned last, because the observer treats a non-null pointer as the gate being armed.
    FHoldStop = &stopFlag;
}

bool OperationDialogFixture::waitUntilHeld() const
{
    return waitFor([this] { return FHeld.load(); });
}

std::vector<TNV_Win7TaskBar_ProgressBarStateSet> OperationDialogFixture::states() const
{
    // Returns a copy, taken under the lock.
    QMutexLocker lock(&FStatesMutex);
    return FStates;
}
