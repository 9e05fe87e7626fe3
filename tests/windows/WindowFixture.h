// A small library shared by the window tests (imported once per run: 45
// clips in the first category, 3 in the second, 2 in the bin), the
// process-wide objects the window expects, and helpers that drive the window
// through its window handle as a user's pointer would.
#pragma once

#include "support/TempDir.h"
#include "windows/MainFormDialogs.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QWidget;
class TfrmMainForm;
class TNV_PPTControlCenter;
class TdbfrmDataModule;
class TNV_Win7TaskBar_ProgressMgr;

inline constexpr int kThemeClips = 45;
inline constexpr int kLogicClips = 3;
inline constexpr int kBinClips = 2;

class WindowFixture : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // Makes and shows the main window over the shared library.
    TfrmMainForm& makeForm(MainFormDialogs* dialogs = nullptr);
    // Waits (serving events) until the condition holds; false on timeout.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    // Clicks the centre of a widget through the top-level window's handle.
    static void click(QWidget* widget, const QPoint& at = QPoint(-1, -1));
    static void doubleClick(QWidget* widget, const QPoint& at);
    // Every cell's caption names the file of the row with the cell's index.
    static bool cellsMatchRows(const TfrmMainForm& form);

    static std::unique_ptr<TempDir> tmp;
    static std::unique_ptr<TNV_Win7TaskBar_ProgressMgr> progress;
    static std::unique_ptr<TdbfrmDataModule> data;
    static std::unique_ptr<TNV_PPTControlCenter> centre;

    NoMainFormDialogs noDialogs;
    std::unique_ptr<TfrmMainForm> form;
};
