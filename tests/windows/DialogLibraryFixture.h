// The ground the dialog tests over a library share: a fresh temporary library
// with the shipped category tree and a real embedded index for each test, the
// process-wide objects the dialogs and the main window reach, and the user's
// pointer on a dialog through its window handle.
#pragma once

#include "common/IntegerList.h"
#include "index/dbfrmDataModule.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/TempDir.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QWidget;
class TNV_DB_Mgr;
class TNV_PPTFile_Mgr;
class TfrmDialogBase;

// Classification texts as the shipped configuration spells them.
namespace Cat {
inline const QString Theme = QString::fromUtf8("ZTMB-主题模板");  // level-1 index 0
inline const QString Logic = QString::fromUtf8("LJTS-逻辑图示");  // 1
inline const QString Charts = QString::fromUtf8("SJTB-数据图表"); // 2
inline const QString Works = QString::fromUtf8("YSZP-演示作品");  // 4
} // namespace Cat

class DialogLibraryFixture : public testing::Test
{
protected:
    // withLook: the program folder holds the built pictures (Res) as well as the
    // configuration; withCentre: SetUp makes the control centre, else makeCentre() does.
    explicit DialogLibraryFixture(bool withLook = true, bool withCentre = true);
    ~DialogLibraryFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Makes the control centre over the library (as the program does at start).
    void makeCentre();
    TNV_PPTFile_Mgr& mgr() const;
    static QString root();
    static QString level1Dir(int index);
    // Imports the paths through the library's four phases.
    bool import(const QStringList& paths);
    // Lists the rows of one level-1 folder (5: the bin) into the centre's current
    // rows, as the grid's view would; existingOnly leaves out rows whose file is gone.
    int listFolder(int level1Index, bool existingOnly = false) const;
    static int listFolderInto(TNV_DB_Mgr& db, int level1Index, bool existingOnly);
    static QStringList packagesIn(const QString& folder);

    // The pointer on a control of `window`, through the window's handle; `at` is
    // in the control's coordinates (its centre when not given).
    static void click(QWidget& window, const QWidget* control, QPoint at = QPoint(-1, -1));
    // Waits (serving events) until the condition holds; false on timeout.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    static bool waitForWorkEnd(const TfrmDialogBase& dialog, int timeoutMs = 20000);
    // The stop button takes no press in the double-click time after the start.
    static void pastDoubleClickTime();

    TempDir tmp;
    std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> progress;
    std::unique_ptr<TdbfrmDataModule> data;
    std::unique_ptr<TNV_PPTControlCenter> centre;

private:
    bool FWithLook;
    bool FWithCentre;
};
