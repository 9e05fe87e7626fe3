// A temporary library with the shipped category tree and a real embedded index
// for the rescan, export and clear dialogs, which are driven through their
// windows as a user would; plus a progress gate that holds the dialog's worker
// at a chosen package until the test has looked (or pressed stop).
#pragma once

#include "common/IntegerList.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/TempDir.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class QWidget;
class TfrmDialogBase;
class TNV_PPTFile_Mgr;

namespace Cat {
inline const QString Theme = QString::fromUtf8("ZTMB-主题模板");  // level-1 index 0
inline const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // 1
inline const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2
inline const QString Works = QString::fromUtf8("YSZP-演示作品");  // 4
} // namespace Cat

class OperationDialogFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TNV_PPTFile_Mgr& mgr() const;
    QString root() const;
    QString level1Dir(int index) const;
    // A package with this category; padding adds incompressible bytes so it takes room.
    QString makePackage(const QString& relativePath, const QString& category, int padding = 0) const;
    // Imports the paths through the library's four phases.
    bool import(const QStringList& paths);
    // Lists one level-1 folder's rows as the current rows, as the grid's view would.
    int listFolder(int level1Index);
    TIntegerList allRows() const;
    QStringList packagesIn(const QString& folder) const;
    // Every file below a folder with its bytes, for "nothing changed" checks.
    QMap<QString, QByteArray> snapshot(const QString& folder) const;

    // Shows a dialog and clicks its controls through its window.
    static void show(TfrmDialogBase& dialog);
    static void click(const QWidget* control);
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    static void waitForEnd(const TfrmDialogBase& dialog);
    // The stop button takes no press in the double-click time after the start.
    static void pastDoubleClickTime();

    // Holds the worker at the first progress report with `items` done in the
    // innermost task, until release is raised or the operation's stop flag is.
    void holdAt(int items, const std::atomic<bool>& stopFlag);
    bool waitUntilHeld() const;
    std::atomic<bool> release{false};
    // The taskbar states the worker and the stop button set, in order.
    std::vector<TNV_Win7TaskBar_ProgressBarStateSet> states() const;

    TempDir tmp;
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> progress;
    std::unique_ptr<TdbfrmDataModule> data;
    std::unique_ptr<TNV_PPTControlCenter> centre;

private:
    mutable QMutex FStatesMutex;
    std::vector<TNV_Win7TaskBar_ProgressBarStateSet> FStates;
    const std::atomic<bool>* FHoldStop = nullptr;
    int FHoldItems = 0;
    std::atomic<bool> FHeld{false};
};
