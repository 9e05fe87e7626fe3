// The library of the rescan, export and clear dialogs, which are driven through
// their windows as a user would: packages that take room, snapshots of folders,
// and a progress gate that holds the dialog's worker at a chosen package until
// the test has looked (or pressed stop).
#pragma once

#include "windows/DialogLibraryFixture.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <vector>

class OperationDialogFixture : public DialogLibraryFixture
{
protected:
    OperationDialogFixture() : DialogLibraryFixture(false, true) {}
    void SetUp() override;
    void TearDown() override;

    // A package with this category; padding adds incompressible bytes so it takes room.
    QString makePackage(const QString& relativePath, const QString& category, int padding = 0) const;
    // Lists one level-1 folder's rows of files still there as the current rows.
    int listFolder(int level1Index) const { return DialogLibraryFixture::listFolder(level1Index, true); }
    TIntegerList allRows() const;
    // Every file below a folder with its bytes, for "nothing changed" checks.
    QMap<QString, QByteArray> snapshot(const QString& folder) const;

    // Shows a dialog and clicks its controls through its window.
    static void show(TfrmDialogBase& dialog);
    static void click(const QWidget* control) { DialogLibraryFixture::click(*control->window(), control); }
    static void waitForEnd(const TfrmDialogBase& dialog) { ASSERT_TRUE(waitForWorkEnd(dialog)); }

    // Holds the worker at the first progress report with `items` done in the
    // innermost task, until release is raised or the operation's stop flag is.
    void holdAt(int items, const std::atomic<bool>& stopFlag);
    bool waitUntilHeld() const;
    std::atomic<bool> release{false};
    // The taskbar states the worker and the stop button set, in order.
    std::vector<TNV_Win7TaskBar_ProgressBarStateSet> states() const;

private:
    mutable QMutex FStatesMutex;
    std::vector<TNV_Win7TaskBar_ProgressBarStateSet> FStates;
    const std::atomic<bool>* FHoldStop = nullptr;
    int FHoldItems = 0;
    std::atomic<bool> FHeld{false};
};
