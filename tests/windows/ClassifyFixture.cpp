// ClassifyFixture: the packages of one test, its rows and the write gate.
#include "windows/ClassifyFixture.h"

#include "common/IntegerList.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "support/ClassifiedPackage.h"
#include "support/NamespacedCoreReader.h"
#include "support/TestEnvironment.h"
#include "windows/frmDialogBase.h"
#include "windows/frmUndoWrite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

ClassifyFixture::ClassifyFixture() = default;
ClassifyFixture::~ClassifyFixture() = default;

void ClassifyFixture::TearDown()
{
    // Set first, so a worker still waiting in waitForRelease leaves its loop before the observer
    // goes and the library is torn down.
    FRelease = true;
    if (FObserver >= 0)
        progress->RemoveObserver(FObserver);
    DialogLibraryFixture::TearDown();
}

QStringList ClassifyFixture::importClips(const QString& prefix, int count, int level1Index, const QString& category,
                                         const QString& keywords, const QString& subject)
{
    const QString drop = tmp.file("drop/" + prefix);
    QStringList files;
    for (int index = 0; index < count; ++index) {
        // Names are the prefix plus a two-digit index, e.g. prefix "a" and index 3 give
        // "a03.pptx"; the colour alternates green and blue with the index.
        const QString name = QStringLiteral("%1%2.pptx").arg(prefix).arg(index, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(SaveClassifiedPackage(drop + "/" + name, {subject, keywords, category, QString()},
                                          index % 2 ? Qt::blue : Qt::green));
        // The expected place of each package after import, in the folder of level1Index.
        files << level1Dir(level1Index) + "/" + name;
    }
    EXPECT_TRUE(import({drop}));
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    return files;
}

// Linear search over the current rows; the first row with that file, or nullptr.
TNV_DB_FieldValue_Tag* ClassifyFixture::rowOf(const QString& file) const
{
    const TNV_DB_Mgr& db = *centre->DBMgr();
    for (int index = 0; index < db.Count(); ++index)
        if (db.Items(index)->FileName == file)
            return db.Items(index);
    return nullptr;
}

// Rows come in the order of the files; a missing file adds none and a duplicated one adds several,
// and the count check flags either.
TIntegerList ClassifyFixture::rowsOf(const QStringList& files) const
{
    TIntegerList rows;
    const TNV_DB_Mgr& db = *centre->DBMgr();
    for (const QString& file : files)
        for (int index = 0; index < db.Count(); ++index)
            if (db.Items(index)->FileName == file)
                rows.Add(index);
    EXPECT_EQ(rows.Count(), files.size());
    return rows;
}

std::array<QString, 5> ClassifyFixture::coreTexts(const QString& file)
{
    const NamespacedCore core = ReadNamespacedCore(CorePartOf(file));
    EXPECT_TRUE(core.wellFormed) << file.toStdString() << ": " << core.error.toStdString();
    return core.texts;
}

void ClassifyFixture::holdWriteAfter(int asked, int packages)
{
    TNV_Win7TaskBar_ProgressMgr* manager = progress.get();
    // Runs on each progress snapshot; it returns at once on the UI thread, so that thread's event
    // loop keeps running, and after the first hold, because of FReached.
    FObserver = manager->AddObserver([this, manager, asked, packages](const ProgressSnapshot& snapshot) {
        // Only the worker is held, never the UI thread.
        if (QThread::currentThread() == QCoreApplication::instance()->thread() || FReached)
            return;
        // Holds only while two progress items exist, judging item 0 as the outer task; e.g. asked
        // 3 and packages 2 hold at the first snapshot with outer position at least 3 and two inner
        // packages done.
        const TNV_ProgressMgr_Item* outer = manager->Count() == 2 ? manager->Items(0) : nullptr;
        if (outer == nullptr || outer->Pos() < asked || snapshot.innerDone < packages)
            return;
        FReached = true;
        waitForRelease();
    });
}

std::function<void()> ClassifyFixture::holdBeforeWrite()
{
    return [this] {
        FReached = true;
        waitForRelease();
    };
}

void ClassifyFixture::waitForRelease() const
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 2 ms and gives up after 20 s, so a test that never releases does not keep the
    // worker waiting forever.
    while (!FRelease && timer.elapsed() < 20000)
        QThread::msleep(2);
}

bool ClassifyFixture::undoLastWrite()
{
    TfrmUndoWrite undo(nullptr, mgr());
    undo.show();
    // It starts by itself once shown, and closes by itself when everything came back.
    const bool ended = waitFor([&undo] { return !undo.isVisible() || (undo.StepIndex() != 0 && !undo.IsWorking()); });
    // True only when the dialog closed by itself with the OK result; a dialog still shown or a
    // timeout gives false.
    return ended && !undo.isVisible() && undo.result() == TfrmDialogBase::C_ModalOK;
}
