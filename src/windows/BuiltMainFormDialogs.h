// The dialogs that are built, plugged into the main window's seam; the others
// stay unavailable (their buttons disabled) until their modules plug in here.
#pragma once

#include "windows/MainFormDialogs.h"

class BuiltMainFormDialogs : public NoMainFormDialogs
{
public:
    bool IsAvailable(TMainFormDialog Dialog) const override;
    int OpenAbout(QWidget* Owner) override;
    int OpenSelectionHint(QWidget* Owner, TNoSelectedMode Mode) override;
    int OpenCannotDoHint(QWidget* Owner) override;
    int OpenRescan(QWidget* Owner) override;
    int OpenExport(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenClear(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenImport(QWidget* Owner) override;
    int OpenLevel1Classify(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenFlags(QWidget* Owner, int Level2Index, const TIntegerList& Selection) override;
    int OpenTags(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenStars(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenLevel2Filter(QWidget* Owner, int Level2Index) override;
    int OpenStarsWrite(QWidget* Owner, const TIntegerList& Selection, int XingLevel) override;
    int OpenUndo(QWidget* Owner) override;
};
