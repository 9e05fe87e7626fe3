// The import dialog: files and folders dropped on it or one folder picked, listed
// with their counts, then the library's four import phases on the dialog's worker.
#pragma once

#include "windows/frmDialogBase.h"

#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>

class TNV_PPTFile_Mgr;
class TNV_MainFormRefreshNeedInfo;

inline constexpr char16_t C_Import_Caption[] = u"添加素材";
inline constexpr char16_t C_Import_Line1_Listed[] = u"共添加 %1 个素材";
inline constexpr char16_t C_Import_Line2_Listed[] = u"文件夹 %1 个";
inline constexpr char16_t C_Import_FolderPrompt[] = u"请选择文件夹";

// The import dialog's steps beyond the frame's.
enum TImportStep : int {
    isReady = 0,
    isListed = 1,
    isWorking = 2,
    isFinished = 3,
    isError = 100,
    isTooMany = 101,
};

class TfrmImportPPT;

// Set while the import dialog exists.
extern QPointer<TfrmImportPPT> frmImportPPT;

class TfrmImportPPT : public TfrmDialogBase
{
    Q_OBJECT

public:
    // Asks the user for one folder; an empty result means "cancelled".
    using FolderChooser = std::function<QString(QWidget* Parent, const QString& Prompt)>;
    // More packages than this dropped at once are refused (those inside folders are not counted).
    static constexpr int C_MaxDroppedFiles = 100;

    // View is the main window's view state that "查看待整理" changes; it may be null.
    TfrmImportPPT(QWidget* owner, TNV_PPTFile_Mgr& Mgr, TNV_MainFormRefreshNeedInfo* View);
    ~TfrmImportPPT() override;

    // Shows the dialog modally over the library of the control centre; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner, TNV_MainFormRefreshNeedInfo* View);
    // Replaces the folder dialog (tests answer it themselves); an empty one restores it.
    static void SetFolderChooser(FolderChooser Chooser);

protected:
    void GoClick() override;
    void LinkClick() override;
    void WorkDone(const TDialogWorkResult& Result) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Step 0: the lists emptied, drops taken again.
    void GoReady();
    // Step 1 with the counts of the lists.
    void ShowListed();
    void TakeDroppedPaths(const QStringList& Paths);
    void ChooseFolder();

    TNV_PPTFile_Mgr& FMgr;
    TNV_MainFormRefreshNeedInfo* FView;
    // The run's own stop, raised with the copy phase's by the stop button.
    std::atomic<bool> FImportStop{false};
};
