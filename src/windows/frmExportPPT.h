// The export dialog: copies the packages of the selected clips into a folder
// the user picks, outside the library, on the shared frame's worker.
#pragma once

#include "common/IntegerList.h"
#include "windows/frmDialogBase.h"

#include <QPointer>
#include <functional>

class TfrmExportPPT;
class TNV_PPTFile_Mgr;

// Set while the export dialog exists.
extern QPointer<TfrmExportPPT> frmExportPPT;

class TfrmExportPPT : public TfrmDialogBase
{
    Q_OBJECT

public:
    // Asks for a folder under the prompt; empty when the user cancels.
    using TFolderChooser = std::function<QString(QWidget* Parent, const QString& Prompt)>;

    // Selection lists rows of the index manager's current row list.
    TfrmExportPPT(QWidget* owner, TNV_PPTFile_Mgr& Mgr, const TIntegerList& Selection);

    // Exports the selection; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner, const TIntegerList& Selection);
    // Takes the place of the desktop's folder dialog; an empty chooser brings it back.
    static void SetFolderChooser(TFolderChooser Chooser);
    // Whether a folder lies inside the library (links resolved): copies there would
    // become packages without index rows.
    static bool IsInsideLibrary(const QString& Dir);

    const QString& ExportDir() const { return FExportDir; }

protected:
    void GoClick() override;
    void LinkClick() override;

private:
    void ChooseFolderAndStart();

    TNV_PPTFile_Mgr& FMgr;
    TIntegerList FSelection;
    QString FExportDir;
};
