// What the tag and star dialogs share: a write of the selection's rows on the
// frame's worker through the library's undo-keeping write (stoppable, counted),
// and a hint box that shows while the work runs and, with its two lines, when
// the outcome needs telling (some clips not written, stopped, failed).
#pragma once

#include "common/IntegerList.h"
#include "library/NV_ClassificationUndo.h"
#include "windows/frmDialogBase.h"

class TNV_PPTFile_Mgr;

class TfrmClassifyWriteBase : public TfrmDialogBase
{
    Q_OBJECT

public:
    TfrmClassifyWriteBase(QWidget* owner, const QString& caption, TNV_PPTFile_Mgr& Mgr,
                          const TIntegerList& GridSelectList);

protected:
    // Starts writing Change into the selection's rows and packages.
    void StartClassificationWrite(const TNV_ClassificationUndo::TRowChange& Change);
    // The finished or error step, whose lines say what happened.
    bool ShowsOutcome() const;
    bool HintBoxVisible() const override;
    bool HintLinesVisible() const override;

    TNV_PPTFile_Mgr& FMgr;
    const TIntegerList FGridSelectList;
};
