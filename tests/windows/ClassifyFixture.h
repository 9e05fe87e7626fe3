// A fresh library for each classify test: the shipped category tree and look,
// a real embedded index, packages made in code and imported, the process-wide
// objects the dialogs and the main window reach, and the user's pointer on a
// dialog through its window handle.
#pragma once

#include "support/TempDir.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QWidget;
class TIntegerList;
class TNV_DB_FieldValue_Tag;
class TNV_PPTControlCenter;
class TNV_PPTFile_Mgr;
class TNV_Win7TaskBar_ProgressMgr;
class TdbfrmDataModule;
class TfrmDialogBase;

// Classification texts as the shipped configuration spells them.
namespace ShippedCategory {
inline const QString Theme = QString::fromUtf8("ZTMB-主题模板"); // level-1 index 0
inline const QString Logic = QString::fromUtf8("LJTS-逻辑图示"); // 1
} // namespace ShippedCategory

class ClassifyFixture : public testing::Test
{
protected:
    ClassifyFixture();
    ~ClassifyFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Makes `count` packages with these texts and imports them into the folder
    // of `level1Index` (5: the bin, for an empty category); returns their files
    // in the library, in order.
    QStringList importClips(const QString& prefix, int count, int level1Index, const QString& category,
                            const QString& keywords = {}, const QString& subject = {});
    QString level1Dir(int index) const;
    // Lists the rows of one level-1 folder (5: the bin) into the current rows.
    int listFolder(int level1Index) const;
    // Positions of these files in the current rows.
    TIntegerList rowsOf(const QStringList& files) const;
    TNV_DB_FieldValue_Tag* rowOf(const QString& file) const;
    // The five core texts of a package as an independent namespace-aware reader sees them.
    static std::array<QString, 5> coreTexts(const QString& file);
    static QStringList packagesIn(const QString& folder);

    // The pointer on a dialog, through its window handle.
    static void click(TfrmDialogBase& dialog, const QWidget* control, QPoint at = QPoint(-1, -1));
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    // The stop button takes no press in the double-click time after the start.
    static void pastDoubleClickTime();

    // Holds the worker once the library's write has done `packages` packages
    // (the write's task inside the dialog's, after the dialog's own loop) until
    // released; `reached` tells the test it holds there.
    void holdWriteAfter(int asked, int packages);
    void releaseWrite() { FRelease = true; }
    bool writeHeld() const { return FReached.load(); }

    TNV_PPTFile_Mgr& mgr() const;
    // Takes the last classification write back as Ctrl+Z does, through the
    // undo dialog; true when the dialog closed by itself (everything came back).
    bool undoLastWrite();

    TempDir tmp;
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> progress;
    std::unique_ptr<TdbfrmDataModule> data;
    std::unique_ptr<TNV_PPTControlCenter> centre;

private:
    std::atomic<bool> FReached{false};
    std::atomic<bool> FRelease{false};
    int FObserver = -1;
};
