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
    int OpenTags(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenStars(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenLevel2Filter(QWidget* Owner, int Level2Index) override;
    int OpenStarsWrite(QWidget* Owner, const TIntegerList& Selection, int XingLevel) override;
    int OpenUndo(QWidget* Owner) override;
};
